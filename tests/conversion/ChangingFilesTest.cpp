// Conversions whose files change under them: a file system that gives the source a new identity
// when the destination opens, other conversions holding the files, a source cut short or grown
// while it is read.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "conversion/RunConversion.h"
#include "conversion/files/posix/PosixFileSystem.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

using ::testing::ElementsAre;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::Report;
using testing::ShownMessage;
using testing::TemporaryFolder;

// The real file layer with hooks after the destination opens and after every source read, and
// a way to make the source's identity or its locks answer as the test wants.
class HookedFileSystem final : public PosixFileSystem {
public:
    SystemResult openSource(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openSource(path, file);
        source = result.ok() ? file : NoFileHandle;
        return result;
    }

    SystemResult openDestination(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openDestination(path, file);
        return DestinationOpened(result, file);
    }

    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override {
        const SystemResult result = PosixFileSystem::openExistingDestination(path, file);
        return DestinationOpened(result, file);
    }

    SystemResult inspect(FileHandle file, FileFacts& facts) override {
        const SystemResult result = PosixFileSystem::inspect(file, facts);
        if (file == source && sourceIdentity) {
            facts.identity = *sourceIdentity;
        }
        if (file == source) {
            facts.size += sourceSizeBeyondItsEnd;
        }
        return result;
    }

    SystemResult lock(FileHandle file, LockKind kind) override {
        return locksUnsupported ? SystemResult{SystemResult::Kind::LockUnsupported, EOPNOTSUPP}
                                : PosixFileSystem::lock(file, kind);
    }

    SystemResult read(FileHandle file, char* buffer, std::size_t size,
                      std::size_t& count) override {
        const SystemResult result = PosixFileSystem::read(file, buffer, size, count);
        if (file == source && result.ok() && count > 0 && afterSourceRead) {
            afterSourceRead();
        }
        return result;
    }

    FileFacts destinationFacts() {
        FileFacts facts;
        PosixFileSystem::inspect(destination, facts);
        return facts;
    }

    FileHandle source = NoFileHandle;
    FileHandle destination = NoFileHandle;

private:
    SystemResult DestinationOpened(const SystemResult& result, FileHandle file) {
        if (result.ok() && file != NoFileHandle) {
            destination = file;
            if (afterDestinationOpens) {
                afterDestinationOpens();
            }
        }
        return result;
    }

public:
    std::function<void()> afterDestinationOpens;
    std::function<void()> afterSourceRead;
    std::optional<FileIdentity> sourceIdentity;
    std::uint64_t sourceSizeBeyondItsEnd = 0;  // what the system adds to the source's size
    bool locksUnsupported = false;
};

// Another process's hold on a file, as another conversion takes it.
class HeldLock {
public:
    HeldLock(const std::string& path, int operation)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0) << path;
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Many blocks of 64 bytes, so that the source is read in many steps.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "Line " + std::to_string(i) + " of a source that is long enough to wrap.\r\n";
    }
    return text;
}

constexpr std::size_t BlockSize = 64;
const std::string OlderContent = "an older save file that must survive\r\n";

class ChangingFiles : public ::testing::Test {
protected:
    ConversionOutcome Convert() {
        RecordingMessageBoxService service;
        const ConversionOutcome outcome =
            RunConversion({.source = source, .destination = destination, .width = 30},
                          {.messageBox = service, .files = files, .blockSize = BlockSize})
                .outcome;
        shown = service.shown;
        return outcome;
    }

    TemporaryFolder folder;
    const std::string text = LongText();
    const std::string source = folder.write("source.txt", text);
    const std::string destination = folder.write("destination.txt", OlderContent);
    HookedFileSystem files;
    std::vector<ShownMessage> shown;
};

// A layered file system copies the source up into a new file when it is opened for writing
// through a link: the source's identity taken at its opening no longer matches the
// destination's, but its identity taken afterwards does.
TEST_F(ChangingFiles, RefusesASourceThatBecomesTheDestinationWhenTheDestinationOpens) {
    files.afterDestinationOpens = [&] { files.sourceIdentity = files.destinationFacts().identity; };
    EXPECT_EQ(Convert(), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(Report("\"Source\" and \"Save\" files can not be the same.")));
    EXPECT_EQ(ReadFile(destination), OlderContent);
    EXPECT_EQ(ReadFile(source), text);
}

