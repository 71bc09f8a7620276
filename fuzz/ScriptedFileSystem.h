#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/ConversionObserver.h"
#include "conversion/files/FileSystem.h"

namespace foldwright::fuzzing {

inline const std::string SourcePath = "source.txt";
inline const std::string DestinationPath = "destination.txt";

// What goes wrong at one call of the file layer. A kind that does not apply to the call it
// lands on (a short transfer on an open, a held lock on a read) does nothing.
enum class FaultKind : std::uint8_t {
    // The call fails with the error number of the fault's parameter, and so does the
    // conversion, except when it is the source that fails to close: that loses nothing.
    Failed,
    Short,  // a read or write moves fewer bytes than asked, at least one: no fault
    // A signal cut the call short before anything moved: no fault, the core makes it again.
    // Opens, locks, reads, writes and the emptying can be interrupted; inspecting and closing
    // cannot (fstat does not answer EINTR, and a close is never made again).
    Interrupted,
    // On a lock: another conversion holds a conflicting one. On putting the new copy in place:
    // another program saved a file at the destination meanwhile, which is kept.
    LockHeld,
    LockUnsupported,  // on a lock: the file system cannot lock: no fault
    // Before this read of the source, something cuts the source shorter than it was when it
    // was opened, while some of it is still unread.
    Shrink,
    Grow,  // before this read of the source, something appends to it: no fault
};
inline constexpr int FaultKinds = 7;

struct Fault {
    std::size_t call = 0;  // which call of the layer, counted from 0 over every call
    FaultKind kind = FaultKind::Failed;
    std::uint8_t parameter = 0;
};

// Which file the destination's path names.
enum class DestinationKind {
    Separate,  // a file of its own, with some older content
    Missing,   // no file yet: the new copy makes it (opening it to write in place, an empty one)
    LinkToSource,  // the source itself, through a link
    // A link to the source on a layered file system: opening it for writing copies the source
    // up into a new file, which the source's open handle reports as its identity from then on.
    CopiedUp,
    // A character device that takes every byte, such as a terminal or /dev/null. It reports the
    // source's own identity, which must not count: a device is never the same file as another.
    Device,
    // Standard output that the program was started without, held by /dev/null opened for reading:
    // every write fails with EBADF.
    ClosedStream,
    // A file of its own, with some older content, that has a second name: it is written in
    // place, as replacing it would part the names.
    SecondName,
};
inline constexpr int DestinationKinds = 7;

struct Script {
    std::string source;
    std::string destination;  // the older content of a separate destination
    DestinationKind destinationKind = DestinationKind::Separate;
    // A pipe has no size to fall short of: it cannot shrink, and ends where its writer stops. A
    // pipe has no link that a conversion could tell from another pipe: with a pipe source, the
    // kinds that link to it give a Device.
    bool sourceIsPipe = false;
    // The source's size as the system gives it is larger than what it holds, and stays so (sysfs
    // gives every file 4096): the end comes before that size, and nothing changed. Such a source
    // cannot be seen to shrink.
    bool sourceSizeOverstated = false;
    // The conversion writes on a thread of its own. The calls come one at a time, but which
    // number a call gets depends on the timing. A failed write stops the reads only at the
    // conversion's next hand-over or read, and a failed read lets the writes handed over before
    // it still be made: on one thread those would have come first.
    bool writingThread = false;
    std::vector<Fault> faults;
};

enum class Role { Source, Destination };

// True when a source starting with `bytes` is UTF-16 or UTF-32 by its byte-order mark.
bool StartsWithWideMark(std::string_view bytes);

// A file layer held in memory that plays a script: the files it starts with and the faults at
// the calls it counts. It is also the conversion's observer, so that it can tell whether the
// destination is changed only while it is announced as incomplete. Every call that breaks a
// rule of the conversion ends the run through Violation; what happened is kept for the checks
// that follow the run.
class ScriptedFileSystem final : public FileSystem, public ConversionObserver {
public:
    explicit ScriptedFileSystem(Script script);

    SystemResult openSource(const std::string& path, FileHandle& file) override;
    SystemResult openDestination(const std::string& path, FileHandle& file) override;
    // The files are named by path only; a standard stream is a closed one (EBADF).
    SystemResult openStandardInput(FileHandle&) override { return {SystemResult::Kind::Failed, 9}; }
    SystemResult openStandardOutput(FileHandle&) override {
        return {SystemResult::Kind::Failed, 9};
    }
    SystemResult inspect(FileHandle file, FileFacts& facts) override;
    SystemResult lock(FileHandle file, LockKind kind) override;
    SystemResult read(FileHandle file, char* buffer, std::size_t size, std::size_t& count) override;
    SystemResult write(FileHandle file, const char* data, std::size_t size,
                       std::size_t& count) override;
    SystemResult empty(FileHandle file) override;
    SystemResult close(FileHandle file) override;
    std::string reason(int code) const override;

    // The new copy: made for a separate or missing destination, which then changes only when the
    // whole copy takes its place; every other kind is written in place.
    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override;
    SystemResult planNewCopy(const std::string& path, FileHandle destination,
                             NewCopy& copy) override;
    SystemResult createNewCopy(FileHandle destination, NewCopy& copy) override;
    SystemResult flush(FileHandle file) override;
    SystemResult replaceWithNewCopy(FileHandle destination, NewCopy& copy, bool durable) override;
    SystemResult discardNewCopy(NewCopy& copy) override;

