#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "conversion/RunConversion.h"
#include "conversion/files/posix/PosixFileSystem.h"
#include "conversion/output/OutputResources.h"
#include "conversion/output/WritingThread.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::TemporaryFolder;

// What the file layer does wrong, on the destination's writes and closes and on the source's
// reads.
struct Faults {
    std::optional<std::size_t> writeFailsAfter{};  // bytes written before the device is full
    int writeError = ENOSPC;
    std::size_t longestWrite = static_cast<std::size_t>(-1);  // short writes
    bool writeReturnsZero = false;
    bool writesInterrupted = false;  // every other write fails with EINTR
    std::optional<std::size_t> readFailsAfter{};
    // Bytes read before an allocation fails: memory runs out while the destination is written.
    std::optional<std::size_t> memoryRunsOutAfter{};
    std::size_t longestRead = static_cast<std::size_t>(-1);  // short reads
    bool readsInterrupted = false;                           // every other read fails with EINTR
    int destinationCloseError = 0;
    int sourceCloseError = 0;
    int truncateError = 0;
    int truncateInterruptions = 0;  // truncations that fail with EINTR before one is made
    int flushError = 0;             // of the new copy, before it takes the destination's place
};

enum class Role { Source, Destination };

struct Event {
    enum Kind { Open, Close } kind;
    Role role;
    FileHandle file;
};

// The real file layer, with faults where the test wants them, recording every file opened and
// closed. The destination's faults strike the destination where it is written in place and its
// new copy otherwise.
class FaultyFileSystem final : public PosixFileSystem {
public:
    FaultyFileSystem(Faults faults, posix::CopyNaming naming)
        : PosixFileSystem(naming), faults_(faults) {}

    // The real open comes first, so its own errors reach the conversion unchanged. Opened then
    // notes the handle by which read, write and close recognise the source.
    SystemResult openSource(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openSource(path, file);
        return Opened(result, Role::Source, file);
    }

    SystemResult openDestination(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openDestination(path, file);
        return Opened(result, Role::Destination, file);
    }

    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openExistingDestination(path, file);
        return file == NoFileHandle ? result : Opened(result, Role::Destination, file);
    }

    SystemResult createNewCopy(FileHandle destination, NewCopy& copy) override {
        const SystemResult result = PosixFileSystem::createNewCopy(destination, copy);
        return Opened(result, Role::Destination, copy.file);
    }

    SystemResult flush(FileHandle file) override {
        return faults_.flushError != 0 ? Failure(faults_.flushError) : PosixFileSystem::flush(file);
    }

    SystemResult read(FileHandle file, char* buffer, std::size_t size,
                      std::size_t& count) override {
        if (file != source_) {
            return PosixFileSystem::read(file, buffer, size, count);
        }
        if (faults_.readsInterrupted && Toggle(interruptRead_)) {
            return Interrupted();
        }
        size = std::min(size, faults_.longestRead);
        if (faults_.memoryRunsOutAfter && read_ >= *faults_.memoryRunsOutAfter) {
            throw std::bad_alloc();
        }
        if (faults_.readFailsAfter) {
            if (read_ >= *faults_.readFailsAfter) {
                return Failure(EIO);
            }
            size = std::min(size, *faults_.readFailsAfter - read_);
        }
        const SystemResult result = PosixFileSystem::read(file, buffer, size, count);
        read_ += result.ok() ? count : 0;
        return result;
    }

    SystemResult write(FileHandle file, const char* data, std::size_t size,
                       std::size_t& count) override {
        if (file != destination_) {
            return PosixFileSystem::write(file, data, size, count);
        }

        if (faults_.writesInterrupted && Toggle(interruptWrite_)) {
            return Interrupted();
        }
        // Success with a count of zero is neither an error nor progress: a caller that simply
        // tried again would never come to an end.
        if (faults_.writeReturnsZero) {
            count = 0;
            return {};
        }
        size = std::min(size, faults_.longestWrite);
        if (faults_.writeFailsAfter) {
            if (written_ >= *faults_.writeFailsAfter) {
                return Failure(faults_.writeError);
            }
            // The last write before the limit is shortened rather than refused, so exactly that
            // many bytes reach the file. With a limit of 777 and writes of at most 5, 155 full
            // writes bring 775 bytes and the next is cut to 2.
            size = std::min(size, *faults_.writeFailsAfter - written_);
        }
        const SystemResult result = PosixFileSystem::write(file, data, size, count);
        written_ += result.ok() ? count : 0;
        // The injected failures have returned above, so this sees failures of the real call alone,
        // and it keeps the first of them.
        if (!result.ok() && !readBeforeFailedWrite) {
            readBeforeFailedWrite = read_;
        }
        return result;
    }

    SystemResult empty(FileHandle file) override {
        // A truncateError repeats on every call and takes precedence, while the interruptions run
        // out after the number asked for.
        if (file == destination_ && faults_.truncateError != 0) {
            return Failure(faults_.truncateError);
        }
        if (file == destination_ && truncationsInterrupted_ < faults_.truncateInterruptions) {
            ++truncationsInterrupted_;
            return Interrupted();
        }
        return PosixFileSystem::empty(file);
    }

    // As on Linux, the file is released even when closing reports an error.
    SystemResult close(FileHandle file) override {
        const Role role = file == source_ ? Role::Source : Role::Destination;
        events.push_back({Event::Close, role, file});
        // The real close runs whichever error is injected, so an injected error leaves no
        // descriptor behind in the test process.
        const SystemResult result = PosixFileSystem::close(file);
        const int error =
            role == Role::Source ? faults_.sourceCloseError : faults_.destinationCloseError;
        return error != 0 ? Failure(error) : result;
    }

    std::vector<Event> events;
    // Source bytes read when the first real write failed.
    std::optional<std::size_t> readBeforeFailedWrite;

