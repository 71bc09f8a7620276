// The floor for timing whole runs: copies SRC to DST through user space with the reads and writes
// that foldwright-cli makes (reads that fill a buffer of two blocks, writes of one block), and
// does nothing else. What a run of foldwright-cli takes beyond this is the wrapping.
//
//   foldwright-copy-floor SRC DST
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "conversion/wrapping/TextReader.h"

namespace {

int Fail(const char* path) {
    std::fprintf(stderr, "foldwright-copy-floor: %s: %s\n", path, std::strerror(errno));
    return 1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: foldwright-copy-floor SRC DST\n");
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return Fail(argv[1]);
    }
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        return Fail(argv[2]);
    }
    constexpr std::size_t BlockSize = foldwright::TextReader::DefaultBlockSize;
    std::vector<char> buffer(2 * BlockSize);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Fail(argv[1]);
        }
        if (count == 0) {
            break;
        }
        for (std::size_t done = 0; done < static_cast<std::size_t>(count); done += BlockSize) {
            const std::size_t size = std::min(BlockSize, static_cast<std::size_t>(count) - done);
            if (!WriteAll(out, buffer.data() + done, size)) {
                return Fail(argv[2]);
            }
        }
    }
    if (::close(out) != 0) {
        return Fail(argv[2]);
    }
    ::close(in);
    return 0;
}
