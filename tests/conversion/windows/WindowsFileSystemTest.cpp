/*
 * Runs WindowsFileSystem against real files in a temporary folder and checks its results through
 * other routes: the Win32 API, std::filesystem and ReadFile. Names pass through the layer as UTF-8
 * strings, so Utf8 and PathOf convert between them and std::filesystem paths. The tests follow a
 * file's path through the layer: open, inspect or lock, empty, read or write, close. The later
 * ones take a new copy from plan to creation to replacement or discard. Handles opened by the
 * fixture's helper are closed in TearDown, while tests that call the layer directly close their
 * own.
 */
#include "conversion/files/windows/WindowsFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "conversion/files/windows/WidePath.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;

// u8string() gives UTF-8 whatever the ANSI code page is, and its char8_t units are copied one by
// one into chars. PathOf is the way back.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The path of a UTF-8 name; a narrow std::string would go through the ANSI code page.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// GoogleTest builds a new fixture for each test, so tests share neither the folder nor the
// handles. TearDown runs before the members are destroyed, so the handles are closed while system
// and folder still exist.
class WindowsFiles : public ::testing::Test {
protected:
    // Opens `path` as a source or destination and returns its facts; fails the test otherwise.
    FileFacts open(const std::string& path, bool destination = false) {
        FileHandle file = NoFileHandle;
        const SystemResult opened =
            destination ? system.openDestination(path, file) : system.openSource(path, file);
        // An ASSERT returns without a value and cannot stand in a function that returns one. A
        // failed open is therefore recorded here, and the caller goes on with default facts.
        EXPECT_TRUE(opened.ok()) << path << ": " << system.reason(opened.code);
        FileFacts facts;
        if (opened.ok()) {
            EXPECT_TRUE(system.inspect(file, facts).ok());
            // The handle stays open until TearDown, so the files whose facts a test compares are
            // open at the same time.
            handles.push_back(file);
        }
        return facts;
    }

    void TearDown() override {
        for (const FileHandle file : handles) {
            system.close(file);
        }
    }

    WindowsFileSystem system;
    TemporaryFolder folder;
    std::vector<FileHandle> handles;
};

TEST_F(WindowsFiles, KnowOneFileByEverySpellingOfItsName) {
    const std::string path = folder.write("Source File With A Long Name.txt", "text");
    const fs::path full(path);
    wchar_t shortName[MAX_PATH] = {};
    // Zero means that the call failed, which would leave shortName empty and the comparison below
    // without its short spelling.
    ASSERT_GT(GetShortPathNameW(full.c_str(), shortName, MAX_PATH), 0U);
    const fs::path link = folder.path() / "hard link.txt";
    // A hard link is a second directory entry for the same file. No comparison or normalising of
    // paths can match the two names, so the identity has to come from the file itself.
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), full.c_str(), nullptr));

    const FileFacts original = open(path);
    EXPECT_TRUE(original.isRegular);
    EXPECT_EQ(original.size, 4U);
    std::string upper = path;
    for (char& c : upper) {
        // toupper is undefined for negative values, which a plain char can hold when the folder's
        // path has bytes outside ASCII; hence the cast to unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string slashes = path;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    const std::string dotted = Utf8(folder.path() / "." / "Source File With A Long Name.txt");
    for (const std::string& other :
         {upper, slashes, dotted, Utf8(fs::path(shortName)), Utf8(link)}) {
        // The source handle from the first open is still held here, so this also needs a
        // destination to open beside an open source of the same file.
        EXPECT_EQ(open(other, true).identity, original.identity) << other;
    }
    // The same content and size in another file must not give the same identity.
    EXPECT_NE(open(folder.write("another.txt", "text")).identity, original.identity);
}

