#include "conversion/DestinationFile.h"

#include <fcntl.h>

#include <cerrno>

#include "conversion/FileError.h"

namespace foldwright {

DestinationFile::DestinationFile(const std::string& path, SystemCalls& system) : system_(system) {
    fd_ = system_.open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) {
        throw FileError(FileRole::Destination, errno, "open");
    }
    if (system_.fstat(fd_, &status_) != 0) {
        const int error = errno;
        system_.close(fd_);
        fd_ = -1;
        throw FileError(FileRole::Destination, error, "open");
    }
}

DestinationFile::~DestinationFile() {
    if (fd_ >= 0) {
        system_.close(fd_);
    }
}

bool DestinationFile::isSameFileAs(const struct stat& other) const {
    return status_.st_dev == other.st_dev && status_.st_ino == other.st_ino;
}

void DestinationFile::empty() {
    // A file that is already empty is left alone: on some file systems a truncation makes the
    // later close wait until the whole new content is on disk.
    if (S_ISREG(status_.st_mode) && status_.st_size > 0 && system_.ftruncate(fd_, 0) != 0) {
        throw FileError(FileRole::Destination, errno, "truncate");
    }
}

void DestinationFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = system_.write(fd_, data, size);
        if (count > 0) {
            data += count;
            size -= static_cast<std::size_t>(count);
        } else if (count == 0) {
            // A write that takes nothing would loop for ever; the usual cause is a full device.
            throw FileError(FileRole::Destination, ENOSPC, "write");
        } else if (errno != EINTR) {
            throw FileError(FileRole::Destination, errno, "write");
        }
    }
}

void DestinationFile::close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone after a failed close, even after EINTR, so it is never retried; and
    // since pending output may then be lost, every failure counts.
    if (system_.close(fd) != 0) {
        throw FileError(FileRole::Destination, errno, "close");
    }
}

}  // namespace foldwright
