/*
 * Owns one read-only descriptor from construction until close() or destruction, and turns failures
 * to open, inspect or read it into FileError.
 */
#include "conversion/SourceFile.h"

#include <fcntl.h>

#include <cerrno>

#include "conversion/FileError.h"

namespace foldwright {

SourceFile::SourceFile(const std::string& path, SystemCalls& system) : system_(system) {
    fd_ = system_.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd_ < 0) {
        throw FileError(FileRole::Source, errno, "open");
    }
    if (system_.fstat(fd_, &status_) != 0) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        // A throwing constructor never runs the destructor, so the descriptor would leak without
        // this.
        close();
        throw FileError(FileRole::Source, error, "open");
    }
    // Opening a folder read-only succeeds, so it must be refused here.
    if (S_ISDIR(status_.st_mode)) {
        close();
        throw FileError(FileRole::Source, EISDIR, "open");
    }
}

SourceFile::~SourceFile() {
    close();
}

std::size_t SourceFile::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = system_.read(fd_, buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw FileError(FileRole::Source, errno, "read");
        }
    }
}

void SourceFile::close() {
    if (fd_ >= 0) {
        system_.close(fd_);
        // Makes the destructor's call harmless after an explicit close().
        fd_ = -1;
    }
}

}  // namespace foldwright