TEST_F(WindowsFiles, MoveEveryByteAsItIsAndEmptyOnlyWhenAsked) {
    // The bytes are those that a text mode would change: CR LF pairs, a lone CR and LF, and 0x1A,
    // which can count as the end of a text. The literal is split after \x1A because the following
    // "e" would be read as another hex digit, and the length of 13 keeps the NUL from ending the
    // string.
    const std::string bytes(
        "a\r\nb\rc\nd\x1A"
        "e\0f\xFF",
        13);
    const std::string path = folder.write("bytes.txt", bytes);
    FileHandle file = NoFileHandle;
    ASSERT_TRUE(system.openDestination(path, file).ok());
    EXPECT_EQ(ReadFile(path), bytes) << "opening keeps the content";
    ASSERT_TRUE(system.empty(file).ok());
    std::size_t count = 0;
    ASSERT_TRUE(system.write(file, bytes.data(), bytes.size(), count).ok());
    EXPECT_EQ(count, bytes.size());
    ASSERT_TRUE(system.close(file).ok());
    EXPECT_EQ(ReadFile(path), bytes);

    ASSERT_TRUE(system.openSource(path, file).ok());
    // The buffer is larger than the 13 bytes, so the first read returns them all with count 13 and
    // the second meets the end, which is a success with count 0, not a failure.
    std::string read(64, '\0');
    ASSERT_TRUE(system.read(file, read.data(), read.size(), count).ok());
    EXPECT_EQ(read.substr(0, count), bytes);
    ASSERT_TRUE(system.read(file, read.data(), read.size(), count).ok());
    EXPECT_EQ(count, 0U) << "the end";
    EXPECT_TRUE(system.close(file).ok());
}

TEST_F(WindowsFiles, OpenAndCreateNamesOutsideTheAnsiCodePage) {
    const std::string name = "Grüße Ωμέγα 漢字 😀.txt";
    const std::string path = Utf8(folder.path()) + "\\" + name;
    FileHandle file = NoFileHandle;
    ASSERT_TRUE(system.openDestination(path, file).ok());
    std::size_t count = 0;
    ASSERT_TRUE(system.write(file, "x", 1, count).ok());
    ASSERT_TRUE(system.close(file).ok());
    // The folder is listed in wide characters, so the name is checked without the layer's own
    // conversion. Comparing the whole list also shows a second file made under a garbled name.
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().wstring());
    }
    EXPECT_EQ(names, std::vector<std::wstring>{L"Grüße Ωμέγα 漢字 \U0001F600.txt"});
    EXPECT_EQ(open(path).size, 1U);
}

TEST_F(WindowsFiles, RefuseANameWithoutALosslessWideFormAndCreateNothing) {
    const std::string base = Utf8(folder.path()) + "\\";
    // In order: a byte that is never valid, a sequence without its second byte, an encoded
    // surrogate, an overlong form of "/", and a NUL inside the name. The NUL would end the name at
    // "a" for a function that takes a terminated string; the length of 7 keeps it in the test.
    for (const std::string& bad : {base + "\xFF.txt", base + "\xC3.txt", base + "\xED\xA0\x80.txt",
                                   base + "\xC0\xAF.txt", base + std::string("a\0b.txt", 7)}) {
        FileHandle file = NoFileHandle;
        const SystemResult result = system.openDestination(bad, file);
        EXPECT_EQ(result.kind, SystemResult::Kind::Failed);
        EXPECT_EQ(result.code, ERROR_NO_UNICODE_TRANSLATION);
        EXPECT_FALSE(WidePath(bad).has_value());
    }
    // A replacement character put in for a bad byte would have created a file under another name,
    // and it would show here.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(WindowsFiles, OpenPathsLongerThanTheUsualLimit) {
    fs::path deep = folder.path();
    for (int i = 0; i < 6; ++i) {
        deep /= std::string(50, static_cast<char>('a' + i));
        // Six names of 50 characters with their separators add 306 characters to the folder's
        // path, past the MAX_PATH of 260. The "\\?\" prefix lets the test create the deeper
        // folders without relying on the code under test.
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep.wstring()).c_str(), nullptr));
    }
    const std::string path = Utf8(deep / "file.txt");
    ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
    FileHandle file = NoFileHandle;
    // The second open stands in the failure message, which is evaluated only when the first open
    // failed, to fetch the code for its reason.
    ASSERT_TRUE(system.openDestination(path, file).ok())
        << system.reason(system.openDestination(path, file).code);
    ASSERT_TRUE(system.close(file).ok());
    EXPECT_TRUE(open(path).isRegular);
}

