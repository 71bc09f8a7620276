/*
 * Each method passes its arguments to the global POSIX function and returns its result with errno
 * untouched; without the leading ::, the name would find the method itself and recurse without
 * end.
 */
#include "conversion/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

namespace foldwright {

int SystemCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SystemCalls::fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

int SystemCalls::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int SystemCalls::close(int fd) {
    return ::close(fd);
}

}  // namespace foldwright
