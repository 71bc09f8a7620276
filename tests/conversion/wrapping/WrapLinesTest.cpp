/*
 * Checks line wrapping from text in to text out. A table of sources, widths and expected lines is
 * run through WrapInMemory and through ReferenceWrap, so the streaming code and the model must
 * both reach the same answer and the same count of overlong lines. The table holds its answers
 * with CR LF, and WithLfEndings derives the LF answers from them. Two further tests take one text
 * each: one mixes the terminators and asks for LF, the other rebuilds a line from its pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ClassifierPaths.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/WrapInMemory.h"
#include "tests/support/WrapWays.h"

namespace foldwright {
namespace {

using testing::ReferenceWrap;
using testing::WrapInMemory;

struct WrapCase {
    const char* name;
    std::string source;
    int width;
    std::string expected;
    // Counts written lines longer than the width, not source lines: "abcdef ghijkl mn" and
    // "opqrstu" at width 3 give 3, since only "mn" fits. A negative width counts as zero, so an
    // empty line is not overlong there either.
    std::uint64_t overlong = 0;
};

// Keeps failure messages short: some sources run to tens of thousands of characters.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapLinesCases : public ::testing::TestWithParam<WrapCase> {};

// The expected lines of a case, which end with CR LF, ended with LF instead: no written line
// holds a CR or an LF of its own.
std::string WithLfEndings(const std::string& expected) {
    std::string lines;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Only a CR with an LF right behind it is left out; the LF is kept on the next turn, so
        // "a\r\nb" becomes "a\nb". At the last index compare looks at the one character left,
        // which cannot equal the pair.
        if (expected.compare(i, 2, "\r\n") != 0) {
            lines += expected[i];
        }
    }
    return lines;
}

// Every case holds for the streaming code with its usual blocks, with blocks of a few bytes, on
// each classifier path with and without the accelerators, with either line ending, and for the
// literal model of the rules.
TEST_P(WrapLinesCases, WritesTheExpectedLines) {
    const WrapCase& c = GetParam();
    const auto width = static_cast<LineWidth>(c.width);
    for (const LineEnding ending : {LineEnding::CrLf, LineEnding::Lf}) {
        const std::string expected =
            ending == LineEnding::CrLf ? c.expected : WithLfEndings(c.expected);
        for (const WrapSettings& way : testing::WrapWays()) {
            // The first size holds any source of the table in one block. Sizes 1 and 3 make CR LF
            // pairs, multi-byte characters and the byte order mark fall across block boundaries,
            // where state has to be carried from one block to the next.
            for (const std::size_t block : {std::size_t{1} << 20, std::size_t{1}, std::size_t{3}}) {
                const auto wrapped =
                    WrapInMemory(c.source, width, block, block == 1 ? 1 : 2, way, ending);
                EXPECT_EQ(wrapped.output, expected)
                    << testing::NameOf(way) << ", " << testing::NameOf(ending) << ", block size "
                    << block;
                EXPECT_EQ(wrapped.overlongLines, c.overlong)
                    << testing::NameOf(way) << ", block size " << block;
            }
        }
        // The model takes neither a block size nor a way, so one run for each line ending is
        // enough.
        const auto model = ReferenceWrap(c.source, c.width, ending);
        EXPECT_EQ(model.output, expected) << "model, " << testing::NameOf(ending);
        EXPECT_EQ(model.overlongLines, c.overlong) << "model";
    }
}

const std::string Fox = "The quick brown fox jumps over the lazy dog";

// A line longer than the width is cut at the last blank among its first width + 1 characters, and
// only that blank is dropped. "ab  cd" at 3 is cut at index 3, giving "ab " and "cd"; six blanks
// at 5 are cut at index 5, leaving an empty rest that is still written. With no blank in that
// range the cut moves to the next one, or the line stays whole, and counts as overlong. Literals
// are split after the byte order mark because a hex escape would swallow a following "a" or "b" as
// more digits.
INSTANTIATE_TEST_SUITE_P(
    RulesOfWrapping, WrapLinesCases,
    ::testing::Values(
        WrapCase{"worked_example", Fox, 10,
                 "The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n"},
        WrapCase{"line_of_exactly_width_is_kept", "abcde", 5, "abcde\r\n"},
        WrapCase{"short_line_keeps_all_its_blanks", "  a  b  ", 70, "  a  b  \r\n"},
        WrapCase{"trailing_blank_at_width_plus_one", "abcde ", 5, "abcde\r\n\r\n"},
        WrapCase{"only_the_blank_at_the_cut_is_dropped", "ab  cd", 3, "ab \r\ncd\r\n"},
        WrapCase{"rest_starting_with_blank_gives_empty_line", "abcd  efgh", 4,
                 "abcd\r\n\r\nefgh\r\n"},
        WrapCase{"word_of_exactly_width_fills_a_line", "abcd efgh ijkl", 4,
                 "abcd\r\nefgh\r\nijkl\r\n"},
        WrapCase{"empty_line_stays_empty", "\r\n", 5, "\r\n"},
        WrapCase{"six_blanks_at_width_five", "      ", 5, "     \r\n\r\n"},
        WrapCase{"seven_blanks_at_width_five", "       ", 5, "     \r\n \r\n"},
        WrapCase{"tab_is_one_character_and_never_a_break", "ab\tcd ef", 5, "ab\tcd\r\nef\r\n"},
        WrapCase{"tab_where_a_blank_is_needed_is_not_cut", "abc\tdefgh", 5, "abc\tdefgh\r\n", 1},
        WrapCase{"width_zero_empty_line", "\n", 0, "\r\n"},
        WrapCase{"width_zero_blanks_give_one_more_empty_line", "   ", 0, "\r\n\r\n\r\n\r\n"},
        WrapCase{"width_zero_cuts_at_every_blank", "ab cd", 0, "ab\r\ncd\r\n", 2},
        WrapCase{"negative_width_behaves_as_zero", "ab cd", -9, "ab\r\ncd\r\n", 2},
        WrapCase{"negative_width_empty_line", "\r\n", -9, "\r\n"},
        WrapCase{"negative_width_blanks", "  ", -1, "\r\n\r\n\r\n"},
        WrapCase{"empty_source_gives_nothing", "", 70, ""},
        WrapCase{"empty_source_at_negative_width", "", -9, ""},
        WrapCase{"last_line_without_terminator", "a\r\nb", 70, "a\r\nb\r\n"},
        WrapCase{"terminators_all_become_cr_lf", "a\rb\nc\r\nd", 70, "a\r\nb\r\nc\r\nd\r\n"},
        WrapCase{"two_terminators_enclose_an_empty_line", "a\r\n\r\nb\n\nc\r\rd", 70,
                 "a\r\n\r\nb\r\n\r\nc\r\n\r\nd\r\n"},
        WrapCase{"lf_cr_is_two_terminators", "a\n\rb", 70, "a\r\n\r\nb\r\n"},
        WrapCase{"lines_that_fit_then_a_lone_cr_at_the_end", "abc\r\nde\r", 70, "abc\r\nde\r\n"},
        WrapCase{"final_terminator_adds_no_line", "a\n", 70, "a\r\n"},
        WrapCase{"long_word_is_written_whole", "abcdefghij klm", 4, "abcdefghij\r\nklm\r\n", 1},
        WrapCase{"long_word_after_a_cut", "ab abcdefgh cd", 4, "ab\r\nabcdefgh\r\ncd\r\n", 1},
        WrapCase{"long_word_at_the_end_of_a_line", "ab abcdefgh", 4, "ab\r\nabcdefgh\r\n", 1},
        WrapCase{"each_long_word_counts", "abcdef ghijkl mn\nopqrstu", 3,
                 "abcdef\r\nghijkl\r\nmn\r\nopqrstu\r\n", 3},
        WrapCase{"control_characters_are_ordinary", std::string("a\0b\x1A d", 6), 4,
                 std::string("a\0b\x1A\r\nd\r\n", 9)},
        WrapCase{"two_byte_characters_count_once", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9", 5,
                 "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\r\n"},
        WrapCase{"two_byte_characters_cut_by_position", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9", 4,
                 "\xC3\xA9\xC3\xA9\xC3\xA9\r\n\xC3\xA9\r\n"},
        WrapCase{"three_and_four_byte_characters", "\xE4\xB8\xAD\xF0\x9F\x98\x80 ab cd", 5,
                 "\xE4\xB8\xAD\xF0\x9F\x98\x80 ab\r\ncd\r\n"},
        WrapCase{"stray_bytes_count_one_each", "\x80\xC3\xA9\x80 \xC3", 5,
                 "\x80\xC3\xA9\x80 \xC3\r\n"},
        WrapCase{"truncated_sequence_is_separate_bytes", "\xE4\xB8 abc", 4, "\xE4\xB8\r\nabc\r\n"},
        WrapCase{"overlong_form_counts_per_byte", "\xC0\xAF\xC0\xAF x", 4,
                 "\xC0\xAF\xC0\xAF\r\nx\r\n"},
        WrapCase{"surrogate_counts_per_byte", "\xED\xA0\x80 x", 3, "\xED\xA0\x80\r\nx\r\n"},
        WrapCase{"past_unicode_counts_per_byte", "\xF4\x90\x80\x80 x", 4,
                 "\xF4\x90\x80\x80\r\nx\r\n"},
        WrapCase{"byte_order_mark_is_copied_and_not_counted",
                 "\xEF\xBB\xBF"
                 "abc de",
                 3,
                 "\xEF\xBB\xBF"
                 "abc\r\nde\r\n"},
        WrapCase{"byte_order_mark_alone", "\xEF\xBB\xBF", 3, "\xEF\xBB\xBF"},
        WrapCase{"byte_order_mark_later_is_text",
                 "a\n\xEF\xBB\xBF"
                 "b",
                 1,
                 "a\r\n\xEF\xBB\xBF"
                 "b\r\n",
                 1},
        WrapCase{"widest_width", std::string(40000, 'a') + " b", 32767,
                 std::string(40000, 'a') + "\r\nb\r\n", 1},
        WrapCase{"widest_width_cuts_at_its_last_position",
                 std::string(32767, 'a') + " " + std::string(5, 'b'), 32767,
                 std::string(32767, 'a') + "\r\nbbbbb\r\n"}),
    testing::NamedCase());

// With LF chosen, lines that fit and already end with LF pass through as they stand, and every
// other terminator becomes LF.
TEST(WrapLines, WritesTheChosenLineEnding) {
    // Holds LF, CR LF and CR, two empty lines in a row that end differently, and a last line with
    // no terminator, which still gets an LF in the output.
    const std::string source = "one\ntwo\r\nthree\rfour\n\n\r\nfive six";
    const std::size_t block = TextReader::DefaultBlockSize;
    // Converts to the largest std::size_t, in the place where the table test passes 1 or 2.
    const auto whole = static_cast<std::size_t>(-1);
    for (const WrapSettings& way : testing::WrapWays()) {
        EXPECT_EQ(WrapInMemory(source, 70, block, whole, way, LineEnding::Lf).output,
                  "one\ntwo\nthree\nfour\n\n\nfive six\n")
            << testing::NameOf(way);
        // "three" has five characters and no blank, so it stays whole at width 4, while "five six"
        // is cut at index 4.
        EXPECT_EQ(WrapInMemory(source, 4, block, whole, way, LineEnding::Lf).output,
                  "one\ntwo\nthree\nfour\n\n\nfive\nsix\n")
            << testing::NameOf(way);
    }
}

// A width of W never leaves a line longer than W unless it holds no blank, and the pieces of a
// line joined by single blanks give the line back.
TEST(WrapLines, PiecesJoinBackIntoTheLine) {
    // Plain ASCII, so the byte count of a piece is also its character count. Blanks at both ends
    // and in runs make pieces that are empty or begin or end with a blank.
    const std::string line = "  lorem ipsum  dolor sit amet,   consectetur adipiscing elit  ";
    for (int width = 0; width <= 20; ++width) {
        const auto wrapped = WrapInMemory(line, static_cast<LineWidth>(width));
        std::string joined;
        std::size_t start = 0;
        // Every written line ends with CR LF, so the search also finds the last piece, and an
        // empty piece when two pairs stand together.
        for (std::size_t end; (end = wrapped.output.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            const std::string piece = wrapped.output.substr(start, end - start);
            EXPECT_TRUE(piece.size() <= static_cast<std::size_t>(width) ||
                        piece.find(' ') == std::string::npos)
                << "width " << width << ": " << piece;
            // The first piece is known by its position, not by joined being empty, because it can
            // be empty itself. At width 0 the two leading blanks give two empty pieces before
            // "lorem", and joining them with single blanks restores both.
            joined += (start == 0 ? "" : " ") + piece;
        }
        EXPECT_EQ(joined, line) << "width " << width;
    }
}

}  // namespace
}  // namespace foldwright