private:
    // A handle is remembered and recorded only after a successful open. A failed open leaves no
    // event, so no close is expected to match it.
    SystemResult Opened(SystemResult result, Role role, FileHandle file) {
        if (result.ok()) {
            (role == Role::Source ? source_ : destination_) = file;
            events.push_back({Event::Open, role, file});
        }
        return result;
    }
    static SystemResult Failure(int error) { return {SystemResult::Kind::Failed, error}; }
    static SystemResult Interrupted() { return {SystemResult::Kind::Interrupted, EINTR}; }
    // Returns the new value, so a flag that starts as false answers true first and alternates from
    // then on.
    static bool Toggle(bool& flag) {
        flag = !flag;
        return flag;
    }

    Faults faults_;
    FileHandle source_ = NoFileHandle;
    FileHandle destination_ = NoFileHandle;
    std::atomic<std::size_t> read_ = 0;  // the writes may come from a thread of their own
    std::size_t written_ = 0;
    bool interruptRead_ = false;
    bool interruptWrite_ = false;
    int truncationsInterrupted_ = 0;
};

// Several hundred blocks of 64 bytes: lines that fit, lines to wrap, every terminator.
std::string SourceText() {
    const std::string paragraph =
        "A paragraph long enough to be wrapped several times at a width of thirty characters, "
        "with words of every length and a few   repeated blanks.";
    std::string text;
    // Each round adds a paragraph of 140 characters and a short line. Every third paragraph ends
    // in CR LF and the others in LF, while the short line ends in CR LF, which makes 9200 bytes in
    // all. A read limit of 1500 or 2000 therefore strikes with most of the source still to come.
    for (int i = 0; i < 60; ++i) {
        text += paragraph + (i % 3 == 0 ? "\r\n" : "\n") + "short line\r" + "\n";
    }
    return text;
}

// Blocks this small spread the source over about 144 of them, so that faults come between two
// blocks and, as at byte 2000, inside one.
constexpr std::size_t BlockSize = 64;

// Holds copies, because the file layer and the message recorder they come from are gone when
// Convert returns.
struct Attempt {
    ConversionOutcome outcome;
    std::vector<testing::ShownMessage> shown;
    std::vector<Event> events;
    std::optional<std::size_t> readBeforeFailedWrite;
};

