#include "conversion/unicode/ControlFormatOrSeparator.h"
#include "conversion/unicode/DefaultIgnorable.h"
#include "conversion/unicode/EastAsianFullwidthWideOrHalfwidth.h"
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

constexpr char32_t CodePoints = 0x110000;

// Calls `each(first, last, value)` for every data line of a file of the Unicode Character
// Database, read on its own here, apart from the script that wrote the tables:
// `0041..005A ; Value # comment`.
template <typename Each>
void ForEachDataLine(const std::string& file, Each each) {
    std::ifstream in(std::string(FOLDWRIGHT_UNICODE_DATA) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string points;
        std::string value;
        if (!std::getline(fields, points, ';') || !(fields >> value)) {
            continue;
        }
        const std::size_t dots = points.find("..");
        const unsigned long first = std::stoul(points, nullptr, 16);
        const unsigned long last =
            dots == std::string::npos ? first : std::stoul(points.substr(dots + 2), nullptr, 16);
        each(first, last, value);
    }
}

// Which code points a file gives one of `values`.
std::vector<bool> CodePointsWith(const std::string& file, const std::set<std::string>& values) {
    std::vector<bool> found(CodePoints);
    ForEachDataLine(file, [&](unsigned long first, unsigned long last, const std::string& value) {
        for (unsigned long c = first; c <= last && values.contains(value); ++c) {
            found[c] = true;
        }
    });
    return found;
}

struct TableCase {
    const char* name;
    const char* file;
    std::set<std::string> values;
    bool (*lookUp)(char32_t);
    // A second file whose values the code points must have too, if any.
    const char* alsoFile = nullptr;
    std::set<std::string> alsoValues = {};
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnicodeTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(UnicodeTables, HoldEveryCodePointThatTheDataGivesAndNoOther) {
    std::vector<bool> wanted = CodePointsWith(GetParam().file, GetParam().values);
    if (GetParam().alsoFile != nullptr) {
        const std::vector<bool> also = CodePointsWith(GetParam().alsoFile, GetParam().alsoValues);
        for (char32_t c = 0; c < CodePoints; ++c) {
            wanted[c] = wanted[c] && also[c];
        }
    }
    ASSERT_NE(std::count(wanted.begin(), wanted.end(), true), 0)
        << "nothing read from " << FOLDWRIGHT_UNICODE_DATA << "/" << GetParam().file;
    std::vector<char32_t> wrong;
    for (char32_t c = 0; c < CodePoints; ++c) {
        if (GetParam().lookUp(c) != wanted[c]) {
            wrong.push_back(c);
        }
    }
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
                                                     {"Cn"}}),
                         testing::NamedCase());

// The line break classes: every code point's as the data gives it, and XX, the data's value
// for those it leaves out, for the rest.
TEST(LineBreakClasses, AreThoseOfTheDataForEveryCodePoint) {
    std::vector<std::string> wanted(CodePoints, "XX");
    ForEachDataLine("LineBreak.txt",
                    [&](unsigned long first, unsigned long last, const std::string& value) {
                        for (unsigned long c = first; c <= last; ++c) {
                            wanted[c] = value;
                        }
                    });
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

}  // namespace
}  // namespace foldwright::unicode
