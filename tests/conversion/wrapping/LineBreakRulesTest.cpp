#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/unicode/LineBreakClass.h"
#include "conversion/unicode/UnassignedPictographic.h"
#include "conversion/wrapping/CjkBreaks.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/LineBreakRules.h"
#include "conversion/wrapping/Utf8.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ReferenceLineBreaks.h"

namespace foldwright {
namespace {

using unicode::LineBreakClass;

// One line of the conformance data: its code points, and for each the data's answer to
// whether a break comes before it (÷ or ×).
struct ConformanceLine {
    int number;
    std::string text;
    std::vector<char32_t> codePoints;
    std::vector<bool> breakBefore;
};

std::vector<ConformanceLine> ReadLineBreakTest() {
    std::vector<ConformanceLine> lines;
    std::ifstream in(std::string(FOLDWRIGHT_UNICODE_DATA) + "/auxiliary/LineBreakTest.txt");
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        std::istringstream fields(text.substr(0, text.find('#')));
        ConformanceLine line{number, text, {}, {}};
        bool breakNext = false;
        for (std::string field; fields >> field;) {
            if (field == "÷" || field == "×") {
                breakNext = field == "÷";
            } else {
                line.codePoints.push_back(static_cast<char32_t>(std::stoul(field, nullptr, 16)));
                line.breakBefore.push_back(breakNext);
            }
        }
        if (!line.codePoints.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The one place where the rules, judging each code point as it comes, cannot follow the data:
// a currency or percent sign before an opening bracket keeps to it only when a digit follows
// the bracket, which is not known yet there. Kept together, as without the customisation.
bool IsTheLookAheadCase(const LineBreakState& before, char32_t c, bool dataBreaks) {
    const LineBreakClass previous = unicode::LineBreakClassOf(before.previousCode);
    return dataBreaks && (previous == LineBreakClass::PR || previous == LineBreakClass::PO) &&
           unicode::LineBreakClassOf(c) == LineBreakClass::OP;
}

TEST(LineBreakConformance, EveryLineOfTheDataAgreesButWhereADigitAfterABracketDecides) {
    const std::vector<ConformanceLine> lines = ReadLineBreakTest();
    ASSERT_GT(lines.size(), 7000u) << "LineBreakTest.txt not read from " << FOLDWRIGHT_UNICODE_DATA;
    int disagreeing = 0;
    int lookAhead = 0;
    for (const ConformanceLine& line : lines) {
        LineBreakState state;
        bool lookedAhead = false;
        for (std::size_t i = 0; i < line.codePoints.size(); ++i) {
            const LineBreakState before = state;
            const bool allowed = BreakAllowedBefore(state, line.codePoints[i]);
            if (allowed == line.breakBefore[i]) {
                continue;
            }
            if (!allowed && IsTheLookAheadCase(before, line.codePoints[i], line.breakBefore[i])) {
                lookedAhead = true;
                continue;
            }
            ++disagreeing;
            ADD_FAILURE() << "line " << line.number << ", code point " << i + 1 << ": "
                          << line.text;
            break;
        }
        lookAhead += lookedAhead ? 1 : 0;
        if (disagreeing > 20) {
            FAIL() << "more than 20 lines disagree";
        }
    }
    // The sample classes meet that case in a handful of lines: if the count grew, the rules
    // would be keeping together what the data breaks elsewhere too.
    EXPECT_LE(lookAhead, 12) << lookAhead << " lines need the digit after a bracket";
    RecordProperty("lines", static_cast<int>(lines.size()));
    RecordProperty("lines_needing_look_ahead", lookAhead);
}

TEST(LineBreakConformance, EveryCjkBreakIsOneThatTheDataAllows) {
    const std::vector<ConformanceLine> lines = ReadLineBreakTest();
    ASSERT_GT(lines.size(), 7000u) << "LineBreakTest.txt not read from " << FOLDWRIGHT_UNICODE_DATA;
    int cjkBreaks = 0;
    for (const ConformanceLine& line : lines) {
        LineBreakState state;
        for (std::size_t i = 0; i < line.codePoints.size(); ++i) {
            if (CjkBreakBefore(state, line.codePoints[i])) {
                ++cjkBreaks;
                EXPECT_TRUE(line.breakBefore[i])
                    << "line " << line.number << ", code point " << i + 1 << ": " << line.text;
            }
        }
    }
    // The data has ideographs, kana and fullwidth forms among its samples: a check that met no
    // break would check nothing.
    EXPECT_GT(cjkBreaks, 100);
}

// The model of the rules in the tests holds to the data as the automaton does.
TEST(LineBreakConformance, TheModelAgreesWithTheDataButWhereADigitAfterABracketDecides) {
    const std::vector<ConformanceLine> lines = ReadLineBreakTest();
    ASSERT_GT(lines.size(), 7000u);
    for (const ConformanceLine& line : lines) {
        const std::u32string text(line.codePoints.begin(), line.codePoints.end());
        const std::vector<bool> model = testing::ReferenceLineBreaks(text);
        for (std::size_t i = 1; i < text.size(); ++i) {
            // The unit before: its first code point, the marks after it skipped.
            std::size_t base = i - 1;
            while (base > 0 && (unicode::LineBreakClassOf(text[base]) == LineBreakClass::CM ||
                                unicode::LineBreakClassOf(text[base]) == LineBreakClass::ZWJ)) {
                --base;
            }
            LineBreakState before;
            before.previousCode = text[base];
            const bool excused =
                !model[i] && IsTheLookAheadCase(before, text[i], line.breakBefore[i]);
            ASSERT_TRUE(model[i] == line.breakBefore[i] || excused)
                << "line " << line.number << ", code point " << i + 1 << ": " << line.text;
        }
    }
}

// Random lines of the data's sample code points and of Chinese and Japanese text: the automaton
// judging one code point at a time gives the breaks that the model finds on the whole line,
// the plain ones and those of --cjk-breaks.
TEST(LineBreakRules, AgreeWithTheModelOnRandomLines) {
    std::vector<char32_t> samples;
    for (const ConformanceLine& line : ReadLineBreakTest()) {
        samples.insert(samples.end(), line.codePoints.begin(), line.codePoints.end());
    }
    for (const char32_t c :
         U"日本語の文章です、。「」（）ゃーＡ１$%/- \u3000\u200B\u0301漢字한국") {
        samples.insert(samples.end(), 200, c);
    }
    ASSERT_GT(samples.size(), 10000u);
    std::mt19937 random(14);
    std::uniform_int_distribution<std::size_t> pick(0, samples.size() - 1);
    std::uniform_int_distribution<int> length(1, 24);
    for (int round = 0; round < 20000; ++round) {
        std::u32string line;
        for (int n = length(random); n > 0; --n) {
            line += samples[pick(random)];
        }
        const std::vector<bool> plain = testing::ReferenceLineBreaks(line);
        const std::vector<bool> cjk = testing::ReferenceCjkBreaks(line);
        LineBreakState rules;
        LineBreakState cjkRules;
        for (std::size_t i = 0; i < line.size(); ++i) {
            ASSERT_EQ(BreakAllowedBefore(rules, line[i]), plain[i])
                << "round " << round << ", at " << i;
            ASSERT_EQ(CjkBreakBefore(cjkRules, line[i]), cjk[i])
                << "round " << round << ", at " << i;
        }
    }
}

// The rules look the table of unassigned pictographic code points up only from U+1F000 on.
TEST(LineBreakRules, FindNoUnassignedPictographicCodePointBelowWhereTheyLookForOne) {
    for (char32_t c = 0; c < 0x1F000; ++c) {
        ASSERT_FALSE(unicode::IsUnassignedPictographic(c)) << std::hex << static_cast<int>(c);
    }
    EXPECT_TRUE(unicode::IsUnassignedPictographic(0x1F02C));
}

TEST(CjkCharacters, AreTheScriptsThePunctuationAndTheFullwidthFormsToTheirEnds) {
    struct Case {
        char32_t c;
        bool cjk;
    };
    const Case cases[] = {
        {U'\u4E00', true},  {U'\U00020000', true}, {U'\u3041', true},  {U'\u30A1', true},
        {U'\u3105', true},  {U'\u2FFF', false},    {U'\u3000', true},  {U'\u303F', true},
        {U'\u3040', false}, {U'\uFF00', false},    {U'\uFF01', true},  {U'\uFF60', true},
        {U'\uFF61', false}, {U'\uFFDF', false},    {U'\uFFE0', true},  {U'\uFFE6', true},
        {U'\uFFE7', false}, {U'\uAC00', false},    {U'\u2764', false}, {U'\U0001F600', false},
        {U'a', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCjkCharacter(c.c), c.cjk) << std::hex << static_cast<unsigned long>(c.c);
    }
}

// A line with `|` where a break without a blank is wanted, and only there.
struct CjkCase {
    const char* name;
    std::string marked;
};

void PrintTo(const CjkCase& c, std::ostream* os) {
    *os << c.name;
}

// The text with a `|` before every code point that CjkBreakBefore breaks before.
std::string MarkCjkBreaks(const std::string& text) {
    std::string marked;
    LineBreakState state;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const std::size_t length = CharLength(p, end);
        const std::string_view sequence(p, length);
        const bool valid = length > 1 || static_cast<unsigned char>(*p) < 0x80;
        if (CjkBreakBefore(state, valid ? CodePoint(sequence) : U'\uFFFD')) {
            marked += '|';
        }
        marked += sequence;
        p += length;
    }
    return marked;
}

std::string Unmarked(std::string text) {
    std::erase(text, '|');
    return text;
}

class CjkBreakCases : public ::testing::TestWithParam<CjkCase> {};

TEST_P(CjkBreakCases, BreakWhereTheRulesAllowAndAChineseOrJapaneseCharacterStandsBeside) {
    EXPECT_EQ(MarkCjkBreaks(Unmarked(GetParam().marked)), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CjkBreakCases,
    ::testing::Values(
        CjkCase{"japanese_between_characters", "日|本|語|の|文|章|で|す"},
        CjkCase{"never_before_a_comma_or_full_stop", "今|日|は、|晴|れ。"},
        CjkCase{"never_after_an_opening_nor_before_a_closing_bracket", "「こ|ん|に|ち|は」"},
        CjkCase{"after_the_ideographic_space", "中|文\u3000|中|文"},
        CjkCase{"after_a_zero_width_space", "abc\u200B|defgh"},
        CjkCase{"not_in_an_address", "see http://example.com/a-b"},
        CjkCase{"not_in_korean", "한국어문장"}, CjkCase{"between_latin_and_han", "Unicode|標|準"},
        CjkCase{"not_around_an_emoji", "I❤NY"},
        CjkCase{"never_before_small_kana_nor_the_long_vowel_mark", "ひゃ|く|ラー|メ|ン"},
        CjkCase{"never_before_iteration_marks_nor_after_fullwidth_opening", "人々|（注）！？|で"},
        CjkCase{"not_at_a_blank_which_the_blank_rule_takes", "中 文 a 字"},
        CjkCase{"a_mark_stays_with_its_character", "漢\u0301|字\u0308|a"},
        CjkCase{"hangul_beside_han_but_not_beside_hangul", "中|한국"},
        CjkCase{"numbers_stay_whole_beside_han", "第|1,234|号"},
        CjkCase{"fullwidth_letters_but_not_halfwidth", "Ａ|Ｂ|あ|ab"}),
    testing::NamedCase());

// The run, judging code points with its look-ups and locals, answers as CjkBreakBefore does and
// leaves the state as it would, from any state it is handed: also after a CJK character beyond
// the basic plane, which its entries do not cover, and after runs of ASCII that it passes
// without answers. The code points are drawn from those whose
// answers differ: CJK characters and punctuation, blanks, U+200B, marks, Hangul, ASCII.
TEST(CjkBreakRun, JudgesAsCjkBreakBeforeDoes) {
    const std::vector<char32_t> pool = {' ',    'a',    '1',    '(',    ')',    '-',    '/',
                                        '%',    '$',    0x200B, 0x0301, 0x3000, 0x3001, 0x3002,
                                        0x300C, 0x300D, 0x3041, 0x3083, 0x30FC, 0x4E2D, 0x6587,
                                        0xFF01, 0xFF08, 0xFF09, 0xAC00, 0x2014, 0x00A0, 0x200D,
                                        0x2764, 0xFE0F, 0x00AD, 0x0E01, 0x05D0, 0xFFFD};
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        LineBreakState expected;
        if (round % 3 == 0) {
            CjkBreakBefore(expected, 0x20000);  // a Han character of four bytes before the run
        }
        LineBreakState stored = expected;
        CjkBreakRun run(stored);
        for (int i = 0; i < 12; ++i) {
            if (random() % 4 == 0) {
                // Printable ASCII taken without its answers: the state as if judged.
                std::string ascii;
                for (std::size_t k = random() % 6; k > 0; --k) {
                    ascii += "aZ9-(/.%$ "[random() % 10];
                }
                run.passAscii(ascii.data(), ascii.size());
                for (const char c : ascii) {
                    CjkBreakBefore(expected, static_cast<unsigned char>(c));
                }
                continue;
            }
            const char32_t c = pool[random() % pool.size()];
            ASSERT_EQ(run.breakBefore(c), CjkBreakBefore(expected, c))
                << "round " << round << ", code point " << i;
        }
        run.store(stored);
        EXPECT_EQ(stored.row, expected.row) << "round " << round;
        EXPECT_EQ(stored.previousCode, expected.previousCode) << "round " << round;
    }
}

}  // namespace
}  // namespace foldwright