class FaultInjection : public ::testing::Test {
protected:
    Attempt Convert(const Faults& faults, const std::string& destinationPath,
                    WritingThreadChoice writing = WritingThreadChoice::Never,
                    posix::CopyNaming naming = posix::CopyNaming::UnnamedWherePossible,
                    const OutputResources& resources = {}) {
        FaultyFileSystem files(faults, naming);
        RecordingMessageBoxService service;
        const ConversionOutcome outcome =
            RunConversion({.source = source, .destination = destinationPath, .width = 30},
                          {.messageBox = service,
                           .files = files,
                           .blockSize = BlockSize,
                           .writingThread = writing,
                           .outputResources = resources})
                .outcome;
        return {outcome, service.shown, files.events, files.readBeforeFailedWrite};
    }

    // The members are initialised in this order, and the later ones need the earlier: converted is
    // made from text, and source is written from text into folder.
    TemporaryFolder folder;
    const std::string text = SourceText();
    const std::string converted = testing::ReferenceWrap(text, 30).output;
    const std::string source = folder.write("source.txt", text);
    const std::string destination = folder.file("destination.txt");
};

// Every descriptor that was opened is closed exactly once, the destination before the source.
void ExpectEveryFileClosedDestinationFirst(const std::vector<Event>& events) {
    std::vector<Event> open;
    std::vector<Role> closed;
    for (const Event& event : events) {
        if (event.kind == Event::Open) {
            open.push_back(event);
            continue;
        }
        // Looking among the files open at this moment also catches a second close, since the first
        // has removed the entry. It also allows the system to give a freed number to a file opened
        // later.
        const auto found = std::find_if(open.begin(), open.end(),
                                        [&](const Event& o) { return o.file == event.file; });
        ASSERT_NE(found, open.end()) << "closed a file that was not open: " << event.file;
        open.erase(found);
        closed.push_back(event.role);
    }
    EXPECT_TRUE(open.empty()) << open.size() << " files left open";
    const auto destination = std::find(closed.begin(), closed.end(), Role::Destination);
    const auto sourceClose = std::find(closed.begin(), closed.end(), Role::Source);
    // A run that never closed a destination has no order to check. A source that was never closed
    // would pass this comparison, as its position is then the end, but it has already been
    // reported as left open.
    if (destination != closed.end()) {
        EXPECT_LT(destination - closed.begin(), sourceClose - closed.begin())
            << "the source was closed before the destination";
    }
}

// The faults strike the writes wherever they are made: on the converting thread, or on a thread
// of their own.
constexpr WritingThreadChoice WaysOfWriting[] = {WritingThreadChoice::Never,
                                                 WritingThreadChoice::Always};

const char* NameOf(WritingThreadChoice writing) {
    return writing == WritingThreadChoice::Never ? "written on the converting thread"
                                                 : "written on a thread of its own";
}

struct FailureCase {
    const char* name;
    Faults faults;
    // The message's first sentence, given the source and destination paths, each in double
    // quotes.
    std::string (*message)(const std::string& source, const std::string& destination);
    // How much of the converted text a destination written in place holds afterwards; without a
    // number, some start of it.
    std::optional<std::size_t> convertedBytesKept;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string WriteFailed(const std::string& destination, const char* reason) {
    return "Could not write the save file " + Quoted(destination) + ": " + reason + ".";
}

std::string ReadFailed(const std::string& source) {
    return "Could not read the source file " + Quoted(source) + ": Input/output error.";
}

const std::string OlderContent = "older content of the save file\r\n";

// What stands at the destination's path before the conversion, and so how it is written and
// what a failure leaves of it.
struct Start {
    const char* name;
    enum Kind { Missing, Existing, TwoNames } kind;
    posix::CopyNaming naming;
    const char* left;  // the message's last words about the save file
};

constexpr Start Starts[] = {
    {"no save file yet", Start::Missing, posix::CopyNaming::UnnamedWherePossible,
     " was not created."},
    {"no save file yet, its copy named at once", Start::Missing, posix::CopyNaming::NamedAtOnce,
     " was not created."},
    {"an existing save file", Start::Existing, posix::CopyNaming::UnnamedWherePossible,
     " was not changed."},
    {"an existing save file, its copy named at once", Start::Existing,
     posix::CopyNaming::NamedAtOnce, " was not changed."},
    // Replacing it would part the two names: it is written where it stands.
    {"a save file with a second name", Start::TwoNames, posix::CopyNaming::UnnamedWherePossible,
     " is incomplete."},
};

// The names in the folder: a copy left behind would show here.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Destinations : public FaultInjection {
protected:
    void prepare(const Start& start) {
        std::filesystem::remove(destination);
        std::filesystem::remove(secondName);
        if (start.kind != Start::Missing) {
            folder.write("destination.txt", OlderContent);
        }
        if (start.kind == Start::TwoNames) {
            std::filesystem::create_hard_link(destination, secondName);
        }
    }

