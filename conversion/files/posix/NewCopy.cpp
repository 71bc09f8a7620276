#include "conversion/files/posix/NewCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "conversion/files/posix/KeptAttributes.h"

namespace foldwright::posix {

namespace {

// A symbolic link chain longer than this is taken for a loop, as the system takes it.
constexpr int MostLinksFollowed = 40;
constexpr std::size_t LongestName = 255;
constexpr std::string_view HiddenMark = ".foldwright-";

SystemResult Done() {
    return {};
}

SystemResult FromErrno() {
    const int code = errno;
    return {code == EINTR ? SystemResult::Kind::Interrupted : SystemResult::Kind::Failed, code};
}

SystemResult Failure(int code) {
    return {SystemResult::Kind::Failed, code};
}

SystemResult Unsupported() {
    return {SystemResult::Kind::Unsupported, 0};
}

// The folder part of a path, with its last slash; empty for a name in the current folder.
std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    return path.substr(FolderPart(path).size());
}

std::string FolderToOpen(const std::string& path) {
    const std::string folder = FolderPart(path);
    return folder.empty() ? std::string(".") : folder;
}

// The path that `path` reaches through its chain of symbolic links: the file at the end, or the
// place that a dangling link points to. The links themselves stay as they are.
SystemResult FollowLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int followed = 0; followed <= MostLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return FromErrno();
            }
            target = current;
            return Done();
        }
        if (!S_ISLNK(status.st_mode)) {
            target = current;
            return Done();
        }
        std::string link(static_cast<std::size_t>(std::max<off_t>(status.st_size, 255)) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) {
            return FromErrno();
        }
        link.resize(static_cast<std::size_t>(length));
        current = link.starts_with('/') ? link : FolderPart(current) + link;
    }
    return Failure(ELOOP);
}

// Sixteen hexadecimal digits that no other conversion picks: the hidden name is made with
// O_EXCL, and a name left behind by a killed conversion must not stop the next one.
std::string UniqueSuffix() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
        value = static_cast<std::uint64_t>(::getpid()) << 32 ^
                static_cast<std::uint64_t>(std::time(nullptr));
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// ".NAME.foldwright-0123456789abcdef" beside the target: hidden from a plain listing, and named
// after the file it is for. A long name is cut so that the whole stays within the system's limit.
std::string HiddenNameFor(const std::string& target) {
    const std::string suffix = std::string(HiddenMark) + UniqueSuffix();
    std::string name = NamePart(target);
    name.resize(std::min(name.size(), LongestName - 1 - suffix.size()));
    return FolderPart(target) + "." + name + suffix;
}

