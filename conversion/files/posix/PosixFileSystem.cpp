/*
 * Carries out each file operation with a POSIX call and answers with a SystemResult that holds
 * errno on failure, while handles, facts and byte counts go out through reference parameters.
 * Opening never cuts a file short: emptying is a call of its own, so a destination can be
 * inspected and locked while its old contents still stand. Reads and writes may move less than was
 * asked, which leaves the loop to the caller. Work on a new copy goes to the posix functions,
 * except that its descriptor is closed here, between naming and moving it.
 */
#include "conversion/files/posix/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace foldwright {

namespace {

// All 64 bits set; inspect puts it where a file's identity has its st_dev.
constexpr std::uint64_t BlockDeviceVolume = ~std::uint64_t{0};

SystemResult Done() {
    return {};
}

// The answer for a call that failed and left its reason in errno.
SystemResult FromErrno() {
    // Read before anything else can overwrite errno. EINTR gets its own kind, so a caller can tell
    // an interrupted call from one that really failed.
    const int code = errno;
    return {code == EINTR ? SystemResult::Kind::Interrupted : SystemResult::Kind::Failed, code};
}

int Descriptor(FileHandle file) {
    return static_cast<int>(file);
}

SystemResult Open(const std::string& path, int flags, FileHandle& file) {
    // The mode counts only when O_CREAT makes the file, and the umask narrows it. O_CLOEXEC keeps
    // the descriptor out of programs started later; O_NOCTTY stops a terminal's path from becoming
    // the controlling terminal.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return FromErrno();
    }
    file = fd;
    return Done();
}

// A new descriptor on the stream's open file: closing it leaves the stream open.
SystemResult Duplicate(int fd, FileHandle& file) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return FromErrno();
    }
    file = copy;
    return Done();
}

}  // namespace

SystemResult PosixFileSystem::openSource(const std::string& path, FileHandle& file) {
    // Held locally until the folder check has passed, so a refused path leaves the caller's handle
    // untouched.
    FileHandle opened = NoFileHandle;
    if (const SystemResult result = Open(path, O_RDONLY, opened); !result.ok()) {
        return result;
    }
    // A folder opens for reading on Linux and fails only at the first read; refuse it here.
    struct stat status {};
    if (::fstat(Descriptor(opened), &status) != 0 || S_ISDIR(status.st_mode)) {
        // The code is taken before close, which may change errno. A failed fstat leaves the zeroed
        // status, which is no folder, so errno is chosen then.
        const int code = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(Descriptor(opened));
        return {SystemResult::Kind::Failed, code};
    }
    file = opened;
    return Done();
}

SystemResult PosixFileSystem::openDestination(const std::string& path, FileHandle& file) {
    return Open(path, O_WRONLY | O_CREAT, file);
}

SystemResult PosixFileSystem::openStandardInput(FileHandle& file) {
    return Duplicate(STDIN_FILENO, file);
}

SystemResult PosixFileSystem::openStandardOutput(FileHandle& file) {
    return Duplicate(STDOUT_FILENO, file);
}

SystemResult PosixFileSystem::inspect(FileHandle file, FileFacts& facts) {
    struct stat status {};
    if (::fstat(Descriptor(file), &status) != 0) {
        return FromErrno();
    }
    const bool isBlockDevice = S_ISBLK(status.st_mode);
    // A device number is no inode: the volume part keeps it apart from every stored file's.
    facts.identity =
        isBlockDevice ? FileIdentity{BlockDeviceVolume, static_cast<std::uint64_t>(status.st_rdev)}
                      : FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                     static_cast<std::uint64_t>(status.st_ino)};
    facts.isRegular = S_ISREG(status.st_mode);
    facts.isStored = facts.isRegular || isBlockDevice;
    // A block device counts as stored yet reports 0, so a size of 0 means an empty file only when
    // isRegular is set.
    facts.size = facts.isRegular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return Done();
}