    // What a failure must leave: a missing destination still missing, an existing one as it
    // was, one written in place a start of the converted text under both its names; nothing
    // beside them.
    void expectLeftAsAllowed(const Start& start, const FailureCase& c) {
        switch (start.kind) {
            case Start::Missing:
                EXPECT_FALSE(std::filesystem::exists(destination));
                EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"source.txt"});
                break;
            case Start::Existing:
                EXPECT_EQ(ReadFile(destination), OlderContent);
                EXPECT_EQ(Names(folder.path()),
                          (std::vector<std::string>{"destination.txt", "source.txt"}));
                break;
            case Start::TwoNames: {
                const std::string kept = ReadFile(destination);
                EXPECT_EQ(kept, converted.substr(0, c.convertedBytesKept.value_or(kept.size())));
                EXPECT_EQ(ReadFile(secondName), kept);
                break;
            }
        }
    }

    const std::string secondName = folder.file("second.txt");
};

class FailingFileLayer : public Destinations, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingFileLayer, GiveTheirMessageNeverCompletionAndLeaveTheSaveFileAsTheySay) {
    const FailureCase& c = GetParam();
    for (const Start& start : Starts) {
        for (const WritingThreadChoice writing : WaysOfWriting) {
            SCOPED_TRACE(std::string(start.name) + ", " + NameOf(writing));
            prepare(start);
            const Attempt run = Convert(c.faults, destination, writing, start.naming);
            EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
            ASSERT_EQ(run.shown.size(), 1u);
            EXPECT_EQ(run.shown[0].text, c.message(source, destination) + " The save file " +
                                             Quoted(destination) + start.left);
            EXPECT_EQ(run.shown[0].style, ReportStyle);
            ExpectEveryFileClosedDestinationFirst(run.events);
            expectLeftAsAllowed(start, c);
            EXPECT_EQ(ReadFile(source), text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingFileLayer,
    ::testing::Values(
        FailureCase{"write_fails_when_the_disk_fills", Faults{.writeFailsAfter = 1000},
                    [](const std::string&, const std::string& d) {
                        return WriteFailed(d, "No space left on device");
                    },
                    1000},
        FailureCase{"write_fails_with_an_input_output_error",
                    Faults{.writeFailsAfter = 300, .writeError = EIO},
                    [](const std::string&, const std::string& d) {
                        return WriteFailed(d, "Input/output error");
                    },
                    300},
        FailureCase{"short_writes_then_a_full_disk",
                    Faults{.writeFailsAfter = 777, .longestWrite = 5, .writesInterrupted = true},
                    [](const std::string&, const std::string& d) {
                        return WriteFailed(d, "No space left on device");
                    },
                    777},
        FailureCase{"write_that_takes_nothing", Faults{.writeReturnsZero = true},
                    [](const std::string&, const std::string& d) {
                        return WriteFailed(d, "the device took none of the bytes");
                    },
                    0},
        FailureCase{"read_error_in_the_middle", Faults{.readFailsAfter = 2000},
                    [](const std::string& s, const std::string&) { return ReadFailed(s); },
                    std::nullopt},
        FailureCase{"read_error_after_interrupted_short_reads",
                    Faults{.readFailsAfter = 1500, .longestRead = 7, .readsInterrupted = true},
                    [](const std::string& s, const std::string&) { return ReadFailed(s); },
                    std::nullopt},
        FailureCase{"destination_close_fails", Faults{.destinationCloseError = EIO},
                    [](const std::string&, const std::string& d) {
                        return WriteFailed(d, "Input/output error");
                    },
                    std::string::npos}),
    testing::NamedCase());

// The new copy is flushed before it takes the destination's place: a flush that fails leaves
// the destination as it was. (In place there is nothing to flush: the file is written where it
// stands, as before.)
TEST_F(Destinations, AFailedFlushOfTheNewCopyLeavesTheSaveFileAsItWas) {
    const FailureCase flushFails{"flush_fails", Faults{.flushError = EIO}, nullptr, std::nullopt};
    for (const Start& start : Starts) {
        if (start.kind == Start::TwoNames) {
            continue;
        }
        SCOPED_TRACE(start.name);
        prepare(start);
        const Attempt run =
            Convert(flushFails.faults, destination, WritingThreadChoice::Never, start.naming);
        EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, WriteFailed(destination, "Input/output error") +
                                         " The save file " + Quoted(destination) + start.left);
        ExpectEveryFileClosedDestinationFirst(run.events);
        expectLeftAsAllowed(start, flushFails);
    }
}

// Without the flush (the converter's --no-sync) a failing flush is never met.
TEST_F(FaultInjection, ConvertsWithoutFlushingWhenNotAskedToBeDurable) {
    FaultyFileSystem files(Faults{.flushError = EIO}, posix::CopyNaming::UnnamedWherePossible);
    RecordingMessageBoxService service;
    const ConversionOutcome outcome =
        RunConversion({.source = source, .destination = destination, .width = 30},
                      {.messageBox = service, .files = files, .durable = false})
            .outcome;
    EXPECT_EQ(outcome, ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), converted);
}

TEST_F(FaultInjection, ReportsAReadErrorBeforeTheDestinationIsCreated) {
    // The limit of 0 fails the very first read. The source is thus read once before the
    // destination is opened, which is why no file appears and the message says nothing of an
    // incomplete one.
    const Attempt run = Convert(Faults{.readFailsAfter = 0}, destination);
    EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text,
              "Could not read the source file " + Quoted(source) + ": Input/output error.");
    EXPECT_FALSE(std::filesystem::exists(destination));
    ExpectEveryFileClosedDestinationFirst(run.events);
}

