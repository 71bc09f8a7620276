// More than 4 GiB through the conversion on a 32-bit program, where size_t has 32 bits: the
// positions and counts of the core must be wider. The source is generated as it is read and the
// destination checked as it is written, so no such file is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "conversion/RunConversion.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"

namespace foldwright {
namespace {

constexpr FileHandle Source = 1;
constexpr FileHandle Destination = 2;

// A file layer with one source of `lines` copies of `line` and one destination that compares
// what is written with as many copies of `expected`.
class GeneratedFiles final : public FileSystem {
public:
    GeneratedFiles(std::string line, std::string expected, std::uint64_t lines)
        : line_(std::move(line)), expected_(std::move(expected)), size_(lines * line_.size()) {}

    SystemResult openSource(const std::string&, FileHandle& file) override {
        file = Source;
        return {};
    }
    SystemResult openDestination(const std::string&, FileHandle& file) override {
        file = Destination;
        return {};
    }
    // The conversion names files by path only.
    SystemResult openStandardInput(FileHandle&) override { return {SystemResult::Kind::Failed, 6}; }
    SystemResult openStandardOutput(FileHandle&) override {
        return {SystemResult::Kind::Failed, 6};
    }
    SystemResult inspect(FileHandle file, FileFacts& facts) override {
        facts = file == Source ? FileFacts{{1, 1}, true, size_, true}
                               : FileFacts{{1, 2}, true, written_, true};
        return {};
    }
    SystemResult lock(FileHandle, LockKind) override { return {}; }
    SystemResult read(FileHandle, char* buffer, std::size_t size, std::size_t& count) override {
        count = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - read_));
        for (std::size_t done = 0; done < count;) {
            const std::size_t at = static_cast<std::size_t>((read_ + done) % line_.size());
            const std::size_t piece = std::min(count - done, line_.size() - at);
            std::memcpy(buffer + done, line_.data() + at, piece);
            done += piece;
        }
        read_ += count;
        return {};
    }
    SystemResult write(FileHandle, const char* data, std::size_t size,
                       std::size_t& count) override {
        for (std::size_t done = 0; done < size && matches_;) {
            const std::size_t at = static_cast<std::size_t>((written_ + done) % expected_.size());
            const std::size_t piece = std::min(size - done, expected_.size() - at);
            matches_ = std::memcmp(data + done, expected_.data() + at, piece) == 0;
            done += piece;
        }
        written_ += size;
        count = size;
        return {};
    }
    SystemResult empty(FileHandle) override { return {}; }
    SystemResult close(FileHandle) override { return {}; }
    std::string reason(int code) const override { return "error " + std::to_string(code); }

    std::uint64_t size() const { return size_; }
    std::uint64_t read() const { return read_; }
    std::uint64_t written() const { return written_; }
    bool matches() const { return matches_; }

private:
    std::string line_;
    std::string expected_;
    std::uint64_t size_;
    std::uint64_t read_ = 0;
    std::uint64_t written_ = 0;
    bool matches_ = true;
};

TEST(LargeStream, WrapsMoreThanFourGibibytesExactly) {
    // 100 characters, cut once at 70.
    const std::string line =
        "Greetings from afar: the quick brown fox jumps over the lazy dog, and then "
        "over everything further\r\n";
    const testing::ReferenceResult expected = testing::ReferenceWrap(line, 70);
    ASSERT_GT(expected.output.size(), line.size()) << "every line is cut";
    const std::uint64_t lines = (std::uint64_t{1} << 32) / line.size() + 1000;
    GeneratedFiles files(line, expected.output, lines);
    ASSERT_GT(files.size(), std::uint64_t{1} << 32);

    testing::RecordingMessageBoxService messages;
    const ConversionResult result = RunConversion(
        {.source = "generated source", .destination = "checked destination"}, {messages, files});
    EXPECT_EQ(result.outcome, ConversionOutcome::Converted)
        << (messages.shown.empty() ? "" : messages.shown.back().text);
    EXPECT_EQ(files.read(), files.size());
    EXPECT_EQ(files.written(), lines * expected.output.size());
    EXPECT_TRUE(files.matches());
}

}  // namespace
}  // namespace foldwright
