#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "conversion/files/MemoryStreams.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/LineChunks.h"
#include "conversion/wrapping/MeasuredWrap.h"
#include "conversion/wrapping/PlainStretches.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ReferenceMeasuredWrap.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/SampleHanBreaks.h"
#include "tests/support/WrapInMemory.h"

namespace foldwright {
namespace {

using testing::BreakBeforeHan;
using testing::HanBreaks;
using testing::ReferenceMeasuredWrap;
using testing::Wrapped;

Wrapped WrapMeasuredInMemory(std::string_view source, int width, const TextMeasure& measure,
                             std::size_t block = TextReader::DefaultBlockSize,
                             BreakOpportunities* breaks = nullptr,
                             LineEnding ending = LineEnding::CrLf,
                             const MeasuredLimits& limits = {}) {
    MemorySource input(source, block < 8 ? block : static_cast<std::size_t>(-1));
    MemorySink output;
    TextReader reader(input, block);
    TextWriter writer(output, block, ending);
    const WrapResult result =
        WrapMeasured(reader, writer, static_cast<LineWidth>(width), measure, breaks, limits);
    writer.flush();
    return {output.bytes(), result.overlongLines};
}

// The plain lines on the fast path and the others measured, each stretch found in `lookAhead`
// bytes, read from the source in blocks of `block`.
Wrapped WrapInStretchesInMemory(std::string_view source, int width, const TextMeasure& measure,
                                std::size_t block, std::size_t lookAhead,
                                BreakOpportunities* breaks = nullptr) {
    MemorySource input(source, block < 8 ? block : static_cast<std::size_t>(-1));
    MemorySink output;
    TextReader reader(input, block);
    TextWriter writer(output, block);
    const WrapResult result = WrapInPlainStretches(reader, writer, static_cast<LineWidth>(width),
                                                   measure, breaks, lookAhead);
    writer.flush();
    return {output.bytes(), result.overlongLines};
}

// What the tables in the manual show: the lines, joined by CR LF, and how many are overlong.
struct MeasureCase {
    const char* name;
    std::string source;
    int width;
    TextMeasure measure;
    std::vector<std::string> lines;
    std::uint64_t overlong = 0;
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\r\n";
    }
    return joined;
}

class MeasuredWrapCases : public ::testing::TestWithParam<MeasureCase> {};

// Each case holds with large blocks and with blocks of a byte or a few, for the streaming path
// and for the model.
TEST_P(MeasuredWrapCases, WritesTheExpectedLines) {
    const MeasureCase& c = GetParam();
    const std::string expected = Lines(c.lines);
    for (const std::size_t block : {std::size_t{1} << 16, std::size_t{1}, std::size_t{5}}) {
        const auto breaks = BreakOpportunitiesFor(c.measure);
        const Wrapped wrapped =
            WrapMeasuredInMemory(c.source, c.width, c.measure, block, breaks.get());
        EXPECT_EQ(wrapped.output, expected) << "block " << block;
        EXPECT_EQ(wrapped.overlongLines, c.overlong) << "block " << block;
    }
    if (c.measure.prefix == Prefix::None) {
        const auto breaks = BreakOpportunitiesFor(c.measure);
        EXPECT_EQ(WrapInStretchesInMemory(c.source, c.width, c.measure, 3, 4, breaks.get()).output,
                  expected)
            << "in stretches";
    }
    const auto model = ReferenceMeasuredWrap(c.source, c.width, c.measure);
    EXPECT_EQ(model.output, expected) << "model";
    EXPECT_EQ(model.overlongLines, c.overlong) << "model";
}

constexpr TextMeasure Columns{.count = Count::Columns};
constexpr TextMeasure ColumnsWide{.count = Count::Columns, .ambiguousWide = true};
constexpr TextMeasure AutoPrefix{.prefix = Prefix::Auto};
constexpr TextMeasure IndentPrefix{.prefix = Prefix::Indent};
constexpr TextMeasure ColumnsAutoPrefix{.count = Count::Columns, .prefix = Prefix::Auto};

const std::string Acute = "\xCC\x81";           // U+0301, a combining mark
const std::string Scientist = "👩\u200D🔬";       // a ZWJ sequence
const std::string Heart = "\xE2\x9D\xA4";       // U+2764, one column alone
const std::string EmojiStyle = "\xEF\xB8\x8F";  // U+FE0F
const std::string PlusMinus = "\xC2\xB1";       // U+00B1, ambiguous

INSTANTIATE_TEST_SUITE_P(
    Columns, MeasuredWrapCases,
    ::testing::Values(
        MeasureCase{"wide_characters_take_two_columns",
                    "中文中文中 文字",
                    10,
                    Columns,
                    {"中文中文中", "文字"}},
        MeasureCase{
            "wide_run_over_the_width_is_overlong", "abcd中 e", 5, Columns, {"abcd中", "e"}, 1},
        MeasureCase{"combining_marks_take_no_column",
                    "e" + Acute + "e" + Acute + "e" + Acute + "e" + Acute,
                    4,
                    Columns,
                    {"e" + Acute + "e" + Acute + "e" + Acute + "e" + Acute}},
        MeasureCase{"blank_with_a_mark_is_no_blank",
                    "ab " + Acute + "cd",
                    3,
                    Columns,
                    {"ab " + Acute + "cd"},
                    1},
        MeasureCase{"zwj_sequence_takes_two", Scientist + " x", 2, Columns, {Scientist, "x"}},
        MeasureCase{"tab_goes_to_the_next_stop", "ab\tcd efgh", 10, Columns, {"ab\tcd", "efgh"}},
        MeasureCase{"tab_on_a_continuation_counts_from_its_start",
                    "aaaa bbbbbbbb\tc",
                    10,
                    Columns,
                    {"aaaa", "bbbbbbbb\tc"},
                    1},
        MeasureCase{"tab_width_is_chosen",
                    "a\tb c",
                    7,
                    TextMeasure{.count = Count::Columns, .tabWidth = 4},
                    {"a\tb c"}},
        MeasureCase{"ambiguous_is_narrow",
                    PlusMinus + PlusMinus + " " + PlusMinus + PlusMinus,
                    6,
                    Columns,
                    {PlusMinus + PlusMinus + " " + PlusMinus + PlusMinus}},
        MeasureCase{"ambiguous_is_wide_when_asked",
                    PlusMinus + PlusMinus + " " + PlusMinus + PlusMinus,
                    6,
                    ColumnsWide,
                    {PlusMinus + PlusMinus, PlusMinus + PlusMinus}},
        MeasureCase{"emoji_presentation_takes_two",
                    Heart + EmojiStyle + " " + Heart + EmojiStyle,
                    3,
                    Columns,
                    {Heart + EmojiStyle, Heart + EmojiStyle}},
        MeasureCase{
            "text_presentation_takes_one", Heart + " " + Heart, 3, Columns, {Heart + " " + Heart}},
        MeasureCase{"flag_takes_two",
                    "\U0001F1EF\U0001F1F5 \U0001F1EF\U0001F1F5",
                    4,
                    Columns,
                    {"\U0001F1EF\U0001F1F5", "\U0001F1EF\U0001F1F5"}},
        MeasureCase{"skin_tone_takes_two",
                    "\U0001F44D\U0001F3FD \U0001F44D",
                    4,
                    Columns,
                    {"\U0001F44D\U0001F3FD", "\U0001F44D"}},
        MeasureCase{"stray_byte_is_one_column", "\xFF\xFF \xFF", 4, Columns, {"\xFF\xFF \xFF"}},
        MeasureCase{"hangul_jamo_vowels_take_none",
                    "\u1100\u1161\u1100\u1161 a",
                    6,
                    Columns,
                    {"\u1100\u1161\u1100\u1161 a"}},
        MeasureCase{
            "default_ignorable_takes_none", "\u3164\u3164ab c", 4, Columns, {"\u3164\u3164ab c"}},
        MeasureCase{"characters_count_a_mark_as_one",
                    "e" + Acute + "e" + Acute,
                    3,
                    TextMeasure{.cjkBreaks = false, .prefix = Prefix::Indent},
                    {"e" + Acute + "e" + Acute},
                    1}),
    testing::NamedCase());

INSTANTIATE_TEST_SUITE_P(
    Prefixes, MeasuredWrapCases,
    ::testing::Values(
        MeasureCase{"indent_is_carried",
                    "    indented text that is too long",
                    20,
                    AutoPrefix,
                    {"    indented text", "    that is too long"}},
        MeasureCase{"quote_markers_are_carried",
                    "> > quoted reply text goes here",
                    20,
                    AutoPrefix,
                    {"> > quoted reply", "> > text goes here"}},
        MeasureCase{"comment_leader_is_carried",
                    "// a comment line to wrap",
                    16,
                    AutoPrefix,
                    {"// a comment", "// line to wrap"}},
        MeasureCase{"numbered_bullet_carries_as_blanks",
                    "12. numbered item with several words",
                    20,
                    AutoPrefix,
                    {"12. numbered item", "    with several", "    words"}},
        MeasureCase{"blanks_in_the_prefix_are_no_breaks",
                    "  abcdefghij klm",
                    8,
                    AutoPrefix,
                    {"  abcdefghij", "  klm"},
                    1},
        MeasureCase{"word_after_the_prefix_is_written_whole",
                    "> https://example.com/very/long/path",
                    20,
                    AutoPrefix,
                    {"> https://example.com/very/long/path"},
                    1},
        MeasureCase{"hash_without_a_blank_is_no_leader",
                    "#include <stdio.h> and more words here",
                    20,
                    AutoPrefix,
                    {"#include <stdio.h>", "and more words here"}},
        MeasureCase{"prefix_wider_than_half_is_not_carried",
                    std::string(10, ' ') + "ten blanks then words here",
                    16,
                    AutoPrefix,
                    {std::string(10, ' ') + "ten", "blanks then", "words here"}},
        MeasureCase{"dash_bullet_after_indent_carries_four_blanks",
                    "  - item one two",
                    10,
                    AutoPrefix,
                    {"  - item", "    one", "    two"}},
        MeasureCase{"quote_then_comment_is_carried",
                    "> // xx yyy zzz",
                    10,
                    AutoPrefix,
                    {"> // xx", "> // yyy", "> // zzz"}},
        MeasureCase{"indent_takes_no_bullet",
                    "  - item one two",
                    10,
                    IndentPrefix,
                    {"  - item", "  one two"}},
        MeasureCase{
            "bullet_point_carries_its_columns",
            "\xE2\x80\xA2 ab cd",
            6,
            TextMeasure{.count = Count::Columns, .ambiguousWide = true, .prefix = Prefix::Auto},
            {"\xE2\x80\xA2 ab", "   cd"}},
        MeasureCase{"tab_indent_counts_in_columns", "\tab cd", 18, ColumnsAutoPrefix, {"\tab cd"}},
        // In columns a blank that a mark follows is text, not indentation or a bullet's blank.
        MeasureCase{"blank_with_a_mark_ends_the_prefix",
                    "  " + Acute + "aa bb",
                    5,
                    ColumnsAutoPrefix,
                    {"  " + Acute + "aa", " bb"}},
        // A prefix is looked for in the line's first 4 x (width / 2 + 2) bytes: a run of # that
        // goes on past them is text, and the blanks before it are carried.
        MeasureCase{"leader_past_the_look_is_text",
                    "  " + std::string(14, '#') + " x",
                    4,
                    AutoPrefix,
                    {"  " + std::string(14, '#'), "  x"},
                    1},
        MeasureCase{"bullet_before_a_mark_is_no_bullet",
                    "- " + Acute + "aa bb",
                    6,
                    ColumnsAutoPrefix,
                    {"- " + Acute + "aa", "bb"}},
        MeasureCase{
            "tab_indent_wider_than_half", "\tab cd", 10, ColumnsAutoPrefix, {"\tab", "cd"}}),
    testing::NamedCase());

constexpr TextMeasure ColumnsCjk{.count = Count::Columns, .cjkBreaks = true};
constexpr TextMeasure CharactersCjk{.cjkBreaks = true};

// The breaks of Chinese and Japanese: between ideographs and kana, never before closing nor
// after opening punctuation, nor around a hyphen or slash; a CJK break drops nothing.
INSTANTIATE_TEST_SUITE_P(
    CjkBreaks, MeasuredWrapCases,
    ::testing::Values(
        MeasureCase{"between_kana_and_kanji",
                    "日本語の文章です",
                    6,
                    ColumnsCjk,
                    {"日本語", "の文章", "です"}},
        MeasureCase{"never_before_a_comma_nor_a_full_stop",
                    "今日は、晴れ。",
                    6,
                    ColumnsCjk,
                    {"今日", "は、晴", "れ。"}},
        MeasureCase{"never_after_an_opening_nor_before_a_closing_bracket",
                    "「こんにちは」",
                    6,
                    ColumnsCjk,
                    {"「こん", "にち", "は」"}},
        MeasureCase{"after_the_ideographic_space_which_stays",
                    "中文\u3000中文",
                    4,
                    ColumnsCjk,
                    {"中", "文\u3000", "中文"}},
        MeasureCase{
            "after_a_zero_width_space", "abc\u200Bdefgh", 5, ColumnsCjk, {"abc\u200B", "defgh"}},
        MeasureCase{"an_address_stays_whole",
                    "see http://example.com/a-b",
                    8,
                    ColumnsCjk,
                    {"see", "http://example.com/a-b"},
                    1},
        MeasureCase{
            "korean_breaks_at_blanks_alone", "한국어문장", 4, ColumnsCjk, {"한국어문장"}, 1},
        MeasureCase{"between_latin_and_han", "Unicode標準", 8, ColumnsCjk, {"Unicode", "標準"}},
        MeasureCase{"an_emoji_gives_no_break", "I❤NY", 2, ColumnsCjk, {"I❤NY"}, 1},
        MeasureCase{"never_before_small_kana", "ひゃくえん", 4, ColumnsCjk, {"ひゃ", "くえ", "ん"}},
        MeasureCase{"a_blank_is_dropped_as_ever",
                    "中文中文中 文字",
                    10,
                    ColumnsCjk,
                    {"中文中文中", "文字"}},
        MeasureCase{"characters_count_code_points",
                    "日本語の文章です",
                    3,
                    CharactersCjk,
                    {"日本語", "の文章", "です"}},
        MeasureCase{"characters_count_the_ideographic_space_as_one",
                    "中文\u3000中文",
                    3,
                    CharactersCjk,
                    {"中文\u3000", "中文"}}),
    testing::NamedCase());

// Breaks where the finder says, dropping nothing, never before the first unit of a piece's
// text, the rightmost place of either kind first; a piece with nowhere to break runs to the next
// blank or break.
TEST(MeasuredWrap, BreaksWhereTheFinderSaysAndDropsNothing) {
    const std::string source = "ab\u4E2Dcd\u6587\u6587 x \u4E2D\u4E2D abcdefg\u4E2Dh";
    const std::string expected =
        Lines({"ab", "\u4E2Dcd", "\u6587\u6587", "x \u4E2D", "\u4E2D", "abcdefg", "\u4E2Dh"});
    for (const std::size_t block : {std::size_t{1} << 16, std::size_t{2}}) {
        BreakBeforeHan han;
        const Wrapped wrapped = WrapMeasuredInMemory(source, 5, Columns, block, &han);
        EXPECT_EQ(wrapped.output, expected);
        EXPECT_EQ(wrapped.overlongLines, 1u);
    }
    const auto model = ReferenceMeasuredWrap(source, 5, Columns, LineEnding::CrLf, HanBreaks);
    EXPECT_EQ(model.output, expected);
}

// Pieces of random sources: what each measure looks at, with the edges of clusters.
// clang-format off
const std::vector<std::string> Pieces = {
    "a", "bc", "word", " ", " ", " ", "  ", "\t", "\r\n", "\n", "\r", "7", "42",
    "\xCC\x81", "e\xCC\x81", " \xCC\x81", "\xE4\xB8\xAD", "\xE6\x96\x87", "\xC2\xB1",
    "\xE2\x9D\xA4", "\xEF\xB8\x8F", "\xE2\x80\x8D", "\xF0\x9F\x91\xA9", "\xF0\x9F\x94\xAC",
    "\xF0\x9F\x87\xAF", "\xF0\x9F\x8F\xBD", "\xE1\x84\x80", "\xE1\x85\xA1", "\xE1\x86\xA8",
    "\xEA\xB0\x80", "\xE2\x80\x8B", "\xC2\xAD", "\x80", "\xC3", "\xFF", "\xEF\xBB\xBF",
    "> ", ">", "// ", "# ", "-- ", "; ", "% ", "- ", "* ", "\xE2\x80\xA2 ", "12. ", "3) ",
    "日本", "の", "、", "。", "「", "」", "ゃ", "ー", "\xE3\x80\x80", "（", "Ａ", "$", "/",
    // runs of ASCII long enough to be wrapped in place, with and without blanks
    "the quick brown fox jumps over", "abcdefghijklmnopqrs",
    // runs of code points that join nothing, told from their bytes, next to what may join them
    // (a voiced mark after kana), the ends of the ranges, overlong forms and a surrogate
    "漢字漢字漢字漢字漢字漢", "カタカナテキスト", "ひらがな", "\xE3\x82\x99", "Привет", "αβγδε",
    "ÀÉÎõü×", "\xE4\xB8\x80\xE9\xBF\xBF", "\xE3\x90\x80\xEA\xB0\x80", "\xE0\x80\x80",
    "\xE0\x81\x81", "\xC0\x80", "\xED\xA0\x80", "\xE4\xB8", "\xD0",
    // letters with marks, one of them wide, and one that makes an emoji of its base
    "a\xCC\x81\xCC\x88", "\xD0\x98\xCC\x86", "漢\xE2\x83\x9D", "\xE2\x83\x9D", "#\xEF\xB8\x8F",
};
// clang-format on

std::string RandomSource(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> piece(0, Pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::string source;
    for (int i = length(random); i > 0; --i) {
        source += Pieces[piece(random)];
    }
    return source;
}

std::vector<TextMeasure> EveryMeasure() {
    std::vector<TextMeasure> measures;
    for (const Count count : {Count::Characters, Count::Columns}) {
        for (const Prefix prefix : {Prefix::None, Prefix::Indent, Prefix::Auto}) {
            for (const bool wide : {false, true}) {
                for (const bool cjk : {false, true}) {
                    measures.push_back({count, wide ? 3 : 8, wide, cjk, prefix});
                }
            }
        }
    }
    return measures;
}

// The streaming path agrees with the model on every measure, with and without a finder of
// breaks, whatever the blocks; with the default measure the model is the one of the fast path.
TEST(MeasuredWrapDifferential, AgreesWithTheModelOnRandomSources) {
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> width(-1, 16);
    std::uniform_int_distribution<std::size_t> block(1, 9);
    for (int round = 0; round < 1500; ++round) {
        const std::string source = RandomSource(random);
        const int w = width(random);
        const std::size_t b = round % 3 == 0 ? std::size_t{1} << 16 : block(random);
        for (const TextMeasure& measure : EveryMeasure()) {
            for (const bool withBreaks : {false, true}) {
                // The Han finder stands in for the CJK one, which the model has of its own.
                BreakBeforeHan han;
                const auto cjk = BreakOpportunitiesFor(measure);
                const Wrapped actual =
                    WrapMeasuredInMemory(source, w, measure, b, withBreaks ? &han : cjk.get(),
                                         round % 2 ? LineEnding::Lf : LineEnding::CrLf);
                const auto expected = ReferenceMeasuredWrap(
                    source, w, measure, round % 2 ? LineEnding::Lf : LineEnding::CrLf,
                    withBreaks ? testing::ReferenceBreaks(HanBreaks) : testing::ReferenceBreaks());
                ASSERT_EQ(actual.output, expected.output)
                    << "width " << w << ", block " << b << ", columns "
                    << (measure.count == Count::Columns) << ", prefix "
                    << static_cast<int>(measure.prefix) << ", wide " << measure.ambiguousWide
                    << ", cjk " << measure.cjkBreaks << ", breaks " << withBreaks << ", source "
                    << ::testing::PrintToString(source);
                ASSERT_EQ(actual.overlongLines, expected.overlongLines)
                    << "width " << w << ", source " << ::testing::PrintToString(source);
                if (measure.prefix == Prefix::None && round % 2 == 0) {
                    BreakBeforeHan again;
                    const auto cjkAgain = BreakOpportunitiesFor(measure);
                    const Wrapped stretched = WrapInStretchesInMemory(
                        source, w, measure, b, 1 + b % 13, withBreaks ? &again : cjkAgain.get());
                    const auto crLf =
                        ReferenceMeasuredWrap(source, w, measure, LineEnding::CrLf,
                                              withBreaks ? testing::ReferenceBreaks(HanBreaks)
                                                         : testing::ReferenceBreaks());
                    ASSERT_EQ(stretched.output, crLf.output)
                        << "in stretches, width " << w << ", block " << b << ", source "
                        << ::testing::PrintToString(source);
                    ASSERT_EQ(stretched.overlongLines, crLf.overlongLines);
                }
            }
        }
        const auto fast = testing::ReferenceWrap(source, w);
        const auto model = ReferenceMeasuredWrap(source, w, TextMeasure{});
        ASSERT_EQ(model.output, fast.output) << ::testing::PrintToString(source);
        ASSERT_EQ(model.overlongLines, fast.overlongLines);
    }
}

// The measured text in chunks, read in blocks of 64 bytes and reads of at most `maxRead`.
Wrapped WrapInChunksInMemory(std::string_view source, int width, const TextMeasure& measure,
                             LineEnding ending, const LineChunking& chunking, std::size_t maxRead) {
    MemorySource input(source, maxRead);
    MemorySink output;
    TextReader reader(input, 64);
    TextWriter writer(output, 64, ending);
    const WrapResult result =
        WrapMeasuredTextInChunks(reader, writer, static_cast<LineWidth>(width), measure, chunking);
    writer.flush();
    return {output.bytes(), result.overlongLines};
}

// Wrapped in chunks of whole lines on threads of their own, the bytes and the count of overlong
// lines are those of the calling thread alone, on every measure: chunks smaller than most lines
// (which then stream) and larger than some, CR LF across a chunk's edge, a byte-order mark at
// the start, a last line without its end, reads of a few bytes, one to three workers.
TEST(LineChunks, GiveTheBytesOfTheCallingThreadAlone) {
    // A byte-order mark is one at the start of the text alone: inside, a character like another,
    // also at the start of a chunk (of 17 bytes, which the lines here fill).
    std::string marked;
    std::string expected =
        "\xEF\xBB\xBF"
        "cd ef\nghijklm\n";
    for (int i = 0; i < 3; ++i) {
        marked +=
            "\xEF\xBB\xBF"
            "cd ef\nghijklm\n";
        expected += i > 0 ? "\xEF\xBB\xBF"
                            "cd\nef\nghijklm\n"
                          : "";
    }
    const TextMeasure indent{.prefix = Prefix::Indent};
    EXPECT_EQ(WrapInChunksInMemory(marked, 5, indent, LineEnding::Lf, {17, 2},
                                   static_cast<std::size_t>(-1))
                  .output,
              expected);
    // Lines of printable ASCII alone still carry their prefix, chunk after chunk.
    std::string indented;
    for (int i = 0; i < 8; ++i) {
        indented += "    indented text that is too long\n";
    }
    const Wrapped carried = WrapInChunksInMemory(indented, 20, indent, LineEnding::Lf, {40, 2},
                                                 static_cast<std::size_t>(-1));
    EXPECT_EQ(carried.output, ReferenceMeasuredWrap(indented, 20, indent, LineEnding::Lf).output);
    EXPECT_NE(carried.output.find("\n    that is too long\n"), std::string::npos);
    std::mt19937 random(2027);
    const std::vector<TextMeasure> measures = EveryMeasure();
    for (int round = 0; round < 600; ++round) {
        std::string source = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
        for (int line = static_cast<int>(random() % 6); line >= 0; --line) {
            source += RandomSource(random) + (random() % 2 ? "\r\n" : "\n");
        }
        source += RandomSource(random);
        const int w = static_cast<int>(random() % 18);
        const TextMeasure& measure = measures[static_cast<std::size_t>(round) % measures.size()];
        const LineEnding ending = round % 2 ? LineEnding::Lf : LineEnding::CrLf;
        // Short reads, as a pipe gives them: what is wrapped goes out before each next read.
        const std::size_t maxRead = round % 3 == 0 ? 24 : static_cast<std::size_t>(-1);
        const LineChunking chunks{round % 3 == 0 ? 4 + random() % 9 : 4 + random() % 60,
                                  1 + static_cast<unsigned>(random() % 3)};
        const Wrapped alone = WrapInChunksInMemory(source, w, measure, ending,
                                                   LineChunking{chunks.chunkBytes, 0}, maxRead);
        const Wrapped chunked = WrapInChunksInMemory(source, w, measure, ending, chunks, maxRead);
        ASSERT_EQ(chunked.output, alone.output)
            << "round " << round << ", width " << w << ", chunks of " << chunks.chunkBytes
            << ", workers " << chunks.workers << ", source " << ::testing::PrintToString(source);
        ASSERT_EQ(chunked.overlongLines, alone.overlongLines) << "round " << round;
    }
}

// A source that gives its first `first` bytes at once, then ten at a time or a line at a time,
// as a pipe gives what comes; at each read after the first it records what the destination has
// by then.
class TricklingSource final : public ByteSource {
public:
    TricklingSource(std::string_view bytes, std::size_t first, bool byLines, const MemorySink& seen)
        : bytes_(bytes), first_(first), byLines_(byLines), seen_(seen) {}

    std::size_t read(char* buffer, std::size_t size) override {
        if (given_ > 0) {
            seenAtReads.push_back({given_, seen_.bytes()});
        }
        const std::size_t line = bytes_.find('\n', given_) + 1 - given_;
        const std::size_t later = byLines_ ? line : 10;
        const std::size_t count =
            std::min({size, bytes_.size() - given_, given_ == 0 ? first_ : later});
        std::memcpy(buffer, bytes_.data() + given_, count);
        given_ += count;
        return count;
    }

    // How many bytes had been given, and what the destination had, at each read.
    std::vector<std::pair<std::size_t, std::string>> seenAtReads;

private:
    std::string_view bytes_;
    std::size_t first_;
    bool byLines_;
    const MemorySink& seen_;
    std::size_t given_ = 0;
};

// In chunks too, a source that may wait at its next read gets the lines it has given wrapped and
// written before that read: each line as it comes, not when the chunks after it are cut.
TEST(LineChunks, WriteTheLinesGivenBeforeAReadThatMayWait) {
    std::string source;
    for (int i = 0; i < 100; ++i) {
        source += "\u4E2D\u6587 words " + std::to_string(i) + " \u6587\u5B57\u4E2D\u6587\n";
    }
    const TextMeasure columns{.count = Count::Columns};
    for (const bool byLines : {false, true}) {
        MemorySink output;
        TricklingSource trickling(source, 1500, byLines, output);
        TextReader reader(trickling, 1024);
        TextWriter writer(output, 1, LineEnding::Lf);  // every write but the last reaches the sink
        WrapMeasuredTextInChunks(reader, writer, 12, columns, {64, 2});
        writer.flush();
        EXPECT_EQ(output.bytes(),
                  ReferenceMeasuredWrap(source, 12, columns, LineEnding::Lf).output);
        ASSERT_GT(trickling.seenAtReads.size(), 10u);
        for (const auto& [given, seen] : trickling.seenAtReads) {
            const std::string lines = source.substr(0, source.rfind('\n', given - 1) + 1);
            std::string expected = ReferenceMeasuredWrap(lines, 12, columns, LineEnding::Lf).output;
            expected.pop_back();  // the writer's block of one byte holds the last line end
            EXPECT_EQ(seen.substr(0, expected.size()), expected)
                << "after " << given << " bytes, by lines " << byLines;
        }
    }
}

// Counting characters with a measure that the fast path does not take gives its bytes when
// nothing else differs: the slow path's rule is the fast path's.
TEST(MeasuredWrapDifferential, CountsCharactersAsTheFastPath) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const std::string source = RandomSource(random);
        const int w = static_cast<int>(random() % 14);
        const Wrapped slow = WrapMeasuredInMemory(source, w, TextMeasure{}, 3);
        const Wrapped fast = testing::WrapInMemory(source, static_cast<LineWidth>(w));
        ASSERT_EQ(slow.output, fast.output) << ::testing::PrintToString(source);
        ASSERT_EQ(slow.overlongLines, fast.overlongLines);
    }
}

