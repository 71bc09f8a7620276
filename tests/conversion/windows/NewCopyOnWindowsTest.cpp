// How the conversion saves through the Windows file layer: a new copy beside the destination
// that takes its place only once whole, and what is written in place instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <windows.h>

#include "conversion/Messages.h"
#include "conversion/RunConversion.h"
#include "conversion/files/windows/WindowsFileSystem.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::TemporaryFolder;

// The Windows layer with a write or a flush that fails as a full disk fails.
class FaultyFiles final : public FileSystem {
public:
    // Keeps only a reference, so the wrapped layer must outlive this object. The tests wrap the
    // fixture's own layer, which does.
    explicit FaultyFiles(FileSystem& inner) : inner_(inner) {}

    // SecondWrite lets one write through first, so the failure comes when there is already content
    // to clean up. Flush lets the writes through and fails every flush.
    enum class Fault { None, SecondWrite, Flush };
    Fault fault = Fault::None;

    SystemResult openSource(const std::string& path, FileHandle& file) override {
        return inner_.openSource(path, file);
    }
    SystemResult openDestination(const std::string& path, FileHandle& file) override {
        return inner_.openDestination(path, file);
    }
    SystemResult openStandardInput(FileHandle& file) override {
        return inner_.openStandardInput(file);
    }
    SystemResult openStandardOutput(FileHandle& file) override {
        return inner_.openStandardOutput(file);
    }
    SystemResult inspect(FileHandle file, FileFacts& facts) override {
        return inner_.inspect(file, facts);
    }
    SystemResult lock(FileHandle file, LockKind kind) override { return inner_.lock(file, kind); }
    SystemResult read(FileHandle file, char* buffer, std::size_t size,
                      std::size_t& count) override {
        return inner_.read(file, buffer, size, count);
    }
    SystemResult write(FileHandle file, const char* data, std::size_t size,
                       std::size_t& count) override {
        // The count moves only while SecondWrite is chosen, since && stops at a false left side.
        // The first write makes it 1 and goes through, the second makes it 2 and fails without
        // reaching the disk, and a third would go through again.
        if (fault == Fault::SecondWrite && ++writes_ == 2) {
            return {SystemResult::Kind::Failed, ERROR_DISK_FULL};
        }
        return inner_.write(file, data, size, count);
    }
    SystemResult empty(FileHandle file) override { return inner_.empty(file); }
    SystemResult close(FileHandle file) override { return inner_.close(file); }
    std::string reason(int code) const override { return inner_.reason(code); }
    // The base class has bodies of its own for this call, the three for the new copy's plan,
    // creation and replacement, flush and discardNewCopy: GeneratedFiles in LargeStreamTest.cpp
    // compiles without them. Dropping a forward here would therefore still compile, but the
    // conversion would get the base's answer instead of the Windows layer's.
    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override {
        return inner_.openExistingDestination(path, file);
    }
    SystemResult planNewCopy(const std::string& path, FileHandle destination,
                             NewCopy& copy) override {
        return inner_.planNewCopy(path, destination, copy);
    }
    SystemResult createNewCopy(FileHandle destination, NewCopy& copy) override {
        return inner_.createNewCopy(destination, copy);
    }
    SystemResult flush(FileHandle file) override {
        if (fault == Fault::Flush) {
            return {SystemResult::Kind::Failed, ERROR_DISK_FULL};
        }
        return inner_.flush(file);
    }
    SystemResult replaceWithNewCopy(FileHandle destination, NewCopy& copy, bool durable) override {
        return inner_.replaceWithNewCopy(destination, copy, durable);
    }
    SystemResult discardNewCopy(NewCopy& copy) override { return inner_.discardNewCopy(copy); }

private:
    FileSystem& inner_;
    int writes_ = 0;
};

// What the conversion tells of the destination while it runs: the way it is written, what the
// destination's path held at every step, and a chance to act just before the replacement.
class Watch final : public ConversionObserver {
public:
    explicit Watch(fs::path destination) : destination_(std::move(destination)) {}