// A file with two names is written in place, and so emptied first.
TEST_F(FaultInjection, KeepsAnExistingDestinationWhenItCannotBeEmptied) {
    folder.write("destination.txt", "older content");
    std::filesystem::create_hard_link(destination, folder.file("second.txt"));
    const Attempt run = Convert(Faults{.truncateError = EIO}, destination);
    EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text,
              "Could not open the save file " + Quoted(destination) + ": Input/output error.");
    EXPECT_EQ(ReadFile(destination), "older content");
    ExpectEveryFileClosedDestinationFirst(run.events);
}

// ftruncate answers EINTR when a signal comes while it waits, before it changes anything.
TEST_F(FaultInjection, EmptiesAnExistingDestinationAgainWhenASignalInterruptsIt) {
    folder.write("destination.txt", "older content that is longer than nothing");
    std::filesystem::create_hard_link(destination, folder.file("second.txt"));
    const Attempt run = Convert(Faults{.truncateInterruptions = 2}, destination);
    EXPECT_EQ(run.outcome, ConversionOutcome::Converted);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text, "Conversion complete.");
    EXPECT_EQ(ReadFile(destination), converted);
    ExpectEveryFileClosedDestinationFirst(run.events);
}

struct RecoverableCase {
    const char* name;
    Faults faults;
};

void PrintTo(const RecoverableCase& c, std::ostream* os) {
    *os << c.name;
}

class RecoverableFileLayer : public FaultInjection,
                             public ::testing::WithParamInterface<RecoverableCase> {};

