// A reader slower than any disk: takes 16 KiB from standard input, then sleeps a millisecond,
// to the end of the input, as a pager or a slow consumer at the end of a pipe would.
//
//   slow_reader < INPUT
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

// Fills `buffer` unless the input ends first; false at its end or on a failure.
bool ReadFull(std::array<char, 16 * 1024>& buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data() + got, buffer.size() - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

int main() {
    std::array<char, 16 * 1024> buffer;
    const timespec millisecond{0, 1000000};
    while (ReadFull(buffer)) {
        ::nanosleep(&millisecond, nullptr);
    }
    return 0;
}
