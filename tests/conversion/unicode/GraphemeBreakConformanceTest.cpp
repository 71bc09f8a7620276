#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/GraphemeBoundaries.h"
#include "tests/support/ReferenceMeasuredWrap.h"

namespace foldwright::unicode {
namespace {

// One line of GraphemeBreakTest.txt: `÷ 0020 × 0308 ÷ # comment`, the code points and whether
// a cluster begins at each.
struct BreakTest {
    std::u32string text;
    std::vector<bool> breakBefore;
    std::string line;
};

std::vector<BreakTest> ReadBreakTests() {
    std::vector<BreakTest> tests;
    std::ifstream in(std::string(FOLDWRIGHT_UNICODE_DATA) + "/auxiliary/GraphemeBreakTest.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        BreakTest test{{}, {}, line};
        bool boundary = false;
        for (std::string field; fields >> field;) {
            if (field == "\xC3\xB7" || field == "\xC3\x97") {  // ÷ and ×
                boundary = field == "\xC3\xB7";
            } else {
                test.text += static_cast<char32_t>(std::stoul(field, nullptr, 16));
                test.breakBefore.push_back(boundary);
            }
        }
        if (!test.text.empty()) {
            tests.push_back(test);
        }
    }
    return tests;
}

TEST(GraphemeBreakConformance, EveryLineOfTheUnicodeTestFile) {
    const std::vector<BreakTest> tests = ReadBreakTests();
    ASSERT_GT(tests.size(), 600u) << "GraphemeBreakTest.txt not read from "
                                  << FOLDWRIGHT_UNICODE_DATA;
    for (const BreakTest& test : tests) {
        GraphemeBoundaries boundaries;
        std::vector<bool> found;
        for (const char32_t c : test.text) {
            found.push_back(boundaries.breakBefore(PropertiesOf(c)));
        }
        EXPECT_EQ(found, test.breakBefore) << test.line;
        // The model's clusters, found by the same rules read another way.
        std::vector<bool> model(test.text.size());
        for (const std::size_t start : testing::ReferenceClusterStarts(test.text)) {
            model[start] = true;
        }
        EXPECT_EQ(model, test.breakBefore) << "model: " << test.line;
    }
}

// A text's boundaries do not depend on the text before a reset.
TEST(GraphemeBreakConformance, ResetStartsANewText) {
    GraphemeBoundaries boundaries;
    boundaries.breakBefore(PropertiesOf(0x1F1EF));  // a regional indicator waiting for its pair
    boundaries.reset();
    EXPECT_TRUE(boundaries.breakBefore(PropertiesOf(0x1F1F5)));
    EXPECT_FALSE(boundaries.breakBefore(PropertiesOf(0x1F1EF)));  // its pair
}

}  // namespace
}  // namespace foldwright::unicode