// A cluster longer than the limit, and text held back longer than it, stream through as they
// stand, giving up the break before them: a cluster of a mark after another, and a run of
// zero-width characters. Within the limits the same texts break at their blank.
TEST(MeasuredWrap, HoldsBackNoMoreThanItsLimits) {
    const MeasuredLimits small{.heldBytes = 64, .heldUnits = 16, .clusterBytes = 32};
    std::string marks = "ab c";
    for (int i = 0; i < 1000; ++i) {
        marks += Acute;
    }
    std::string zeroWidth = "ab ";
    for (int i = 0; i < 100; ++i) {
        zeroWidth += "\u200B";
    }
    // In small blocks, and with the whole text buffered at once, which runs of clusters are
    // taken in.
    for (const std::size_t block : {std::size_t{7}, std::size_t{1} << 16}) {
        const Wrapped cluster =
            WrapMeasuredInMemory(marks + " d", 3, Columns, block, nullptr, LineEnding::Lf, small);
        EXPECT_EQ(cluster.output, marks + "\nd\n") << block;
        EXPECT_EQ(cluster.overlongLines, 1u) << block;
        EXPECT_EQ(
            WrapMeasuredInMemory(marks + " d", 3, Columns, block, nullptr, LineEnding::Lf).output,
            "ab\n" + marks.substr(3) + " d\n")
            << block;
        // The cluster alone too long, however much may be held, with text after it.
        const MeasuredLimits shortClusters{.clusterBytes = 32};
        EXPECT_EQ(WrapMeasuredInMemory(marks + " d e f g", 3, Columns, block, nullptr,
                                       LineEnding::Lf, shortClusters)
                      .output,
                  marks + "\nd e\nf g\n")
            << block;
        const Wrapped held = WrapMeasuredInMemory(zeroWidth + "cd", 3, Columns, block, nullptr,
                                                  LineEnding::Lf, small);
        EXPECT_EQ(held.output, zeroWidth + "cd\n") << block;
        EXPECT_EQ(held.overlongLines, 1u) << block;
        EXPECT_EQ(WrapMeasuredInMemory(zeroWidth + "cd", 3, Columns, block, nullptr, LineEnding::Lf)
                      .output,
                  "ab\n" + zeroWidth.substr(3) + "cd\n")
            << block;
    }
}

}  // namespace
}  // namespace foldwright
