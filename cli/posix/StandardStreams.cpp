/*
 * Hands out duplicates of standard input and output, so that closing one leaves the standard
 * descriptor itself open.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/StandardStreams.h"

namespace foldwright::cli {

namespace {

SystemResult Duplicate(int fd, FileHandle& file) {
    // The copy gets the lowest free number and is closed on exec; on failure `file` keeps its old
    // value.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return {SystemResult::Kind::Failed, errno};
    }
    file = copy;
    return {};
}

}  // namespace

SystemResult OpenStandardInput(FileHandle& file) {
    return Duplicate(STDIN_FILENO, file);
}

SystemResult OpenStandardOutput(FileHandle& file) {
    return Duplicate(STDOUT_FILENO, file);
}

}  // namespace foldwright::cli
