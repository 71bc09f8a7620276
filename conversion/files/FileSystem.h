#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "conversion/files/WritingWay.h"

namespace foldwright {

// An open file of the platform's file layer. What the number means is the layer's business.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFileHandle = -1;

// Which file an open handle reaches, however its path was spelled: device and inode on POSIX (the
// device number alone for a block device, which several nodes may name), volume serial number and
// file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    // False where the layer could not tell the volume: the file number alone then decides, which
    // may take two files for one but never one file for two.
    bool volumeKnown = true;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a conversion needs to know of an open file, as the system tells it at that moment.
struct FileFacts {
    FileIdentity identity;
    bool isRegular = false;  // a regular file: it has a size and can be emptied
    std::uint64_t size = 0;  // of a regular file; 0 for devices and pipes
    // A regular file or a block device: what is written replaces what it held, so it can be lost.
    // Only such a file has an identity that counts and takes locks; a terminal, another
    // character device, a pipe or a socket is never the same file as another.
    bool isStored = false;
};

// Whether two open files are one stored file.
inline bool SameStoredFile(const FileFacts& a, const FileFacts& b) {
    const FileIdentity& x = a.identity;
    const FileIdentity& y = b.identity;
    const bool sameVolume = x.volume == y.volume || !x.volumeKnown || !y.volumeKnown;
    return a.isStored && b.isStored && x.file == y.file && sameVolume;
}

// The platform's answer to one call.
struct SystemResult {
    enum class Kind {
        Done,
        Interrupted,      // a signal cut the call short before anything moved: make it again
        LockHeld,         // another open file holds a lock that conflicts with the one asked for
        LockUnsupported,  // the file system cannot lock this file
        Failed,           // `code` says why
        // The layer cannot do this for this file: the caller takes the way every layer has.
        Unsupported,
        // The path no longer names the file that was opened there: another program saved over
        // it, moved it or, for a path that named nothing, made a file of that name meanwhile.
        Superseded,
    };
    Kind kind = Kind::Done;
    int code = 0;  // the platform's error number (errno, GetLastError()) unless Done

    bool ok() const { return kind == Kind::Done; }
};

enum class LockKind { Shared, Exclusive };

// A new file beside the destination that takes the destination's place only once it is whole,
// so that whatever stops the conversion before leaves the destination as it was.
struct NewCopy {
    // The path that the copy is to take: the destination's own, its symbolic links followed, so
    // that the links stay and the file at their end is replaced.
    std::string target;
    // The name beside the target that the copy has, or is given, before it takes its place. An
    // interruption removes what stands there; it is known before the copy is made so that the
    // removal can be prepared in advance.
    std::string hidden;
    FileHandle file = NoFileHandle;  // the copy, open for writing, once made
    bool named = false;              // the copy stands at `hidden` (else nothing names it yet)
    // Set by planNewCopy when it answers Unsupported: why the destination stays in place.
    InPlaceReason inPlaceBecause = InPlaceReason::NotRegularFile;
};

// The file layer of one platform, at the level of whole files. Every call returns at once with
// the system's answer; none retries, so that the core alone decides what an interruption or a
// short transfer means. Paths are UTF-8 on Windows and the file system's own bytes elsewhere.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens an existing file for reading. A folder is refused.
    virtual SystemResult openSource(const std::string& path, FileHandle& file) = 0;
    // Opens a file for writing, creating it when it is missing. Its content stays as it was.
    virtual SystemResult openDestination(const std::string& path, FileHandle& file) = 0;
    // The program's standard input or output: a new handle on the same open stream, so that
    // closing it leaves the stream itself open.
    virtual SystemResult openStandardInput(FileHandle& file) = 0;
    virtual SystemResult openStandardOutput(FileHandle& file) = 0;
    virtual SystemResult inspect(FileHandle file, FileFacts& facts) = 0;
    // Takes a lock on the whole file without waiting for it; it is held until the file closes.
    virtual SystemResult lock(FileHandle file, LockKind kind) = 0;
    // Reads up to `size` bytes; `count` 0 with Done means the end of the file.
    virtual SystemResult read(FileHandle file, char* buffer, std::size_t size,
                              std::size_t& count) = 0;
    // Writes at least one of `size` (> 0) bytes, or fails: a device that takes nothing is full.
    virtual SystemResult write(FileHandle file, const char* data, std::size_t size,
                               std::size_t& count) = 0;
    // Cuts a regular file to length 0.
    virtual SystemResult empty(FileHandle file) = 0;
    // Releases the handle, whatever the result. A failure may mean that output was lost.
    virtual SystemResult close(FileHandle file) = 0;

    // The new copy. A layer that answers Unsupported to openExistingDestination writes every
    // destination in place, through openDestination and empty; the later calls are then never
    // made. The caller makes them in this order: openExistingDestination, planNewCopy,
    // createNewCopy, writes, flush, replaceWithNewCopy; discardNewCopy after any failure.

    // Opens the destination for writing as openDestination does, but creates nothing: Done with
    // `file` left NoFileHandle when the path names no file yet (also a link that leads nowhere).
    virtual SystemResult openExistingDestination(const std::string& path, FileHandle& file) {
        (void)path;
        (void)file;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // Decides whether the destination at `path`, open as `destination` (NoFileHandle when there
    // is none yet), gets a new copy, and where: Unsupported when it is to be written in place
    // (not a regular file, more than one name, an owner that a new file could not be given, a
    // folder where no file can be made), with the reason in `copy.inPlaceBecause`. Creates
    // nothing.
    virtual SystemResult planNewCopy(const std::string& path, FileHandle destination,
                                     NewCopy& copy) {
        (void)path;
        (void)destination;
        copy.inPlaceBecause = InPlaceReason::NoNewCopies;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // Makes the planned copy, empty, with the destination's owner, group, extended attributes
    // and permissions where there is a destination.
    virtual SystemResult createNewCopy(FileHandle destination, NewCopy& copy) {
        (void)destination;
        (void)copy;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // Makes sure that what was written to the file is on the storage.
    virtual SystemResult flush(FileHandle file) {
        (void)file;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // Puts the whole copy in the target's place in one step: gives it its hidden name if it has
    // none, closes it (`copy.file` is NoFileHandle after, whatever the answer), and once the
    // target still names the file open as `destination` (still nothing, for NoFileHandle) moves
    // it there; Superseded otherwise, and nothing is replaced; LockHeld when another program
    // holds the target open so that it cannot be replaced. With `durable` the folder's change
    // is flushed too. After a failure the copy may still stand at its hidden name.
    virtual SystemResult replaceWithNewCopy(FileHandle destination, NewCopy& copy, bool durable) {
        (void)destination;
        (void)copy;
        (void)durable;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // Removes the copy's name, if it has one; closing its handle is close()'s.
    virtual SystemResult discardNewCopy(NewCopy& copy) {
        (void)copy;
        return {SystemResult::Kind::Unsupported, 0};
    }
    // The system's own words for one of its error numbers, in UTF-8, with no full stop.
    virtual std::string reason(int code) const = 0;
};

// The file layer of the platform that the program is built for.
FileSystem& PlatformFileSystem();

}  // namespace foldwright
