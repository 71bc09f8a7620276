#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace foldwright {

// The POSIX calls that the file layer makes, behind one seam so that tests can make them fail
// (a full disk, a short write, an interrupted read) exactly where they want. Each call has the
// contract of its POSIX namesake: -1 and errno on failure.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fstat(int fd, struct stat* status);
    virtual int ftruncate(int fd, off_t length);
    virtual int close(int fd);
};

}  // namespace foldwright