// Where the layer cannot tell a file's volume (Wine on a redirected standard handle), its file
// number alone decides: two files may be taken for one, never one file for two.
struct VolumeCase {
    const char* name;
    bool volumeKnown;
    ConversionOutcome outcome;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileNumbers : public ChangingFiles, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(FileNumbers, OnAnotherVolumeAreTheSameFileOnlyWhereTheVolumeIsUnknown) {
    files.afterDestinationOpens = [&] {
        const FileIdentity destinationIdentity = files.destinationFacts().identity;
        files.sourceIdentity = FileIdentity{destinationIdentity.volume + 1,
                                            destinationIdentity.file, GetParam().volumeKnown};
    };
    EXPECT_EQ(Convert(), GetParam().outcome);
    EXPECT_EQ(ReadFile(source), text);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, FileNumbers,
    ::testing::Values(VolumeCase{"volume_unknown", false, ConversionOutcome::SameFile},
                      VolumeCase{"volume_known", true, ConversionOutcome::Converted}),
    testing::NamedCase());

struct LockCase {
    const char* name;
    bool onSource;
    int operation;  // what the other conversion holds
    ConversionOutcome outcome;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class OtherConversions : public ChangingFiles, public ::testing::WithParamInterface<LockCase> {};

TEST_P(OtherConversions, HoldingAFileKeepItWholeAndTheConversionSaysWhich) {
    const LockCase& c = GetParam();
    const HeldLock held(c.onSource ? source : destination, c.operation);
    EXPECT_EQ(Convert(), c.outcome);
    if (c.outcome == ConversionOutcome::InUse) {
        EXPECT_THAT(
            shown,
            ElementsAre(Report(c.onSource ? "The source file " + Quoted(source) +
                                                " is being written by another program or "
                                                "conversion. Nothing was changed."
                                          : "The save file " + Quoted(destination) +
                                                " is in use by another program or conversion. "
                                                "Nothing was changed.")));
        EXPECT_EQ(ReadFile(destination), OlderContent);
    } else {
        EXPECT_EQ(ReadFile(destination), testing::ReferenceWrap(text, 30).output);
    }
    EXPECT_EQ(ReadFile(source), text);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, OtherConversions,
    ::testing::Values(
        LockCase{"writing_the_destination", false, LOCK_EX, ConversionOutcome::InUse},
        LockCase{"reading_the_destination_as_its_source", false, LOCK_SH, ConversionOutcome::InUse},
        LockCase{"writing_the_source", true, LOCK_EX, ConversionOutcome::InUse},
        // Several conversions may read one source at once.
        LockCase{"reading_the_source_too", true, LOCK_SH, ConversionOutcome::Converted}),
    testing::NamedCase());

TEST_F(ChangingFiles, ConvertAsBeforeWhereTheFileSystemCannotLock) {
    files.locksUnsupported = true;
    EXPECT_EQ(Convert(), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), testing::ReferenceWrap(text, 30).output);
}

TEST_F(ChangingFiles, ReportsASourceCutShortWhileItIsReadAndNeverCompletion) {
    files.afterSourceRead = [&] { std::filesystem::resize_file(source, text.size() / 2); };
    EXPECT_EQ(Convert(), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("The source file " + Quoted(source) +
                                          " became shorter while it was being converted. The "
                                          "save file " +
                                          Quoted(destination) + " was not changed.")));
    EXPECT_EQ(ReadFile(destination), OlderContent);
}

// Another program that saves the destination while the conversion runs (an editor writes a new
// file and renames it over the old one) keeps its file: the new copy never replaces it, and is
// removed.
struct SavedMeanwhileCase {
    const char* name;
    bool destinationExisted;
    const char* message;  // after the quoted path
};