    void destinationWriting(const WritingWay& chosen) override { way = chosen; }
    void progressed(const ConversionProgress&) override {
        // A set keeps equal contents once, so a single element at the end means that no step saw
        // anything else. A missing file is entered as "(none)" to tell it from an empty one, which
        // gives an empty string.
        seen.insert(fs::exists(destination_) ? ReadFile(destination_) : std::string("(none)"));
    }
    void destinationReplacing() override {
        // Calling an empty std::function throws std::bad_function_call, and only one test sets an
        // action.
        if (beforeReplacing) {
            beforeReplacing();
        }
    }

    // Assigned anew whenever a run reports its way, so it tells of the latest run, while seen
    // keeps growing over all runs of one test.
    WritingWay way;
    std::set<std::string> seen;
    std::function<void()> beforeReplacing;

private:
    fs::path destination_;
};

// Goes through u8string because path::string() would convert to the ANSI code page. The char8_t
// units are copied one by one into char, so the bytes stay as they are.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Many short lines, so that the conversion writes many blocks.
std::string LongSource() {
    std::string text;
    // Each line has 45 bytes besides its number, and the numbers add 14890 digits: 4000 * 45 +
    // 14890 = 194890 bytes, over 47 times the block size of 4096 that the fixture sets. The second
    // write that FaultyFiles waits for depends on this size.
    for (int i = 0; i < 4000; ++i) {
        text += "line " + std::to_string(i) + " of a source that is wrapped at twenty\r\n";
    }
    return text;
}

// Stands in for ReplaceFileW with its signature and touches no file, so both files keep their
// names. As with the real call, the reason travels through the thread's last error, not the return
// value.
BOOL WINAPI FailsToRemoveTheReplaced(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
    return FALSE;
}

// Leaves the disk alone as well; only the error code differs, and with it the message that the
// user must see.
BOOL WINAPI FailsToMoveTheReplacement(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    return FALSE;
}

// As documented for 1177: the old file was moved to the backup's name, the replacement stayed.
BOOL WINAPI MovesTheReplacedAwayOnly(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID,
                                     LPVOID) {
    // The code 1177 is set only after the old file has really moved, so that the error and the
    // state on disk agree. From then on nothing stands at the destination's name, and the old file
    // is back there only if the caller moves it.
    if (backup == nullptr || !MoveFileW(replaced, backup)) {
        return FALSE;
    }
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

// GoogleTest builds a new fixture for each test, so every test starts with a folder that holds
// only in.txt. Tests that loop share one fixture over their rounds and must restore the folder
// themselves.
class NewCopyOnWindows : public ::testing::Test {
protected:
    ConversionOutcome run(const std::string& path, FileSystem& files) {
        // The width must stay equal to the 20 given to ReferenceWrap for converted, or the
        // comparisons of whole files fail. The small block size makes the conversion work in many
        // steps, which gives watch many looks at the destination.
        return RunConversion({.source = source, .destination = path, .width = 20},
                             {.messageBox = messages,
                              .files = files,
                              .observer = &watch,
                              .blockSize = 4096,
                              .writingThread = WritingThreadChoice::Never})
            .outcome;
    }
    ConversionOutcome run(const std::string& path) { return run(path, layer); }

    std::string lastMessage() const {
        return messages.shown.empty() ? std::string() : messages.shown.back().text;
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        // The iterator also returns hidden files, so a forgotten copy shows up here even while it
        // carries the hidden mark.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            found.insert(Utf8(entry.path().filename()));
        }
        return found;
    }

    // Members are initialized in this order and the later ones use the earlier: source needs
    // folder and text, converted needs text, and watch needs destination. Moving one up would read
    // a member that is not yet constructed.
    TemporaryFolder folder;
    const std::string text = LongSource();
    const std::string converted = testing::ReferenceWrap(text, 20).output;
    const std::string source = folder.write("in.txt", text);
    const std::string destination = folder.file("out.txt");
    RecordingMessageBoxService messages;
    Watch watch{destination};
    WindowsFileSystem layer;
};

