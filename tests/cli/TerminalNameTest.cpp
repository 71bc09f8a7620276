#include "cli/TerminalName.h"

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
                 "x\\nfoldwright-cli: Conversion complete."}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace foldwright::cli