SystemResult PosixFileSystem::lock(FileHandle file, LockKind kind) {
    // LOCK_NB answers at once instead of waiting for the holder. The lock belongs to the open
    // file, not the descriptor, so on a duplicated standard stream it outlasts the duplicate's
    // close.
    if (::flock(Descriptor(file), (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) {
        return Done();
    }
    const int code = errno;
    switch (code) {
        case EWOULDBLOCK:
            return {SystemResult::Kind::LockHeld, code};
        // These say that the file cannot be locked at all, which a caller may treat differently
        // from a lock held elsewhere.
        case EOPNOTSUPP:
        case ENOLCK:
        case EINVAL:
            return {SystemResult::Kind::LockUnsupported, code};
        default:
            return FromErrno();
    }
}

SystemResult PosixFileSystem::read(FileHandle file, char* buffer, std::size_t size,
                                   std::size_t& count) {
    // A count of 0 with success is the end of the input.
    const ssize_t got = ::read(Descriptor(file), buffer, size);
    if (got < 0) {
        return FromErrno();
    }
    count = static_cast<std::size_t>(got);
    return Done();
}

SystemResult PosixFileSystem::write(FileHandle file, const char* data, std::size_t size,
                                    std::size_t& count) {
    const ssize_t put = ::write(Descriptor(file), data, size);
    if (put < 0) {
        return FromErrno();
    }
    // No progress without an errno is reported as a full disk, so that a caller's loop cannot spin
    // forever. The size must be above 0, as writing nothing also returns 0.
    if (put == 0) {
        return {SystemResult::Kind::Failed, ENOSPC};
    }
    count = static_cast<std::size_t>(put);
    return Done();
}

SystemResult PosixFileSystem::empty(FileHandle file) {
    // The file position does not move, so later writes start at the beginning only if nothing was
    // written through this descriptor before.
    return ::ftruncate(Descriptor(file), 0) == 0 ? Done() : FromErrno();
}

SystemResult PosixFileSystem::close(FileHandle file) {
    // The descriptor is gone after a failed close, even after EINTR: never retried.
    if (::close(Descriptor(file)) == 0) {
        return Done();
    }
    return {SystemResult::Kind::Failed, errno};
}

std::string PosixFileSystem::reason(int code) const {
    return std::generic_category().message(code);
}

SystemResult PosixFileSystem::openExistingDestination(const std::string& path, FileHandle& file) {
    const SystemResult result = Open(path, O_WRONLY, file);
    // No file is a success with NoFileHandle, so callers must look at the handle too. ENOENT also
    // comes when a folder in the path is missing, so this success does not promise that a file can
    // be made there.
    if (result.kind == SystemResult::Kind::Failed && result.code == ENOENT) {
        file = NoFileHandle;
        return Done();
    }
    return result;
}

SystemResult PosixFileSystem::planNewCopy(const std::string& path, FileHandle destination,
                                          NewCopy& copy) {
    return posix::PlanNewCopy(path, Descriptor(destination), copy);
}

SystemResult PosixFileSystem::createNewCopy(FileHandle destination, NewCopy& copy) {
    return posix::CreateNewCopy(Descriptor(destination), copy, naming_);
}

// Has to come before replaceWithNewCopy, which closes the copy's descriptor.
SystemResult PosixFileSystem::flush(FileHandle file) {
    return ::fsync(Descriptor(file)) == 0 ? Done() : FromErrno();
}

SystemResult PosixFileSystem::replaceWithNewCopy(FileHandle destination, NewCopy& copy,
                                                 bool durable) {
    if (const SystemResult named = posix::NameNewCopy(copy); !named.ok()) {
        return named;
    }
    // Closed before it takes the destination's place, so that a failure to close (which may
    // mean lost output) still leaves the destination as it was.
    const FileHandle file = std::exchange(copy.file, NoFileHandle);
    if (const SystemResult closed = close(file); !closed.ok()) {
        return closed;
    }
    return posix::PutNewCopyInPlace(Descriptor(destination), copy, durable);
}

SystemResult PosixFileSystem::discardNewCopy(NewCopy& copy) {
    return posix::DiscardNewCopy(copy);
}

FileSystem& PlatformFileSystem() {
    // Built on the first call with the default naming and shared by all callers.
    static PosixFileSystem files;
    return files;
}

}  // namespace foldwright