    void destinationWriting(const WritingWay& way) override;
    void progressed(const ConversionProgress& progress) override;
    void destinationReplacing() override;
    void destinationReleased() override;

    // The faults that decide that nothing, or not everything, could be converted.
    struct Decisive {
        std::optional<int> firstFailure;    // the error number of the first failed call
        std::vector<int> failures;          // those of every failed call, in order
        bool failedBeforeEmptying = false;  // that call came before the destination could change
        std::optional<Role> lockHeld;       // whose lock was held first
        bool sameFile = false;              // the destination opened on the source's file
        bool shrunk = false;                // the source became shorter than it was when opened
        bool superseded = false;            // another program saved at the destination meanwhile
        bool any() const { return firstFailure || lockHeld || sameFile || shrunk || superseded; }
    };
    const Decisive& decisive() const { return decisive_; }

    std::size_t calls() const { return calls_; }
    bool writingThread() const { return writingThread_; }
    bool anyOpen() const { return !open_.empty(); }
    // The bytes that reads of the source handed over, in order.
    const std::string& served() const { return served_; }
    // What the source holds now: its bytes at the start, changed only by the script.
    const std::string& sourceContent() const { return files_[SourceFile].content; }
    // What the file that the destination's path names holds now, and what it would hold had
    // the conversion not changed it.
    const std::string& destinationContent() const;
    const std::string& destinationBefore() const { return destinationBefore_; }
    bool destinationChanged() const { return destinationChanged_; }
    bool destinationExists() const { return destinationFile_.has_value(); }
    // A new copy was made for the destination, which then changed only by its replacement.
    bool newCopyMade() const { return copyFile_.has_value(); }
    bool replaced() const { return replaced_; }
    // A new copy still stands under its hidden name.
    bool copyLeft() const { return copyNamed_; }
    // What another program saved at the destination while a conversion ran.
    static constexpr std::string_view SavedMeanwhile = "saved by another program\r\n";
    bool incompleteAnnounced() const { return announced_; }

    // The layer's words for a fault's error number.
    static std::string Reason(int code);

private:
    struct File {
        FileIdentity identity;
        bool isRegular;  // a regular file, the only stored kind here; else a pipe or a device
        std::string content;
        bool writesFail = false;
    };
    struct Handle {
        std::size_t file;
        Role role;
        std::size_t offset = 0;
        std::optional<LockKind> lock;  // the lock it holds
        bool claimed = false;  // locked, or the file system cannot lock: nobody else can hold it
    };
    static constexpr std::size_t SourceFile = 0;

    // `name` says which call it is, for the trace.
    std::optional<Fault> next(const char* name);
    Handle& handleOf(FileHandle file);
    FileHandle opened(std::size_t file, Role role);
    // Fails the call and stops the conversion; `beforeEmptying` when the destination cannot
    // have changed yet.
    SystemResult failed(const Fault& fault, bool beforeEmptying);
    SystemResult failedWith(int code, bool beforeEmptying);
    // The answer of a call that the script makes fail or interrupts, if it does.
    std::optional<SystemResult> struck(const std::optional<Fault>& fault, bool beforeEmptying);
    bool lockConflicts(const Handle& asking, LockKind kind) const;
    void changeSource(const Fault& fault);
    void checkDestinationMayChange(const Handle& handle) const;
    SystemResult openDestinationFile(const std::optional<Fault>& fault, const std::string& path,
                                     bool create, FileHandle& file);
    bool writtenInPlace() const;
    void putCopyInPlace();
    std::size_t announcedSize(const File& file) const;
    bool isOpen(Role role) const;

    std::vector<File> files_;
    std::optional<std::size_t> destinationFile_;  // the file the destination's path names
    std::optional<std::size_t> copyFile_;         // the new copy, once made
    std::string hidden_;                          // its hidden name, once planned
    bool copyNamed_ = false;
    bool replaced_ = false;
    bool replacing_ = false;
    bool copyWritten_ = false;  // the observer was told that the copy takes the destination's place
    DestinationKind destinationKind_;
    std::vector<Fault> faults_;
    std::map<FileHandle, Handle> open_;
    FileHandle nextHandle_ = 3;
    std::size_t calls_ = 0;
    std::string served_;
    std::optional<std::size_t> sourceSizeWhenOpened_;
    std::optional<std::size_t> overstatedSourceSize_;
    bool grown_ = false;
    bool sourceReportsCopy_ = false;
    bool sourceOpened_ = false;
    bool destinationOpened_ = false;
    bool announced_ = false;
    bool released_ = false;
    bool destinationChanged_ = false;
    std::string destinationBefore_;
    Decisive decisive_;
    bool stopped_ = false;  // a fault ended the conversion: only closing may follow
    // With a writing thread: the reads (with their size checks) or the writes that may still
    // follow the failed call on the other thread.
    std::string_view goesOn_;
    std::string_view call_;  // the name of the call being made
    bool writingThread_ = false;
    // With a writing thread, the calls and the observer's come from two threads.
    mutable std::mutex mutex_;
    bool trace_ = false;
};

}  // namespace foldwright::fuzzing
