/*
 * Lets a test hold the far end of a stream that a program uses, either a named pipe or a
 * pseudo-terminal. A FedSource makes its pipe when constructed, and connect must succeed before
 * feed, which writes through the descriptor that connect stored.
 */
#include "tests/cli/FedStreams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foldwright::testing {

FedSource::FedSource(const TemporaryFolder& folder) : path(folder.file("feed.txt")) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

bool FedSource::connect() {
    return WaitFor([&] {
        // With O_NONBLOCK, opening for writing fails at once while no reader has the pipe open, so
        // WaitFor can try again instead of hanging here.
        writer_ =
            std::make_unique<Descriptor>(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        return writer_->get() >= 0;
    });
}

void FedSource::feed(const std::string& bytes) const {
    EXPECT_EQ(::write(writer_->get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
}

PseudoTerminal::PseudoTerminal() : master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master.get() >= 0 && ::grantpt(master.get()) == 0 && ::unlockpt(master.get()) == 0) {
        terminal = std::make_unique<Descriptor>(
            ::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    }
}

std::string PseudoTerminal::read() const {
    std::string seen;
    pollfd ready{master.get(), POLLIN, 0};
    char buffer[4096];
    // Ends once 100 ms pass with nothing to read.
    while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t count = ::read(master.get(), buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return seen;
}

}  // namespace foldwright::testing
