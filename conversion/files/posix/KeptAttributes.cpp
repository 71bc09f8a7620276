#include "conversion/files/posix/KeptAttributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace foldwright::posix {

namespace {

constexpr const char* AccessAcl = "system.posix_acl_access";

SystemResult FromErrno() {
    return {SystemResult::Kind::Failed, errno};
}

// An attribute that this file system or this user cannot set is lost, as with cp -a; anything
// else that fails counts.
bool CannotBeSet(int code) {
    return code == ENOTSUP || code == EOPNOTSUPP || code == EPERM;
}

// Gone since it was listed, or (for a user's attribute) not readable to a user who may write
// the file but not read it: not kept.
bool Unreadable(int code) {
    return code == ENODATA || code == EACCES;
}

// The names of the file's extended attributes, each ended by a zero byte; empty where the file
// system has none.
SystemResult AttributeNames(int file, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(file, nullptr, 0);
        if (size < 0) {
            return CannotBeSet(errno) ? SystemResult{} : FromErrno();
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(file, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE) {  // the list grew in between: ask again
            return FromErrno();
        }
    }
}

SystemResult CopyAttribute(int from, int to, const char* name) {
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) {
            return Unreadable(errno) ? SystemResult{} : FromErrno();
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return Unreadable(errno) ? SystemResult{} : FromErrno();
        }
    }
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 && !CannotBeSet(errno)) {
        return FromErrno();
    }
    return {};
}

SystemResult CopyAttributes(int from, int to) {
    std::vector<char> names;
    if (const SystemResult listed = AttributeNames(from, names); !listed.ok()) {
        return listed;
    }
    bool hadAcl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        hadAcl = hadAcl || std::strcmp(name, AccessAcl) == 0;
        if (const SystemResult copied = CopyAttribute(from, to, name); !copied.ok()) {
            return copied;
        }
    }
    // A new file takes the folder's default ACL; the old file had none of its own.
    if (!hadAcl && ::fremovexattr(to, AccessAcl) != 0 && errno != ENODATA && !CannotBeSet(errno)) {
        return FromErrno();
    }
    return {};
}

}  // namespace

SystemResult KeepAttributes(int from, int to) {
    struct stat status {};
    if (::fstat(from, &status) != 0 || ::fchown(to, status.st_uid, status.st_gid) != 0) {
        return FromErrno();
    }
    if (const SystemResult copied = CopyAttributes(from, to); !copied.ok()) {
        return copied;
    }
    if (::fchmod(to, status.st_mode & 07777) != 0) {
        return FromErrno();
    }
    return {};
}

}  // namespace foldwright::posix
