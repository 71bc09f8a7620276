/*
 * Checks how messages are shown and questions answered on plain streams in place of a terminal. A
 * report is written and returns OkAnswer without reading. A question goes through three steps: a
 * yes given beforehand answers it silently, input that is not interactive answers No with a
 * written reason, and otherwise a prompt is written and one line is read. The tests look at the
 * returned answer, the text written and how far the input was read; the last group also looks at
 * how the text was split into writes.
 */
#include "cli/TerminalMessageBoxService.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/RecordedWrites.h"
#include "tests/support/NamedCase.h"

namespace foldwright::cli {
namespace {

// Holds the bare text. The service itself adds the program's name before it and the prompt or the
// reason after it.
const std::string Question =
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?";

// Ties a service to its two streams. Members are built in the order they are declared, so service
// has to stay last: it is given out and in, which must exist before it and outlive it.
struct Terminal {
    // By default the input is empty, is not a terminal, and no answer was given beforehand.
    explicit Terminal(std::string input = "", bool interactive = false, bool answerYes = false)
        : in(std::move(input)), service(out, in, interactive, answerYes) {}

    std::ostringstream out;
    std::istringstream in;
    TerminalMessageBoxService service;
};

// The name stands once, before the first line, and one line end is added at the end. Line breaks
// inside the text stay as they are.
TEST(TerminalMessageBoxService, WritesAReportWholeOnItsOwnLine) {
    Terminal terminal;
    EXPECT_EQ(terminal.service.ShowMessage("Conversion complete.\n\n2 lines have...", ReportStyle),
              OkAnswer);
    EXPECT_EQ(terminal.out.str(), "foldwright-cli: Conversion complete.\n\n2 lines have...\n");
}

// A report never waits for the user, also on a terminal.
TEST(TerminalMessageBoxService, ReadsNothingForAReport) {
    Terminal terminal("y\n", true);
    terminal.service.ShowMessage("Conversion complete.", ReportStyle);
    // A position of 0 shows that nothing was read. A failed read would show as well, since tellg
    // then gives -1.
    EXPECT_EQ(terminal.in.tellg(), 0);
}

// The user answered beforehand: the question is neither read nor shown.
TEST(TerminalMessageBoxService, AnswersYesForTheUserWhenToldToSilently) {
    // The waiting "n" is the opposite of the expected answer, so a service that read it would be
    // found out.
    Terminal terminal("n\n", true, true);
    EXPECT_EQ(terminal.service.ShowMessage(Question, QuestionStyle), YesAnswer);
    EXPECT_EQ(terminal.in.tellg(), 0);
    EXPECT_EQ(terminal.out.str(), "");
}

// With no one to ask, the safe answer is No: nothing is written.
TEST(TerminalMessageBoxService, AnswersNoWhenInputIsNotATerminal) {
    // Here a "y" waits, which would give YesAnswer if it were read.
    Terminal terminal("y\n", false, false);
    EXPECT_EQ(terminal.service.ShowMessage(Question, QuestionStyle), NoAnswer);
    EXPECT_EQ(terminal.in.tellg(), 0);
    const std::string shown = terminal.out.str();
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins so. The reason that follows is compared in full among the written pieces below.
    EXPECT_EQ(shown.rfind("foldwright-cli: " + Question, 0), 0u) << shown;
    EXPECT_EQ(shown.back(), '\n');
}

struct AnswerCase {
    const char* input;
    int expected;
};

// These cases have no name, so the typed input, in quotes, tells them apart.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class TypedAnswers : public ::testing::TestWithParam<AnswerCase> {};

// The output is the same for every answer. No line end follows the prompt, since a user who
// presses Enter ends the line on the screen.
TEST_P(TypedAnswers, AreYesOnlyForYOrYes) {
    Terminal terminal(GetParam().input, true, false);
    EXPECT_EQ(terminal.service.ShowMessage(Question, QuestionStyle), GetParam().expected);
    EXPECT_EQ(terminal.out.str(), "foldwright-cli: " + Question + " [y/N] ");
}

// Nothing at all can be read here, so no Enter ended the line and the service does it. In the case
// "y" without a line end, something was read and no line end is added.
TEST(TerminalMessageBoxService, EndsTheQuestionLineWhenInputEnds) {
    Terminal terminal("", true, false);
    EXPECT_EQ(terminal.service.ShowMessage(Question, QuestionStyle), NoAnswer);
    EXPECT_EQ(terminal.out.str(), "foldwright-cli: " + Question + " [y/N] \n");
}

// Each line, and the prompt that the answer follows, is written in one piece: a program that
// shares standard error cannot cut into it.
struct PiecesCase {
    const char* name;
    std::string text;
    // ReportStyle or QuestionStyle, passed on to ShowMessage as it is.
    int style;
    bool interactive;
    std::string input;
    // The expected writes in order, one string for each.
    std::vector<std::string> pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.name;
}

class WrittenPieces : public ::testing::TestWithParam<PiecesCase> {};

// The answer that ShowMessage returns is not looked at, as the tests above cover it. No case
// answers yes beforehand, since that writes nothing.
TEST_P(WrittenPieces, AreWholeLinesOrTheWholePrompt) {
    const PiecesCase& c = GetParam();
    testing::RecordedWrites writes;
    std::istringstream in(c.input);
    TerminalMessageBoxService service(writes.stream(), in, c.interactive, false);
    service.ShowMessage(c.text, c.style);
    EXPECT_EQ(writes.pieces(), c.pieces);
}

// The reason for a No goes out together with its question. At the end of input the line end is a
// second piece, because the prompt has to be out before the service can learn that no answer
// comes.
INSTANTIATE_TEST_SUITE_P(
    Messages, WrittenPieces,
    ::testing::Values(PiecesCase{"report",
                                 "Conversion complete.\n\n2 lines have...",
                                 ReportStyle,
                                 false,
                                 "",
                                 {"foldwright-cli: Conversion complete.\n\n2 lines have...\n"}},
                      PiecesCase{"question_nobody_can_answer",
                                 Question,
                                 QuestionStyle,
                                 false,
                                 "",
                                 {"foldwright-cli: " + Question +
                                  " no (standard input is not a terminal; --yes answers yes)\n"}},
                      PiecesCase{"question_answered",
                                 Question,
                                 QuestionStyle,
                                 true,
                                 "y\n",
                                 {"foldwright-cli: " + Question + " [y/N] "}},
                      PiecesCase{"question_at_the_end_of_input",
                                 Question,
                                 QuestionStyle,
                                 true,
                                 "",
                                 {"foldwright-cli: " + Question + " [y/N] ", "\n"}}),
    testing::NamedCase());

// The whole line must be the answer: a space before it or a word after it makes it No, and an
// empty first line is No although "y" follows. One CR before the line end is dropped, so "y\r\n"
// is Yes, but "y\r\r\n" still has a CR after the y and is No.
INSTANTIATE_TEST_SUITE_P(
    OnATerminal, TypedAnswers,
    ::testing::Values(AnswerCase{"y\n", YesAnswer}, AnswerCase{"Y\n", YesAnswer},
                      AnswerCase{"yes\n", YesAnswer}, AnswerCase{"Yes\n", YesAnswer},
                      AnswerCase{"y", YesAnswer}, AnswerCase{"n\n", NoAnswer},
                      AnswerCase{"no\n", NoAnswer}, AnswerCase{"\n", NoAnswer},
                      AnswerCase{"yes please\n", NoAnswer}, AnswerCase{" y\n", NoAnswer},
                      AnswerCase{"ok\n", NoAnswer}, AnswerCase{"\ny\n", NoAnswer},
                      // A console read in binary mode ends lines in CR LF.
                      AnswerCase{"y\r\n", YesAnswer}, AnswerCase{"Yes\r\n", YesAnswer},
                      AnswerCase{"n\r\n", NoAnswer}, AnswerCase{"y\r\r\n", NoAnswer}));

}  // namespace
}  // namespace foldwright::cli