TEST_F(NewCopyOnWindows, ReplacesAnExistingDestinationOnlyOnceTheCopyIsWhole) {
    folder.write("out.txt", "precious");
    ASSERT_EQ(run(destination), ConversionOutcome::Converted) << lastMessage();
    EXPECT_EQ(ReadFile(destination), converted);
    EXPECT_EQ(watch.way.kind, WritingWay::Kind::NewCopy);
    // An empty set would fail too, so this also shows that progress was reported at least once.
    EXPECT_EQ(watch.seen, std::set<std::string>{"precious"}) << "never half written";
    EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "out.txt"})) << "no copy, no backup";
}

TEST_F(NewCopyOnWindows, CreatesANewDestinationOnlyOnceItIsWhole) {
    ASSERT_EQ(run(destination), ConversionOutcome::Converted) << lastMessage();
    EXPECT_EQ(ReadFile(destination), converted);
    EXPECT_EQ(watch.way.kind, WritingWay::Kind::NewFile);
    EXPECT_EQ(watch.seen, std::set<std::string>{"(none)"});
    // If the call fails it returns INVALID_FILE_ATTRIBUTES, which has all bits set, so a missing
    // file fails the next check instead of passing it.
    const DWORD attributes = GetFileAttributesW(fs::path(destination).c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0U) << "the copy's hidden mark went";
    EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "out.txt"}));
}

// Every failure before the replacement leaves the destination as it was and nothing beside it.
TEST_F(NewCopyOnWindows, AFailureLeavesTheOldFileOrNoneAndNoCopy) {
    struct Case {
        const char* name;
        FaultyFiles::Fault fault;
        bool existing;
        const char* left;
    };
    for (const Case& c :
         {Case{"write", FaultyFiles::Fault::SecondWrite, true, " was not changed."},
          Case{"flush", FaultyFiles::Fault::Flush, true, " was not changed."},
          Case{"write", FaultyFiles::Fault::SecondWrite, false, " was not created."},
          Case{"flush", FaultyFiles::Fault::Flush, false, " was not created."}}) {
        SCOPED_TRACE(std::string(c.name) + (c.existing ? ", existing" : ", new"));
        // Clears what the round before left; removing a file that is not there is no error.
        // Without this the two rounds for a new file would find "precious" from the second round.
        fs::remove(destination);
        if (c.existing) {
            folder.write("out.txt", "precious");
        }
        // A new wrapper for each round starts its count of writes at zero. A reused one would
        // already be past two and let every write through.
        FaultyFiles faulty(layer);
        faulty.fault = c.fault;
        EXPECT_EQ(run(destination, faulty), ConversionOutcome::Failed);
        EXPECT_TRUE(lastMessage().ends_with(c.left)) << lastMessage();
        EXPECT_EQ(fs::exists(destination), c.existing);
        if (c.existing) {
            EXPECT_EQ(ReadFile(destination), "precious");
        }
        // With an existing destination in.txt and out.txt remain, otherwise in.txt alone.
        EXPECT_EQ(names().size(), c.existing ? 2U : 1U) << "nothing left beside it";
    }
}

// ReplaceFileW's own failures, which no disk under test brings about, as the system documents
// them: whatever each leaves, the old file stands at its name and nothing stands beside it.
TEST_F(NewCopyOnWindows, ReplaceFileFailuresLeaveTheOldFileInItsPlace) {
    struct Case {
        windows::ReplaceFileCall call;
        DWORD code;
        std::string message;
    };
    const std::string shown = "\"" + destination + "\"";
    for (const Case& c :
         {Case{FailsToRemoveTheReplaced, 1175, messages::SaveFileHeldOpen(destination)},
          Case{FailsToMoveTheReplacement, 1176, "The save file " + shown + " was not changed."},
          Case{MovesTheReplacedAwayOnly, 1177, "The save file " + shown + " was not changed."}}) {
        SCOPED_TRACE(c.code);
        folder.write("out.txt", "precious");
        // Only the replacing call is exchanged; the copy itself is still made and written by the
        // real layer in the real folder.
        WindowsFileSystem failing(c.call);
        EXPECT_EQ(run(destination, failing), ConversionOutcome::Failed);
        EXPECT_TRUE(lastMessage().ends_with(c.message)) << lastMessage();
        EXPECT_EQ(ReadFile(destination), "precious");
        EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "out.txt"}));
    }
}

