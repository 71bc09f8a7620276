#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
    };
    Kind kind = Kind::Done;
    int code = 0;  // the platform's error number (errno, GetLastError()) unless Done

    bool ok() const { return kind == Kind::Done; }
};

enum class LockKind { Shared, Exclusive };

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
    // The system's own words for one of its error numbers, in UTF-8, with no full stop.
    virtual std::string reason(int code) const = 0;
};

// The file layer of the platform that the program is built for.
FileSystem& PlatformFileSystem();

}  // namespace foldwright