// A path in the device namespace is the system's to read: rewritten into the "\\?\UNC\" form
// it would name a server called ".".
TEST_F(WindowsFiles, OpenLongPathsInTheDeviceNamespaceAsWritten) {
    fs::path deep = folder.path();
    for (int i = 0; i < 6; ++i) {
        deep /= std::string(50, static_cast<char>('a' + i));
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep.wstring()).c_str(), nullptr));
    }
    const std::string path = "\\\\.\\" + Utf8(deep / "file.txt");
    ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
    // The path is over the limit and must still come back unchanged. An optional without a value
    // never equals a string, so this also fails if WidePath refuses the path.
    EXPECT_EQ(WidePath(path), fs::path(path).wstring());
    FileHandle file = NoFileHandle;
    const SystemResult opened = system.openDestination(path, file);
    ASSERT_TRUE(opened.ok()) << system.reason(opened.code);
    ASSERT_TRUE(system.close(file).ok());
    EXPECT_TRUE(fs::exists(deep / "file.txt"));
}

// NUL, the console and other devices are shared by whoever uses them: never the same file as
// another, never locked.
TEST_F(WindowsFiles, TellDevicesFromStoredFiles) {
    EXPECT_TRUE(open(folder.write("stored.txt", "text")).isStored);
    for (const std::string device : {"NUL", "\\\\.\\NUL"}) {
        // The helper also expects inspect to succeed, so a device has to yield facts rather than
        // an error.
        const FileFacts facts = open(device, true);
        EXPECT_FALSE(facts.isStored) << device;
        EXPECT_FALSE(facts.isRegular) << device;
    }
}

TEST_F(WindowsFiles, ReportTheSystemsReasonInItsOwnWordsWithoutFullStop) {
    FileHandle file = NoFileHandle;
    SystemResult missing = system.openSource(folder.file("missing.txt"), file);
    EXPECT_EQ(missing.kind, SystemResult::Kind::Failed);
    EXPECT_EQ(missing.code, ERROR_FILE_NOT_FOUND);
    SystemResult folderAsSource = system.openSource(Utf8(folder.path()), file);
    EXPECT_EQ(folderAsSource.kind, SystemResult::Kind::Failed);
    SystemResult folderAsDestination = system.openDestination(Utf8(folder.path()), file);
    EXPECT_EQ(folderAsDestination.kind, SystemResult::Kind::Failed);
    SystemResult noFolder = system.openDestination(folder.file("none\\out.txt"), file);
    // A missing folder on the way has a code of its own, distinct from the missing file's
    // ERROR_FILE_NOT_FOUND above.
    EXPECT_EQ(noFolder.code, ERROR_PATH_NOT_FOUND);
    for (const SystemResult& result : {missing, folderAsSource, folderAsDestination, noFolder}) {
        const std::string words = system.reason(result.code);
        EXPECT_FALSE(words.empty());
        EXPECT_NE(words.back(), '.') << words;
        EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
        // With position 0, rfind can match only at the start, so this checks that the words do not
        // begin with "error ".
        EXPECT_EQ(words.rfind("error ", 0), std::string::npos)
            << "the system has words for " << result.code;
    }
    EXPECT_FALSE(fs::exists(folder.file("missing.txt")));
}

TEST_F(WindowsFiles, LocksShareReadingAndKeepWritersApart) {
    const std::string path = folder.write("locked.txt", "text");
    FileHandle reader = NoFileHandle;
    FileHandle otherReader = NoFileHandle;
    FileHandle writer = NoFileHandle;
    ASSERT_TRUE(system.openSource(path, reader).ok());
    ASSERT_TRUE(system.openSource(path, otherReader).ok());
    // Opening succeeds for the readers and the writer together; only lock keeps them apart.
    ASSERT_TRUE(system.openDestination(path, writer).ok());
    EXPECT_TRUE(system.lock(reader, LockKind::Shared).ok());
    EXPECT_TRUE(system.lock(otherReader, LockKind::Shared).ok());
    // A lock that is taken comes back as LockHeld, a kind apart from Failed, and without waiting.
    // Waiting would hang the test, since the readers are closed on this same thread further down.
    EXPECT_EQ(system.lock(writer, LockKind::Exclusive).kind, SystemResult::Kind::LockHeld);
    ASSERT_TRUE(system.close(reader).ok());
    ASSERT_TRUE(system.close(otherReader).ok());
    EXPECT_TRUE(system.lock(writer, LockKind::Exclusive).ok()) << "the locks went with the files";
    FileHandle late = NoFileHandle;
    ASSERT_TRUE(system.openSource(path, late).ok());
    EXPECT_EQ(system.lock(late, LockKind::Shared).kind, SystemResult::Kind::LockHeld);
    system.close(late);
    system.close(writer);
}