void PrintTo(const SavedMeanwhileCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedMeanwhile : public ChangingFiles,
                       public ::testing::WithParamInterface<SavedMeanwhileCase> {};

TEST_P(SavedMeanwhile, KeepsTheOtherProgramsFileAndSaysSo) {
    const SavedMeanwhileCase& c = GetParam();
    if (!c.destinationExisted) {
        std::filesystem::remove(destination);
    }
    const std::string theirs = "what another program saved meanwhile\n";
    // Well after the first read, which comes before the destination is looked at.
    files.afterSourceRead = [&, reads = 0]() mutable {
        if (++reads == 5) {
            std::filesystem::rename(folder.write("editor.tmp", theirs), destination);
        }
    };
    EXPECT_EQ(Convert(), ConversionOutcome::Failed);
    EXPECT_THAT(shown,
                ElementsAre(Report(std::string(c.destinationExisted ? "Another program replaced"
                                                                    : "Another program created") +
                                   " the save file " + Quoted(destination) + c.message)));
    EXPECT_EQ(ReadFile(destination), theirs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "a copy was left beside the two files";
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, SavedMeanwhile,
    ::testing::Values(
        SavedMeanwhileCase{"over_the_existing_save_file", true,
                           " while the conversion ran. Its file was kept; the converted text "
                           "was not saved."},
        SavedMeanwhileCase{"where_there_was_none", false,
                           " while the conversion ran. Its file was kept; the converted text "
                           "was not saved."}),
    testing::NamedCase());

// sysfs gives every file a size of 4096, whatever it holds: an end before the size that the
// system gives, with no change in that size, is simply the end.
TEST_F(ChangingFiles, ConvertsASourceWhoseSizeIsLargerThanItsLengthToItsEnd) {
    files.sourceSizeBeyondItsEnd = 4096;
    EXPECT_EQ(Convert(), ConversionOutcome::Converted);
    EXPECT_THAT(shown, ElementsAre(Report("Conversion complete.")));
    EXPECT_EQ(ReadFile(destination), testing::ReferenceWrap(text, 30).output);
}

TEST_F(ChangingFiles, ReportsASourceCutShortWhoseSizeWasLargerThanItsLength) {
    files.sourceSizeBeyondItsEnd = 4096;
    files.afterSourceRead = [&] {
        files.sourceSizeBeyondItsEnd = 0;
        std::filesystem::resize_file(source, text.size() / 2);
    };
    EXPECT_EQ(Convert(), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("The source file " + Quoted(source) +
                                          " became shorter while it was being converted. The "
                                          "save file " +
                                          Quoted(destination) + " was not changed.")));
    EXPECT_EQ(ReadFile(destination), OlderContent);
}

TEST_F(ChangingFiles, ReadsASourceThatGrowsWhileItIsReadToItsEnd) {
    const std::string added = "A last line, added while the conversion ran.\r\n";
    files.afterSourceRead = [&, appended = false]() mutable {
        if (!std::exchange(appended, true)) {
            std::FILE* file = std::fopen(source.c_str(), "ab");
            std::fputs(added.c_str(), file);
            std::fclose(file);
        }
    };
    EXPECT_EQ(Convert(), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), testing::ReferenceWrap(text + added, 30).output);
}

// A device is shared by whoever uses it: it is never locked, and never the same file as another
// even where its identity says so (a terminal that is both standard input and output).
struct DeviceCase {
    const char* name;
    const char* source;  // none: the fixture's source
    const char* destination;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class Devices : public ChangingFiles, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(Devices, AreNeitherLockedNorTheSameFileAsAnother) {
    const DeviceCase& c = GetParam();
    // Shared, so that other tests running at once can hold it too; a conversion that locked the
    // device for writing would still be refused by it.
    const HeldLock otherConversion("/dev/null", LOCK_SH);
    RecordingMessageBoxService service;
    const ConversionOutcome outcome =
        RunConversion({.source = c.source != nullptr ? std::string(c.source) : source,
                       .destination = c.destination,
                       .width = 30},
                      {.messageBox = service, .files = files, .blockSize = BlockSize})
            .outcome;
    EXPECT_EQ(outcome, ConversionOutcome::Converted);
    EXPECT_THAT(service.shown, ElementsAre(Report("Conversion complete.")));
    EXPECT_EQ(ReadFile(source), text);
}

INSTANTIATE_TEST_SUITE_P(Devices, Devices,
                         ::testing::Values(DeviceCase{"destination_held_by_another_conversion",
                                                      nullptr, "/dev/null"},
                                           DeviceCase{"one_device_as_source_and_destination",
                                                      "/dev/null", "/dev/./null"}),
                         testing::NamedCase());

}  // namespace
}  // namespace foldwright
