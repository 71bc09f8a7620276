/*
 * Checks the wording of message lines and that each reaches its stream in a single write. The
 * first tests call MessageLine and WriteWhole directly; the later ones run RunProgram with
 * std::cerr redirected into a recorder, so they cover the path from the arguments to standard
 * error.
 */
#include "cli/MessageLine.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Program.h"
#include "tests/cli/RecordedWrites.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright::cli {
namespace {

using testing::RecordedWrites;
using Pieces = std::vector<std::string>;

TEST(MessageLine, IsTheTextBetweenThePrefixAndTheEndOfTheLine) {
    EXPECT_EQ(MessageLine("warning: a word too long"),
              "foldwright-cli: warning: a word too long\n");
    // An empty text still gives the whole frame: prefix, colon, space and line end.
    EXPECT_EQ(MessageLine(""), "foldwright-cli: \n");
}

TEST(MessageLine, IsWrittenInOnePiece) {
    RecordedWrites writes;
    WriteWhole(writes.stream(), MessageLine("one line"));
    EXPECT_EQ(writes.pieces(), (Pieces{"foldwright-cli: one line\n"}));
}

// The program's standard error, recorded for as long as it lives.
class RecordedStandardError {
public:
    // rdbuf installs the recording buffer and returns the old one, kept for the destructor.
    // writes_ must be declared before previous_, since this initializer already uses its stream.
    RecordedStandardError() : previous_(std::cerr.rdbuf(writes_.stream().rdbuf())) {}
    // Runs before writes_ is destroyed, so std::cerr never points at a buffer that is gone.
    ~RecordedStandardError() { std::cerr.rdbuf(previous_); }
    // A copy would put the old buffer back a second time, perhaps while the original still
    // records.
    RecordedStandardError(const RecordedStandardError&) = delete;
    RecordedStandardError& operator=(const RecordedStandardError&) = delete;

    const Pieces& pieces() const { return writes_.pieces(); }

private:
    RecordedWrites writes_;
    std::streambuf* previous_;
};

int RunWith(const std::vector<std::string_view>& arguments) {
    return RunProgram(arguments);
}

TEST(ProgramMessages, AWrongUsageAndItsHintGoOutInOnePiece) {
    const RecordedStandardError error;
    EXPECT_EQ(RunWith({"--no-such-option"}), 2);
    // Stops the test here unless there is exactly one piece, because the checks below read
    // pieces()[0].
    ASSERT_EQ(error.pieces().size(), 1u) << ::testing::PrintToString(error.pieces());
    EXPECT_TRUE(error.pieces()[0].starts_with("foldwright-cli: ")) << error.pieces()[0];
    EXPECT_TRUE(
        error.pieces()[0].ends_with("\nTry 'foldwright-cli --help' for more information.\n"))
        << error.pieces()[0];
}

TEST(ProgramMessages, TheWarningOfOverlongWordsGoesOutInOnePiece) {
    const testing::TemporaryFolder folder;
    const std::string source = folder.write("in.txt", "wrapping\n");
    const RecordedStandardError error;
    // "wrapping" has 8 characters against a width of 4, so it counts as one overlong line; the
    // status stays 0 because this is only a warning.
    EXPECT_EQ(RunWith({"-w", "4", "-y", source, folder.file("out.txt")}), 0);
    EXPECT_EQ(error.pieces(),
              (Pieces{"foldwright-cli: warning: 1 line has a word longer than 4 characters; "
                      "the word was written whole on a line of its own.\n"}));
}

}  // namespace
}  // namespace foldwright::cli
