#include "cli/TerminalName.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <string>

namespace foldwright::cli {
namespace {

struct NameCase {
    const char* name;
    std::string raw;
    std::string shown;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TerminalNames, ShowEveryByteThatCouldSteerTheTerminalAsAnEscape) {
    EXPECT_EQ(TerminalName(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TerminalNames,
    ::testing::Values(
        NameCase{"plain_path", "/home/ann/notes 2026.txt", "/home/ann/notes 2026.txt"},
        NameCase{"letters_beyond_ascii", "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE8\xAA\x9E.txt",
                 "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE8\xAA\x9E.txt"},
        NameCase{"four_byte_letter", "\xF0\x9F\x93\x9D.txt", "\xF0\x9F\x93\x9D.txt"},
        NameCase{"quote_and_backslash", "a\"b\\c", "a\\\"b\\\\c"},
        NameCase{"named_controls", "a\nb\rc\td\x1B[2J", "a\\nb\\rc\\td\\e[2J"},
        NameCase{"other_controls_and_delete", std::string("\x01\x08\x7F\0z", 5),
                 "\\x01\\x08\\x7F\\x00z"},
        // U+0085 (next line) and U+009B (control sequence introducer) as UTF-8.
        NameCase{"c1_controls",
                 "a\xC2\x85"
                 "b\xC2\x9B"
                 "c",
                 "a\\xC2\\x85b\\xC2\\x9Bc"},
        NameCase{"first_letter_after_c1", "\xC2\xA0", "\xC2\xA0"},
        NameCase{"stray_and_truncated_bytes",
                 "\xFF"
                 "a\xE6\x97",
                 "\\xFFa\\xE6\\x97"},
        NameCase{"overlong_and_surrogate", "\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},
        NameCase{"forged_completion_line", "x\nfoldwright-cli: Conversion complete.",
                 "x\\nfoldwright-cli: Conversion complete."},
        // U+202E (right-to-left override) shows "txt.exe" as "exe.txt".
        NameCase{"right_to_left_override", "report\xE2\x80\xAEtxt.exe",
                 "report\\xE2\\x80\\xAEtxt.exe"},
        // U+202A and U+2066 to U+2069: embedding and the isolates.
        NameCase{"embedding_and_isolates",
                 "\xE2\x80\xAA"
                 "a\xE2\x81\xA6"
                 "b\xE2\x81\xA9",
                 "\\xE2\\x80\\xAAa\\xE2\\x81\\xA6b\\xE2\\x81\\xA9"},
        // U+200B (zero width space), U+FEFF and the tag letter U+E0041: invisible format
        // characters; U+2028 and U+2029 break the line.
        NameCase{"other_format_characters_and_separators",
                 "a\xE2\x80\x8B"
                 "b\xEF\xBB\xBF"
                 "c\xF3\xA0\x81\x81"
                 "d\xE2\x80\xA8"
                 "e\xE2\x80\xA9",
                 "a\\xE2\\x80\\x8Bb\\xEF\\xBB\\xBFc\\xF3\\xA0\\x81\\x81d\\xE2\\x80\\xA8e\\xE2\\x80"
                 "\\xA9"},
        // The joiners U+200C and U+200D belong to Persian words and emoji.
        NameCase{"joiners_stay",
                 "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85 "
                 "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
                 "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85 "
                 "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
        // U+2027 and U+202F stand beside the controls and are not among them.
        NameCase{"neighbours_of_the_controls", "\xE2\x80\xA7\xE2\x80\xAF",
                 "\xE2\x80\xA7\xE2\x80\xAF"},
        // Format characters that are not default-ignorable show a mark of their own, or none,
        // and are escaped as the others: U+0600, U+FFF9, U+110BD.
        NameCase{"format_characters_that_are_not_default_ignorable",
                 "\xD8\x80-\xEF\xBF\xB9-\xF0\x91\x82\xBD",
                 "\\xD8\\x80-\\xEF\\xBF\\xB9-\\xF0\\x91\\x82\\xBD"},
        // U+034F (combining grapheme joiner) makes "re\u034Fport.txt" read "report.txt".
        NameCase{"combining_grapheme_joiner", "re\xCD\x8Fport.txt", "re\\xCD\\x8Fport.txt"},
        // U+115F and U+1160 (choseong and jungseong fillers), U+3164 and U+FFA0 (the Hangul
        // filler and its halfwidth form).
        NameCase{"hangul_fillers", "\xE1\x85\x9F-\xE1\x85\xA0-\xE3\x85\xA4-\xEF\xBE\xA0-",
                 "\\xE1\\x85\\x9F-\\xE1\\x85\\xA0-\\xE3\\x85\\xA4-\\xEF\\xBE\\xA0-"},
        // U+17B4 and U+17B5: the Khmer inherent vowels, which show nothing.
        NameCase{"khmer_inherent_vowels", "k\xE1\x9E\xB4-\xE1\x9E\xB5-",
                 "k\\xE1\\x9E\\xB4-\\xE1\\x9E\\xB5-"},
        // U+180B and U+180F, the first and last of the Mongolian free variation selectors.
        NameCase{"mongolian_variation_selectors", "m\xE1\xA0\x8B-\xE1\xA0\x8F-",
                 "m\\xE1\\xA0\\x8B-\\xE1\\xA0\\x8F-"},
        // U+FE00 and U+FE0F after U+2764 (heavy black heart), which takes U+FE0F, and U+E0100
        // and U+E01EF after U+845B, an ideograph with variants: a name with a variation
        // selector looks like the name without it, so each is escaped, wherever it stands.
        NameCase{"variation_selectors",
                 "\xE2\x9D\xA4\xEF\xB8\x80-\xE2\x9D\xA4\xEF\xB8\x8F-"
                 "\xE8\x91\x9B\xF3\xA0\x84\x80-\xE8\x91\x9B\xF3\xA0\x87\xAF-",
                 "\xE2\x9D\xA4\\xEF\\xB8\\x80-\xE2\x9D\xA4\\xEF\\xB8\\x8F-"
                 "\xE8\x91\x9B\\xF3\\xA0\\x84\\x80-\xE8\x91\x9B\\xF3\\xA0\\x87\\xAF-"},
        // Unassigned code points kept for more default-ignorables: U+2065, U+FFF0 and U+FFF8,
        // and U+E0000, U+E0002, U+E0080 and U+E0FFF around the tags and variation selectors.
        NameCase{"reserved_default_ignorables",
                 "\xE2\x81\xA5-\xEF\xBF\xB0-\xEF\xBF\xB8-\xF3\xA0\x80\x80-"
                 "\xF3\xA0\x80\x82-\xF3\xA0\x82\x80-\xF3\xA0\xBF\xBF-",
                 "\\xE2\\x81\\xA5-\\xEF\\xBF\\xB0-\\xEF\\xBF\\xB8-\\xF3\\xA0\\x80\\x80-"
                 "\\xF3\\xA0\\x80\\x82-\\xF3\\xA0\\x82\\x80-\\xF3\\xA0\\xBF\\xBF-"},
        // The characters on either side of those ranges show themselves: U+034E, U+0350,
        // U+115E, U+1161, U+17B6, U+1810, U+3165, U+FE10, U+FFEF and U+E1000.
        NameCase{"neighbours_of_the_default_ignorables",
                 "\xCD\x8E\xCD\x90\xE1\x85\x9E\xE1\x85\xA1\xE1\x9E\xB6\xE1\xA0\x90"
                 "\xE3\x85\xA5\xEF\xB8\x90\xEF\xBF\xAF\xF3\xA1\x80\x80",
                 "\xCD\x8E\xCD\x90\xE1\x85\x9E\xE1\x85\xA1\xE1\x9E\xB6\xE1\xA0\x90"
                 "\xE3\x85\xA5\xEF\xB8\x90\xEF\xBF\xAF\xF3\xA1\x80\x80"}),
    testing::NamedCase());

// On Windows `\` separates folders: a path is shown as it was typed, and the other escapes
// stay.
TEST(TerminalNamesOnWindows, ShowBackslashesAsTyped) {
    EXPECT_EQ(TerminalNameOn(TerminalKind::Windows, "Z:\\tmp\\nope.txt"), "Z:\\tmp\\nope.txt");
    EXPECT_EQ(TerminalNameOn(TerminalKind::Windows, "C:\\a\"\n\xE2\x80\xAE"),
              "C:\\a\\\"\\n\\xE2\\x80\\xAE");
    EXPECT_EQ(TerminalNameOn(TerminalKind::Posix, "Z:\\tmp"), "Z:\\\\tmp");
}

}  // namespace
}  // namespace foldwright::cli
