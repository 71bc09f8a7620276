#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "conversion/RunConversion.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceMeasuredWrap.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WritingWays.h"

namespace foldwright {
namespace {

using testing::TemporaryFolder;

constexpr auto Patience = std::chrono::seconds(10);

// Reads from `fd` until `expected` more bytes have come; false when anything else comes, or
// nothing for as long as the test waits.
bool Receive(int fd, const std::string& expected) {
    std::string received;
    while (received.size() < expected.size()) {
        pollfd ready{fd, POLLIN, 0};
        const int timeout = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Patience).count());
        if (::poll(&ready, 1, timeout) != 1) {
            ADD_FAILURE() << "waited in vain after " << ::testing::PrintToString(received);
            return false;
        }
        char bytes[4096];
        const ssize_t count =
            ::read(fd, bytes, std::min(sizeof bytes, expected.size() - received.size()));
        if (count <= 0) {
            ADD_FAILURE() << "the output ended after " << ::testing::PrintToString(received);
            return false;
        }
        received.append(bytes, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(received, expected);
    return received == expected;
}

// A conversion from one named pipe into another on a thread of the test's, which feeds the
// source a line at a time and reads what comes out.
class SlowReader : public ::testing::TestWithParam<WritingThreadChoice> {
protected:
    // How the conversion measures: as the window does here, in columns below.
    virtual TextMeasure measure() const { return {}; }

    void SetUp() override {
        ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo(destination.c_str(), 0600), 0);
        // Open before the conversion opens it for writing, which waits for a reader.
        output = ::open(destination.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(output, 0);
        conversion = std::thread([this] {
            result = RunConversion({.source = source,
                                    .destination = destination,
                                    .width = 20,
                                    .measure = measure()},
                                   {.messageBox = messages, .writingThread = GetParam()})
                         .outcome;
        });
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while ((input = ::open(source.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(input, 0) << "the conversion never opened its source";
    }

    // Ends the source and lets the conversion finish, whatever the test saw.
    void TearDown() override {
        if (input >= 0) {
            ::close(input);
        }
        if (conversion.joinable()) {
            char rest[4096];
            while (::read(output, rest, sizeof rest) != 0) {
                pollfd ready{output, POLLIN, 0};
                ::poll(&ready, 1, 1000);
            }
            conversion.join();
        }
        ::close(output);
    }

    void Send(const std::string& bytes) {
        sent += bytes;
        ASSERT_EQ(::write(input, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    TemporaryFolder folder;
    const std::string source = folder.file("source.fifo");
    const std::string destination = folder.file("destination.fifo");
    testing::RecordingMessageBoxService messages;
    int input = -1;
    int output = -1;
    std::thread conversion;
    ConversionOutcome result = ConversionOutcome::Failed;
    std::string sent;
};

// Each line comes out before the next goes in; a byte-order mark after the first pause is a
// character like any other, and a line that a pause cuts in two is wrapped as one.
TEST_P(SlowReader, GetsEachLineAsItComes) {
    const std::vector<std::string> lines = {
        "the first line to be wrapped at twenty\n",
        "\xEF\xBB\xBF"
        "nineteen characters and more\r\n",
        "a lone CR line\r",
        "\n",
        "short\n",
    };
    std::size_t done = 0;
    for (const std::string& line : lines) {
        Send(line);
        const std::string expected = testing::ReferenceWrap(sent, 20).output;
        // A lone CR waits for the next byte, which may make it a CR LF.
        if (line.back() == '\r') {
            continue;
        }
        ASSERT_TRUE(Receive(output, expected.substr(done))) << "after " << line;
        done = expected.size();
    }
    Send("a last line, cut by the end");
    ::close(input);
    input = -1;
    const std::string expected = testing::ReferenceWrap(sent, 20).output;
    ASSERT_TRUE(Receive(output, expected.substr(done)));
    conversion.join();
    EXPECT_EQ(result, ConversionOutcome::Converted);
}

// A long line that has not ended yet: the pieces already cut from it come out while the source
// waits for the rest. The wrapping may keep the last bytes of a read for a while (a block that it
// classifies whole), not the last hundred; of the rest, every line but the last is settled.
TEST_P(SlowReader, GetsThePiecesOfAnUnfinishedLineBeforeItsRestComes) {
    std::string words;
    for (int i = 0; words.size() < 300; ++i) {
        words += "piece" + std::to_string(i) + " ";
    }
    Send(words);
    const std::string early = testing::ReferenceWrap(sent.substr(0, sent.size() - 100), 20).output;
    const std::size_t settled = early.rfind("\r\n", early.size() - 3) + 2;
    ASSERT_TRUE(Receive(output, early.substr(0, settled)));
    Send("and its end\n");
    ::close(input);
    input = -1;
    ASSERT_TRUE(Receive(output, testing::ReferenceWrap(sent, 20).output.substr(settled)));
    conversion.join();
    EXPECT_EQ(result, ConversionOutcome::Converted);
}

INSTANTIATE_TEST_SUITE_P(Threads, SlowReader, testing::WritingWays(), testing::NameOfWritingWay());

class SlowReaderInColumns : public SlowReader {
protected:
    TextMeasure measure() const override { return {.count = Count::Columns}; }
};

// The slower path that measures every character keeps the pace of its source as well: each
// line as it comes, and the pieces of a line that has not ended while the rest waits.
TEST_P(SlowReaderInColumns, GetsEachLineAndPieceAsItComes) {
    const TextMeasure columns = measure();
    const std::vector<std::string> lines = {
        "\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587 \u6587\u5B57\n",
        "> > a quoted line that is too long\r\n",
        "plain ASCII that fits\n",
    };
    std::size_t done = 0;
    for (const std::string& line : lines) {
        Send(line);
        const std::string expected = testing::ReferenceMeasuredWrap(sent, 20, columns).output;
        ASSERT_TRUE(Receive(output, expected.substr(done))) << "after " << line;
        done = expected.size();
    }
    std::string words;
    for (int i = 0; words.size() < 300; ++i) {
        words += "\u00E9t\u00E9" + std::to_string(i) + " ";
    }
    Send(words);
    const std::string early =
        testing::ReferenceMeasuredWrap(sent.substr(0, sent.size() - 100), 20, columns).output;
    const std::size_t settled = early.rfind("\r\n", early.size() - 3) + 2;
    ASSERT_TRUE(Receive(output, early.substr(done, settled - done)));
    Send("and its end\n");
    ::close(input);
    input = -1;
    ASSERT_TRUE(
        Receive(output, testing::ReferenceMeasuredWrap(sent, 20, columns).output.substr(settled)));
    conversion.join();
    EXPECT_EQ(result, ConversionOutcome::Converted);
}

INSTANTIATE_TEST_SUITE_P(Threads, SlowReaderInColumns, testing::WritingWays(),
                         testing::NameOfWritingWay());

}  // namespace
}  // namespace foldwright