// None of these faults loses a byte, provided that interrupted calls are repeated and short ones
// continued from where they stopped. With writes of at most 3 bytes, a block of 64 takes 21 full
// writes and one of a single byte.
TEST_P(RecoverableFileLayer, StillConvertEveryByteAndReportCompletion) {
    for (const WritingThreadChoice writing : WaysOfWriting) {
        SCOPED_TRACE(NameOf(writing));
        const Attempt run = Convert(GetParam().faults, destination, writing);
        EXPECT_EQ(run.outcome, ConversionOutcome::Converted);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, "Conversion complete.");
        EXPECT_EQ(ReadFile(destination), converted);
        ExpectEveryFileClosedDestinationFirst(run.events);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecoverableFileLayer,
    ::testing::Values(RecoverableCase{"short_writes", Faults{.longestWrite = 3}},
                      RecoverableCase{"interrupted_writes", Faults{.writesInterrupted = true}},
                      RecoverableCase{"short_reads", Faults{.longestRead = 1}},
                      RecoverableCase{"interrupted_reads", Faults{.readsInterrupted = true}},
                      RecoverableCase{"everything_short_and_interrupted",
                                      Faults{.longestWrite = 2,
                                             .writesInterrupted = true,
                                             .longestRead = 3,
                                             .readsInterrupted = true}},
                      // Nothing was written to the source, so nothing can be lost by it.
                      RecoverableCase{"source_close_fails", Faults{.sourceCloseError = EIO}}),
    testing::NamedCase());

// The device that is always full, through the real calls: the failure comes in the middle of a
// source of many blocks, not only when the last block is written.
TEST_F(FaultInjection, ReportsAFullDeviceInTheMiddleOfALargeSource) {
    for (const WritingThreadChoice writing : WaysOfWriting) {
        SCOPED_TRACE(NameOf(writing));
        const Attempt run = Convert(Faults{}, "/dev/full", writing);
        EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, WriteFailed("/dev/full", "No space left on device") +
                                         " The save file \"/dev/full\" is incomplete.");
        ExpectEveryFileClosedDestinationFirst(run.events);
        ASSERT_TRUE(run.readBeforeFailedWrite.has_value());
        EXPECT_LT(*run.readBeforeFailedWrite, text.size()) << "the failed write was not noticed";
    }
}

// --- Memory and threads that the system cannot give ----------------------------------------

// What the system cannot give a conversion's output.
struct Shortage {
    bool threadStarts = true;  // false: EAGAIN, as under a limit on the user's processes
    int bufferFails = 0;       // the buffer (counted from 1) from which none can be had; 0: none
};

OutputResources Giving(const Shortage& shortage, int& made) {
    OutputResources resources;
    if (!shortage.threadStarts) {
        resources.startThread = [](std::function<void()>) -> std::thread {
            throw std::system_error(EAGAIN, std::generic_category(), "cannot start a thread");
        };
    }
    resources.newBuffer = [failing = shortage.bufferFails, &made](std::size_t size) {
        if (++made >= failing && failing > 0) {
            throw std::bad_alloc();
        }
        return NewBuffer(size);
    };
    return resources;
}

struct ShortageCase {
    const char* name;
    WritingThreadChoice writing;
    Shortage shortage;
};

void PrintTo(const ShortageCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortOfThreadsOrLaterBuffers : public FaultInjection,
                                     public ::testing::WithParamInterface<ShortageCase> {};

// The writing thread only makes the conversion faster: without it, or without the rest of its
// ring, the converting thread writes the same bytes.
TEST_P(ShortOfThreadsOrLaterBuffers, StillConvertEveryByteAndReportCompletion) {
    folder.write("destination.txt", "older content");
    int made = 0;
    const Attempt run =
        Convert(Faults{}, destination, GetParam().writing, posix::CopyNaming::UnnamedWherePossible,
                Giving(GetParam().shortage, made));
    EXPECT_EQ(run.outcome, ConversionOutcome::Converted);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text, "Conversion complete.");
    EXPECT_EQ(ReadFile(destination), converted);
    ExpectEveryFileClosedDestinationFirst(run.events);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ShortOfThreadsOrLaterBuffers,
    ::testing::Values(
        ShortageCase{"no_thread", WritingThreadChoice::Always, {.threadStarts = false}},
        ShortageCase{"no_second_buffer", WritingThreadChoice::Always, {.bufferFails = 2}},
        ShortageCase{"no_last_buffer_of_the_ring",
                     WritingThreadChoice::Always,
                     {.bufferFails = static_cast<int>(WritingThread::Slots)}},
        ShortageCase{"no_thread_and_no_second_buffer",
                     WritingThreadChoice::Always,
                     {.threadStarts = false, .bufferFails = 2}},
        ShortageCase{"no_thread_for_a_conversion_without_one",
                     WritingThreadChoice::Never,
                     {.threadStarts = false}}),
    testing::NamedCase());

