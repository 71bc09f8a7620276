/*
 * Compares the character property lookups with the Unicode data files, code point by code point
 * over the whole range, so that a missing entry and a surplus one both fail. ForEachDataLine
 * parses a file into ranges, CodePointsWith turns these into one flag per code point, and the
 * tests set the flags against the lookup functions or the packed table. Line break classes and
 * widths are tested apart, because there a code point has one of several values and not just a yes
 * or no. Nothing is kept between tests: each reads its files again from the folder
 * FOLDWRIGHT_UNICODE_DATA.
 */
#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/ControlFormatOrSeparator.h"
#include "conversion/unicode/DefaultIgnorable.h"
#include "conversion/unicode/EastAsianFullwidthWideOrHalfwidth.h"
#include "conversion/unicode/EmojiPresentationBase.h"
#include "conversion/unicode/HanKanaOrBopomofo.h"
#include "conversion/unicode/LineBreakClass.h"
#include "conversion/unicode/NonspacingOrSpacingMark.h"
#include "conversion/unicode/UnassignedPictographic.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace foldwright::unicode {
namespace {

// One more than the last code point, U+10FFFF: the bound that the loops stop before, and the size
// of the vectors indexed by code point.
constexpr char32_t CodePoints = 0x110000;

// Calls `each(first, last, value)` for every data line of a file of the Unicode Character
// Database, read on its own here, apart from the script that wrote the tables:
// `0041..005A ; Value # comment`.
template <typename Each>
void ForEachDataLine(const std::string& file, Each each) {
    // A file that cannot be opened raises no error here: the first getline fails and `each` is not
    // called.
    std::ifstream in(std::string(FOLDWRIGHT_UNICODE_DATA) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        // Cutting at the `#` first keeps words in a comment from being read as data. In a line
        // without one, find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string points;
        std::string value;
        // Blank lines, lines of comment alone and lines without a `;` fail one of the two reads
        // and are skipped. The value is a single word, ended by white space, so whatever follows
        // it in the line is ignored.
        if (!std::getline(fields, points, ';') || !(fields >> value)) {
            continue;
        }
        // stoul stops at the first character that is no hexadecimal digit, so `0041..005A ` gives
        // 0x41 for the first, and the text after the dots gives 0x5A for the last. Without dots
        // the range is one code point, and of a sequence such as `0023 FE0F` only 0x23 counts.
        const std::size_t dots = points.find("..");
        const unsigned long first = std::stoul(points, nullptr, 16);
        const unsigned long last =
            dots == std::string::npos ? first : std::stoul(points.substr(dots + 2), nullptr, 16);
        // Both ends belong to the range, so callers must loop with `<=`.
        each(first, last, value);
    }
}

// Which code points a file gives one of `values`.
std::vector<bool> CodePointsWith(const std::string& file, const std::set<std::string>& values) {
    // All false at the start, so a code point that the file does not mention counts as not having
    // the property. Lines only ever set flags; ranges of several wanted values add up to their
    // union.
    std::vector<bool> found(CodePoints);
    ForEachDataLine(file, [&](unsigned long first, unsigned long last, const std::string& value) {
        // The value is tested in the loop's condition, so a range with an unwanted value ends
        // before its first step.
        for (unsigned long c = first; c <= last && values.contains(value); ++c) {
            found[c] = true;
        }
    });
    return found;
}

// One yes-or-no lookup function, with the file and the values in it that should make the function
// answer true.
struct TableCase {
    const char* name;
    const char* file;
    std::set<std::string> values;
    bool (*lookUp)(char32_t);
    // A second file whose values the code points must have too, if any.
    const char* alsoFile = nullptr;
    // Read only where `alsoFile` is set.
    std::set<std::string> alsoValues = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnicodeTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(UnicodeTables, HoldEveryCodePointThatTheDataGivesAndNoOther) {
    std::vector<bool> wanted = CodePointsWith(GetParam().file, GetParam().values);
    if (GetParam().alsoFile != nullptr) {
        const std::vector<bool> also = CodePointsWith(GetParam().alsoFile, GetParam().alsoValues);
        // Keeps the code points that both files give. U+1F600 is Extended_Pictographic but
        // assigned, so it is not in Cn and drops out of the unassigned pictographics.
        for (char32_t c = 0; c < CodePoints; ++c) {
            wanted[c] = wanted[c] && also[c];
        }
    }
    // Without this stop, an unread file would show up as a table full of wrong entries. It comes
    // after the narrowing, so it also catches a second file that gave nothing.
    ASSERT_NE(std::count(wanted.begin(), wanted.end(), true), 0)
        << "nothing read from " << FOLDWRIGHT_UNICODE_DATA << "/" << GetParam().file;
    // Collected first and reported once, since an expectation inside the loop could print over a
    // million failures.
    std::vector<char32_t> wrong;
    for (char32_t c = 0; c < CodePoints; ++c) {
        if (GetParam().lookUp(c) != wanted[c]) {
            wrong.push_back(c);
        }
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " code points wrong, the first U+" << std::hex
                               << std::uppercase << static_cast<unsigned long>(wrong.front());
}

INSTANTIATE_TEST_SUITE_P(Properties, UnicodeTables,
                         ::testing::Values(TableCase{"default_ignorable",
                                                     "DerivedCoreProperties.txt",
                                                     {"Default_Ignorable_Code_Point"},
                                                     IsDefaultIgnorable},
                                           TableCase{"control_format_or_separator",
                                                     "extracted/DerivedGeneralCategory.txt",
                                                     {"Cc", "Cf", "Zl", "Zp"},
                                                     IsControlFormatOrSeparator},
                                           TableCase{"han_kana_or_bopomofo",
                                                     "Scripts.txt",
                                                     {"Han", "Hiragana", "Katakana", "Bopomofo"},
                                                     IsHanKanaOrBopomofo},
                                           TableCase{"east_asian_fullwidth_wide_or_halfwidth",
                                                     "EastAsianWidth.txt",
                                                     {"F", "W", "H"},
                                                     IsEastAsianFullwidthWideOrHalfwidth},
                                           TableCase{"nonspacing_or_spacing_mark",
                                                     "extracted/DerivedGeneralCategory.txt",
                                                     {"Mn", "Mc"},
                                                     IsNonspacingOrSpacingMark},
                                           TableCase{"unassigned_pictographic",
                                                     "emoji/emoji-data.txt",
                                                     {"Extended_Pictographic"},
                                                     IsUnassignedPictographic,
                                                     "extracted/DerivedGeneralCategory.txt",
                                                     {"Cn"}},
                                           // `0023 FE0F ; emoji style`: its first word
                                           TableCase{"emoji_presentation_base",
                                                     "emoji/emoji-variation-sequences.txt",
                                                     {"emoji"},
                                                     HasEmojiPresentationSequence}),
                         testing::NamedCase());

// The line break classes: every code point's as the data gives it, and XX, the data's value
// for those it leaves out, for the rest.
TEST(LineBreakClasses, AreThoseOfTheDataForEveryCodePoint) {
    // The default must be in place before the file is read: its ranges then overwrite XX, and the
    // gaps keep it.
    std::vector<std::string> wanted(CodePoints, "XX");
    ForEachDataLine("LineBreak.txt",
                    [&](unsigned long first, unsigned long last, const std::string& value) {
                        for (unsigned long c = first; c <= last; ++c) {
                            wanted[c] = value;
                        }
                    });
    // U+4E00 is a Han ideograph of class ID. It would still be XX had the file not been read.
    ASSERT_EQ(wanted[0x4E00], "ID") << "nothing read from " << FOLDWRIGHT_UNICODE_DATA;
    std::vector<char32_t> wrong;
    for (char32_t c = 0; c < CodePoints; ++c) {
        if (NameOf(LineBreakClassOf(c)) != wanted[c]) {
            wrong.push_back(c);
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " code points wrong, the first U+" << std::hex
                               << std::uppercase << static_cast<unsigned long>(wrong.front());
}

// One property of the packed table against the code points that a file gives it.
struct PackedCase {
    const char* name;
    const char* file;
    std::set<std::string> values;
    // A plain function pointer, so a row may use a function or a lambda, but only a lambda that
    // captures nothing.
    bool (*has)(CharacterProperties);
};

void PrintTo(const PackedCase& c, std::ostream* os) {
    *os << c.name;
}

class PackedProperties : public ::testing::TestWithParam<PackedCase> {};

// `wanted` must have an entry for every code point, as CodePointsWith returns it.
std::vector<char32_t> Differences(const std::vector<bool>& wanted,
                                  bool (*has)(CharacterProperties)) {
    std::vector<char32_t> wrong;
    for (char32_t c = 0; c < CodePoints; ++c) {
        if (has(PropertiesOf(c)) != wanted[c]) {
            wrong.push_back(c);
        }
    }
    return wrong;
}

TEST_P(PackedProperties, HoldEveryCodePointThatTheDataGivesAndNoOther) {
    const std::vector<bool> wanted = CodePointsWith(GetParam().file, GetParam().values);
    ASSERT_NE(std::count(wanted.begin(), wanted.end(), true), 0);
    const std::vector<char32_t> wrong = Differences(wanted, GetParam().has);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " code points wrong, the first U+" << std::hex
                               << std::uppercase << static_cast<unsigned long>(wrong.front());
}

// Taking the value as a template argument makes each instance an ordinary function that fits
// `has`, with no capture needed.
template <GraphemeBreak value>
bool HasBreak(CharacterProperties p) {
    return p.graphemeBreak() == value;
}

constexpr const char* BreakFile = "auxiliary/GraphemeBreakProperty.txt";

// The rows check one another: a syllable stored as LVT that the file gives as LV fails hangul_lv,
// where it is missing, and hangul_lvt, where it is surplus.
INSTANTIATE_TEST_SUITE_P(
    Properties, PackedProperties,
    ::testing::Values(
        PackedCase{"cr", BreakFile, {"CR"}, HasBreak<GraphemeBreak::CR>},
        PackedCase{"lf", BreakFile, {"LF"}, HasBreak<GraphemeBreak::LF>},
        PackedCase{"control", BreakFile, {"Control"}, HasBreak<GraphemeBreak::Control>},
        PackedCase{"extend", BreakFile, {"Extend"}, HasBreak<GraphemeBreak::Extend>},
        PackedCase{"zwj", BreakFile, {"ZWJ"}, HasBreak<GraphemeBreak::ZWJ>},
        PackedCase{"regional_indicator",
                   BreakFile,
                   {"Regional_Indicator"},
                   HasBreak<GraphemeBreak::RegionalIndicator>},
        PackedCase{"prepend", BreakFile, {"Prepend"}, HasBreak<GraphemeBreak::Prepend>},
        PackedCase{
            "spacing_mark", BreakFile, {"SpacingMark"}, HasBreak<GraphemeBreak::SpacingMark>},
        PackedCase{"hangul_l", BreakFile, {"L"}, HasBreak<GraphemeBreak::L>},
        PackedCase{"hangul_v", BreakFile, {"V"}, HasBreak<GraphemeBreak::V>},
        PackedCase{"hangul_t", BreakFile, {"T"}, HasBreak<GraphemeBreak::T>},
        PackedCase{"hangul_lv", BreakFile, {"LV"}, HasBreak<GraphemeBreak::LV>},
        PackedCase{"hangul_lvt", BreakFile, {"LVT"}, HasBreak<GraphemeBreak::LVT>},
        PackedCase{"extended_pictographic",
                   "emoji/emoji-data.txt",
                   {"Extended_Pictographic"},
                   [](CharacterProperties p) { return p.extendedPictographic(); }},
        PackedCase{"emoji_modifier",
                   "emoji/emoji-data.txt",
                   {"Emoji_Modifier"},
                   [](CharacterProperties p) { return p.emojiModifier(); }}),
    testing::NamedCase());

// The width classes, each rule in turn as the measuring of text states it: no column for
// controls but TAB, format characters but the soft hyphen, marks, default-ignorables and the
// Hangul medial vowels and final consonants; two for wide and fullwidth; else one, or the
// ambiguous class.
TEST(PackedWidths, FollowTheRulesInTheirOrder) {
    const auto with = [](const char* file, const std::set<std::string>& values) {
        return CodePointsWith(file, values);
    };
    // Me and Mn are the marks without a column. Spacing marks, Mc, are left out on purpose of this
    // set and get their width from the rules below.
    const std::vector<bool> controlsAndMarks =
        with("extracted/DerivedGeneralCategory.txt", {"Cc", "Cf", "Mn", "Me"});
    const std::vector<bool> ignorable =
        with("DerivedCoreProperties.txt", {"Default_Ignorable_Code_Point"});
    const std::vector<bool> jamo = with("HangulSyllableType.txt", {"V", "T"});
    const std::vector<bool> wide = with("EastAsianWidth.txt", {"W", "F"});
    const std::vector<bool> ambiguous = with("EastAsianWidth.txt", {"A"});
    std::vector<char32_t> wrong;
    for (char32_t c = 0; c < CodePoints; ++c) {
        // Starts from the weakest rule, and each later one overrides it, so the order of these
        // steps decides where sets overlap. U+115F is both wide and default-ignorable: it becomes
        // Two, then Zero.
        WidthClass wanted = ambiguous[c] ? WidthClass::Ambiguous : WidthClass::One;
        if (wide[c]) {
            wanted = WidthClass::Two;
        }
        // TAB and the soft hyphen are in the sets of no width but must skip this step, keeping
        // what they had before: One for TAB, and Ambiguous for U+00AD, which EastAsianWidth.txt
        // lists as A.
        if ((controlsAndMarks[c] || ignorable[c] || jamo[c]) && c != 0x09 && c != 0xAD) {
            wanted = WidthClass::Zero;
        }
        if (PropertiesOf(c).width() != wanted) {
            wrong.push_back(c);
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " code points wrong, the first U+" << std::hex
                               << std::uppercase << static_cast<unsigned long>(wrong.front());
}

}  // namespace
}  // namespace foldwright::unicode