// Another program keeps the file from being replaced: it shares reading and writing, not
// deletion.
TEST_F(NewCopyOnWindows, AFileHeldOpenByAnotherProgramIsNotChanged) {
    folder.write("out.txt", "precious");
    HANDLE other =
        CreateFileW(fs::path(destination).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // Not an ASSERT, which would leave the test before CloseHandle and keep the file open.
    EXPECT_EQ(run(destination), ConversionOutcome::Failed);
    CloseHandle(other);
    EXPECT_EQ(lastMessage(), "The save file \"" + destination +
                                 "\" is in use by another program; it was not changed.");
    EXPECT_EQ(ReadFile(destination), "precious");
    EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "out.txt"}));
}

// A file that another program saved at the destination's path while the conversion ran is
// kept, and the new copy goes.
TEST_F(NewCopyOnWindows, AFileSavedMeanwhileIsNotOverwritten) {
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "replaced meanwhile" : "created meanwhile");
        fs::remove(destination);
        if (existing) {
            folder.write("out.txt", "precious");
        }
        const fs::path theirs = folder.write("theirs.txt", "saved by another program");
        const fs::path aside = folder.path() / "aside.txt";
        // As an editor saves: the old file moved aside, its new one moved in.
        watch.beforeReplacing = [&] {
            // MoveFileW fails if the new name is already taken, so an existing file has to leave
            // before the other one can move in.
            if (existing) {
                // A failed ASSERT returns from this lambda only; the conversion and the rest of
                // the test go on, with the failure recorded.
                ASSERT_TRUE(MoveFileW(fs::path(destination).c_str(), aside.c_str()));
            }
            ASSERT_TRUE(MoveFileW(theirs.c_str(), fs::path(destination).c_str()));
        };
        EXPECT_EQ(run(destination), ConversionOutcome::Failed);
        // The way is read after the run has set it, so the expected text follows whether a file
        // was to be replaced or created.
        EXPECT_EQ(lastMessage(), messages::SaveFileSuperseded(destination, watch.way.kind));
        EXPECT_TRUE(ReadFile(destination) == "saved by another program");
        if (existing) {
            EXPECT_EQ(ReadFile(aside), "precious");
            // Removed so that both rounds can expect the same two names; theirs.txt is already
            // gone because it was moved, not copied.
            fs::remove(aside);
        }
        EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "out.txt"}));
    }
}

// Replacing a file with two names would split them; a device has no folder to make a copy in.
TEST_F(NewCopyOnWindows, WritesInPlaceWhatANewCopyWouldChange) {
    folder.write("out.txt", "precious");
    const fs::path link = folder.path() / "link.txt";
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), fs::path(destination).c_str(), nullptr));
    ASSERT_EQ(run(destination), ConversionOutcome::Converted) << lastMessage();
    EXPECT_EQ(watch.way.kind, WritingWay::Kind::InPlace);
    EXPECT_EQ(ReadFile(destination), converted);
    // Had a new copy taken the place of out.txt, link.txt would still name the old file and read
    // "precious".
    EXPECT_EQ(ReadFile(link), converted) << "both names show the new content";
    EXPECT_EQ(names(), (std::set<std::string>{"in.txt", "link.txt", "out.txt"}));

    for (const std::string device : {"NUL", "\\\\.\\NUL"}) {
        // The run before has left InPlace here. Setting another kind first means that the check
        // below can pass only if this run reports its own way.
        watch.way = {WritingWay::Kind::NewCopy, "unset"};
        ASSERT_EQ(run(device), ConversionOutcome::Converted) << lastMessage();
        EXPECT_EQ(watch.way.kind, WritingWay::Kind::InPlace) << device;
    }
    // Still in.txt, link.txt and out.txt: writing to the device made no file called NUL in the
    // folder.
    EXPECT_EQ(names().size(), 3U);
}

}  // namespace
}  // namespace foldwright
