#include "conversion/files/posix/KeptAttributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace foldwright::posix {

SystemResult KeepAttributes(int from, int to) {
    struct stat status {};
    if (::fstat(from, &status) != 0 || ::fchown(to, status.st_uid, status.st_gid) != 0 ||
        ::fchmod(to, status.st_mode & 07777) != 0) {
        return {SystemResult::Kind::Failed, errno};
    }
    return {};
}

}  // namespace foldwright::posix
