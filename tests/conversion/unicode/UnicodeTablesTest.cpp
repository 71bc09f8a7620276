#include "conversion/unicode/ControlFormatOrSeparator.h"
#include "conversion/unicode/DefaultIgnorable.h"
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

// Which code points a file of the Unicode Character Database gives one of `values`, read on
// its own here, apart from the script that wrote the tables: `0041..005A ; Value # comment`.
std::vector<bool> CodePointsWith(const std::string& file, const std::set<std::string>& values) {
    std::vector<bool> found(CodePoints);
    std::ifstream in(std::string(FOLDWRIGHT_UNICODE_DATA) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string points;
        std::string value;
        if (!std::getline(fields, points, ';') || !(fields >> value) || !values.contains(value)) {
            continue;
        }
        const std::size_t dots = points.find("..");
        const unsigned long first = std::stoul(points, nullptr, 16);
        const unsigned long last =
            dots == std::string::npos ? first : std::stoul(points.substr(dots + 2), nullptr, 16);
        for (unsigned long c = first; c <= last; ++c) {
            found[c] = true;
        }
    }
    return found;
}

struct TableCase {
    const char* name;
    const char* file;
    std::set<std::string> values;
    bool (*lookUp)(char32_t);
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnicodeTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(UnicodeTables, HoldEveryCodePointThatTheDataGivesAndNoOther) {
    const std::vector<bool> wanted = CodePointsWith(GetParam().file, GetParam().values);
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
                                                     IsControlFormatOrSeparator}),
                         testing::NamedCase());

}  // namespace
}  // namespace foldwright::unicode