// Directory iteration has no fixed order, hence the sort. Hidden files are listed too, so
// comparing with the full list reveals a copy or backup left behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The copy stands beside the destination under a hidden name and is removed by the system when
// its handle closes, as when the program is interrupted, ended or crashes, until it replaces the
// destination.
TEST_F(WindowsFiles, ANewCopyGoesWithItsHandleUntilItReplacesTheDestination) {
    const std::string path = folder.write("out.txt", "old");
    FileHandle destination = NoFileHandle;
    ASSERT_TRUE(system.openExistingDestination(path, destination).ok());
    // The closed round comes first because it expects the destination to hold "old" still; after
    // the replacing round it holds "new".
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "closed");
        NewCopy copy;
        ASSERT_TRUE(system.planNewCopy(path, destination, copy).ok());
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"out.txt"}) << "only planned";
        EXPECT_EQ(copy.target, path);
        EXPECT_TRUE(copy.hidden.starts_with(Utf8(folder.path() / ".out.txt.foldwright-")))
            << copy.hidden;
        ASSERT_TRUE(system.createNewCopy(destination, copy).ok());
        const DWORD attributes = GetFileAttributesW(PathOf(copy.hidden).c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0U);
        std::size_t count = 0;
        ASSERT_TRUE(system.write(copy.file, "new", 3, count).ok());
        if (replace) {
            ASSERT_TRUE(system.flush(copy.file).ok());
            ASSERT_TRUE(system.replaceWithNewCopy(destination, copy, true).ok());
            // A successful replacement leaves no handle or name in the copy, so the test has
            // nothing of it to close or discard in this branch.
            EXPECT_EQ(copy.file, NoFileHandle);
            EXPECT_FALSE(copy.named);
        } else {
            ASSERT_TRUE(system.close(copy.file).ok());
            EXPECT_FALSE(fs::exists(PathOf(copy.hidden))) << "gone with its handle";
            EXPECT_TRUE(system.discardNewCopy(copy).ok()) << "nothing left to remove";
        }
        EXPECT_EQ(ReadFile(path), replace ? "new" : "old");
    }
    ASSERT_TRUE(system.close(destination).ok());
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"out.txt"}) << "no backup left";
}

// A long name is cut, never in the middle of a character, so that the hidden name and its
// backup's stay within the system's 255 characters.
TEST_F(WindowsFiles, ANewCopyOfALongNameHasAHiddenNameWithinTheLimit) {
    // The name has length + 9 UTF-16 units, so 240 gives 249, and the 13 of "." and ".foldwright-"
    // make 262, which has to be cut. 220 and 221 shift the two-byte characters by one byte, so
    // that a cut at a fixed byte would split one of them in one of the two rounds.
    for (const std::size_t length : {200U, 220U, 221U, 240U}) {
        std::string name(length, 'n');
        name += "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt";
        const std::string path = Utf8(folder.path()) + "\\" + name;
        SCOPED_TRACE(length);
        FileHandle destination = NoFileHandle;
        // A destination that does not exist yet is a success without a handle, and the calls below
        // accept NoFileHandle for it.
        ASSERT_TRUE(system.openExistingDestination(path, destination).ok());
        EXPECT_EQ(destination, NoFileHandle) << "nothing made yet";
        NewCopy copy;
        const SystemResult planned = system.planNewCopy(path, destination, copy);
        ASSERT_TRUE(planned.ok()) << system.reason(planned.code);
        // The limit counts UTF-16 units, not UTF-8 bytes, so the name is measured in its wide
        // form.
        const std::wstring hidden = PathOf(copy.hidden).filename().wstring();
        EXPECT_LE(hidden.size() + 1, 255U) << "room for the backup's mark";
        ASSERT_TRUE(system.createNewCopy(destination, copy).ok());
        ASSERT_TRUE(system.replaceWithNewCopy(destination, copy, false).ok());
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{name});
        // The next round expects its own name to be the only one in the folder.
        fs::remove(PathOf(path));
    }
}

TEST(PlatformFileSystem, IsTheWindowsLayer) {
    // The pointer form of dynamic_cast gives null for another type instead of throwing, so a wrong
    // layer fails the expectation.
    EXPECT_NE(dynamic_cast<WindowsFileSystem*>(&PlatformFileSystem()), nullptr);
}

}  // namespace
}  // namespace foldwright