bool InGroups(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(got, 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// A new file gets the destination's owner and group only where the user may give them: the
// owner's own file in one of its groups, or any file for the superuser. Someone else's file is
// written in place, or replacing it would hand it to the user.
bool OwnerCanBeKept(const struct stat& status) {
    if (::geteuid() == 0) {
        return true;
    }
    return status.st_uid == ::geteuid() && InGroups(status.st_gid);
}

// A file mounted over a name of its folder (a bind mount, as of a container's resolv.conf) is on
// another file system than the folder: a new file there could not be renamed over it.
bool MountedOnItsOwn(const struct stat& status, const std::string& target) {
    struct stat folder {};
    return ::stat(FolderToOpen(target).c_str(), &folder) != 0 || folder.st_dev != status.st_dev;
}

// Why a destination is kept in place, if it is: a device, a pipe, a folder; a file with several
// names, which replacing would split; someone else's file; a file in a folder where the user may
// write the file but make no new one; a file mounted on its own.
std::optional<InPlaceReason> KeptInPlace(const struct stat& status, const std::string& target) {
    if (!S_ISREG(status.st_mode)) {
        return InPlaceReason::NotRegularFile;
    }
    if (status.st_nlink > 1) {
        return InPlaceReason::SeveralNames;
    }
    if (!OwnerCanBeKept(status)) {
        return InPlaceReason::OwnerNotKept;
    }
    if (::faccessat(AT_FDCWD, FolderToOpen(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return InPlaceReason::FolderClosed;
    }
    if (MountedOnItsOwn(status, target)) {
        return InPlaceReason::MountedOnItsOwn;
    }
    return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the target still names the destination's file (still nothing, without one).
SystemResult CheckTargetUnchanged(int destination, const std::string& target) {
    struct stat now {};
    if (::stat(target.c_str(), &now) != 0) {
        if (errno == ENOENT && destination < 0) {
            return Done();
        }
        return errno == ENOENT ? SystemResult{SystemResult::Kind::Superseded, ENOENT} : FromErrno();
    }
    struct stat locked {};
    if (destination < 0 || ::fstat(destination, &locked) != 0 || !SameFile(now, locked)) {
        return {SystemResult::Kind::Superseded, EEXIST};
    }
    return Done();
}

// Gives an unnamed copy its hidden name, through /proc where it is mounted, else by the
// descriptor itself (which needs a privilege that /proc does not).
SystemResult NameUnnamed(int file, const std::string& hidden) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return Done();
    }
    if (errno == ENOENT && ::linkat(file, "", AT_FDCWD, hidden.c_str(), AT_EMPTY_PATH) == 0) {
        return Done();
    }
    return Failure(errno);
}

// Moves the copy to where nothing stood, failing rather than replacing a file that another
// program made there meanwhile.
SystemResult MoveToNewName(const std::string& hidden, const std::string& target) {
    if (::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return Done();
    }
    if (errno == EEXIST) {
        return {SystemResult::Kind::Superseded, EEXIST};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return Failure(errno);
    }
    // A file system without the flag: a second name cannot replace either.
    if (::link(hidden.c_str(), target.c_str()) == 0) {
        ::unlink(hidden.c_str());
        return Done();
    }
    if (errno == EEXIST) {
        return {SystemResult::Kind::Superseded, EEXIST};
    }
    // Nor second names: the check just made is the last word.
    return ::rename(hidden.c_str(), target.c_str()) == 0 ? Done() : Failure(errno);
}

// The folder's record of the new name reaches the storage. A failure is not reported: the
// replacement has been made by then, and the file's content was flushed before it.
void FlushFolder(const std::string& target) {
    const int folder = ::open(FolderToOpen(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// A copy for an existing destination is private until it gets the destination's permissions; a
// new destination gets what any new file gets there (the umask, the folder's default ACL).
SystemResult OpenCopy(const NewCopy& planned, bool replacing, CopyNaming naming, int& file,
                      bool& named) {
    const mode_t mode = replacing ? 0600 : 0666;
    if (naming == CopyNaming::UnnamedWherePossible) {
        file = ::open(FolderToOpen(planned.target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // File systems without unnamed files refuse them, and kernels that do not know the flag
        // take it for O_DIRECTORY.
        if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            named = false;
            return file >= 0 ? Done() : FromErrno();
        }
    }
    file = ::open(planned.hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    named = true;
    return file >= 0 ? Done() : FromErrno();
}

}  // namespace

SystemResult PlanNewCopy(const std::string& path, int destination, NewCopy& copy) {
    NewCopy planned;
    if (const SystemResult followed = FollowLinks(path, planned.target); !followed.ok()) {
        return followed;
    }
    if (path.empty()) {
        return Failure(ENOENT);
    }
    if (NamePart(planned.target).empty()) {
        return Failure(EISDIR);
    }
    if (destination >= 0) {
        struct stat status {};
        if (::fstat(destination, &status) != 0) {
            return FromErrno();
        }
        if (const std::optional<InPlaceReason> reason = KeptInPlace(status, planned.target)) {
            copy.inPlaceBecause = *reason;
            return Unsupported();
        }
    }
    planned.hidden = HiddenNameFor(planned.target);
    copy = std::move(planned);
    return Done();
}

SystemResult CreateNewCopy(int destination, NewCopy& copy, CopyNaming naming) {
    int file = -1;
    bool named = false;
    if (const SystemResult opened = OpenCopy(copy, destination >= 0, naming, file, named);
        !opened.ok()) {
        return opened;
    }
    if (destination >= 0) {
        if (const SystemResult kept = KeepAttributes(destination, file); !kept.ok()) {
            ::close(file);
            if (named) {
                ::unlink(copy.hidden.c_str());
            }
            return kept;
        }
    }
    copy.file = file;
    copy.named = named;
    return Done();
}

SystemResult NameNewCopy(NewCopy& copy) {
    if (copy.named) {
        return Done();
    }
    if (const SystemResult named = NameUnnamed(static_cast<int>(copy.file), copy.hidden);
        !named.ok()) {
        return named;
    }
    copy.named = true;
    return Done();
}

SystemResult PutNewCopyInPlace(int destination, NewCopy& copy, bool durable) {
    if (const SystemResult same = CheckTargetUnchanged(destination, copy.target); !same.ok()) {
        return same;
    }
    const SystemResult moved =
        destination >= 0
            ? (::rename(copy.hidden.c_str(), copy.target.c_str()) == 0 ? Done() : Failure(errno))
            : MoveToNewName(copy.hidden, copy.target);
    if (!moved.ok()) {
        return moved;
    }
    copy.named = false;
    if (durable) {
        FlushFolder(copy.target);
    }
    return Done();
}

SystemResult DiscardNewCopy(NewCopy& copy) {
    if (!copy.named) {
        return Done();
    }
    copy.named = false;
    return ::unlink(copy.hidden.c_str()) == 0 ? Done() : Failure(errno);
}

}  // namespace foldwright::posix