// Without a single buffer nothing can be written: the conversion fails before the destination
// is emptied, and says so.
TEST_F(FaultInjection, ReportsThatNoBufferCouldBeHadAndKeepsTheDestination) {
    for (const WritingThreadChoice writing : WaysOfWriting) {
        SCOPED_TRACE(NameOf(writing));
        folder.write("destination.txt", "older content");
        int made = 0;
        const Attempt run =
            Convert(Faults{}, destination, writing, posix::CopyNaming::UnnamedWherePossible,
                    Giving({.bufferFails = 1}, made));
        EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, "There was not enough memory to convert the source file " +
                                         Quoted(source) + ". The save file " + Quoted(destination) +
                                         " was not changed.");
        EXPECT_EQ(ReadFile(destination), "older content");
        ExpectEveryFileClosedDestinationFirst(run.events);

        // Written in place (a second name), it is still whole: it is emptied only once the
        // output is had.
        const std::string linked = folder.write("linked.txt", "older content");
        std::filesystem::remove(folder.file("second-name.txt"));
        std::filesystem::create_hard_link(linked, folder.file("second-name.txt"));
        const Attempt inPlace =
            Convert(Faults{}, linked, writing, posix::CopyNaming::UnnamedWherePossible,
                    Giving({.bufferFails = 1}, made));
        ASSERT_EQ(inPlace.shown.size(), 1u);
        EXPECT_EQ(inPlace.shown[0].text, "There was not enough memory to convert the source file " +
                                             Quoted(source) + ". The save file " + Quoted(linked) +
                                             " was not changed.");
        EXPECT_EQ(ReadFile(linked), "older content");
    }
}

// Memory that runs out midway leaves the save file as its way of writing does: untouched where
// a new copy was to replace it, absent where none existed, and incomplete only where it is
// written in place (here: a save file with a second name).
TEST_F(FaultInjection, ReportsMemoryThatRunsOutMidwayAsItsWayOfWritingLeavesTheSaveFile) {
    for (const WritingThreadChoice writing : WaysOfWriting) {
        SCOPED_TRACE(NameOf(writing));
        const std::string start =
            "There was not enough memory to convert the source file " + Quoted(source) + ". ";
        const Faults memoryRunsOut{.memoryRunsOutAfter = 2000};

        const std::string absent = folder.file("absent.txt");
        Attempt run = Convert(memoryRunsOut, absent, writing);
        EXPECT_EQ(run.outcome, ConversionOutcome::Failed);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text,
                  start + "The save file " + Quoted(absent) + " was not created.");
        EXPECT_FALSE(std::filesystem::exists(absent));
        ExpectEveryFileClosedDestinationFirst(run.events);

        const std::string existing = folder.write("existing.txt", "precious\n");
        run = Convert(memoryRunsOut, existing, writing);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text,
                  start + "The save file " + Quoted(existing) + " was not changed.");
        EXPECT_EQ(ReadFile(existing), "precious\n");

        const std::string linked = folder.write("linked.txt", "precious\n");
        std::filesystem::remove(folder.file("second-name.txt"));
        std::filesystem::create_hard_link(linked, folder.file("second-name.txt"));
        run = Convert(memoryRunsOut, linked, writing);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, start + "The save file " + Quoted(linked) + " is incomplete.");
        const std::string kept = ReadFile(linked);
        EXPECT_EQ(kept, converted.substr(0, kept.size()));
    }
}

}  // namespace
}  // namespace foldwright
