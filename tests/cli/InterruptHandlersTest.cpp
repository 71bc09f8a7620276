#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/ChildProcess.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::Descriptor;
using testing::Finished;
using testing::Streams;
using testing::WaitFor;

const std::string Notice = "Interrupted.\n";

std::array<int, 2> NonBlockingPipe() {
    int ends[2]{-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    return {ends[0], ends[1]};
}

// A pipe filled to the brim: whatever is written next waits until the reader takes some out.
class FullPipe {
public:
    FullPipe() : FullPipe(NonBlockingPipe()) {}

    Descriptor readEnd;
    Descriptor writeEnd;
    std::string filling;

private:
    explicit FullPipe(const std::array<int, 2>& ends) : readEnd(ends[0]), writeEnd(ends[1]) {
        const std::string block(4096, 'x');
        for (ssize_t count = 0; count >= 0;) {
            count = ::write(writeEnd.get(), block.data(), block.size());
            if (count > 0) {
                filling.append(block, 0, static_cast<std::size_t>(count));
            }
        }
        EXPECT_EQ(errno, EAGAIN);
        // The flag belongs to the open pipe, which the program shares: its writes must wait.
        ::fcntl(writeEnd.get(), F_SETFL, 0);
        ::fcntl(readEnd.get(), F_SETFL, 0);
    }
};

// Everything that comes out of `fd` until its last writer closes it, for at most ten seconds.
std::string ReadToTheEnd(int fd) {
    std::string read;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd ready{fd, POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline && ::poll(&ready, 1, 100) >= 0) {
        if (ready.revents == 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        read.append(buffer, static_cast<std::size_t>(count));
    }
    return read;
}

// Whether the process has a handler in place for `signal`, as the system reports it.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// Whether the process's main thread blocks `signal`, as the system reports it.
bool Blocks(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigBlk:")) {
            const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
            return (blocked >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// Whether the process still runs: not ended, not even as a zombie waiting to be reaped.
bool Runs(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:")) {
            return line.find('Z') == std::string::npos;
        }
    }
    return false;
}

// Whether one of the process's threads waits in a write to standard error.
bool WritesToStandardError(pid_t pid) {
    const std::string writing = std::to_string(SYS_write) + " 0x2 ";
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream call(task.path() / "syscall");
        std::string line;
        if (std::getline(call, line) && line.starts_with(writing)) {
            return true;
        }
    }
    return false;
}

struct SecondInterruption {
    int first;
    int second;
    bool secondThread;
};

void PrintTo(const SecondInterruption& c, std::ostream* os) {
    *os << sigabbrev_np(c.first) << " then " << sigabbrev_np(c.second)
        << (c.secondThread ? " on two threads" : "");
}

class InterruptionWhileTheNoticeIsWritten : public ::testing::TestWithParam<SecondInterruption> {};

// Standard error is a full pipe, so the handler waits in its write until the test reads; the
// second interruption comes meanwhile. The notice is written once, and the program ends by the
// interruption that came first.
TEST_P(InterruptionWhileTheNoticeIsWritten, NeitherRepeatsTheNoticeNorCutsItShort) {
    const SecondInterruption& c = GetParam();
    if (!std::ifstream("/proc/self/syscall")) {
        GTEST_SKIP() << "the system does not show which call a thread waits in";
    }
    FullPipe error;
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    std::vector<std::string> arguments;
    if (c.secondThread) {
        arguments.push_back("--second-thread");
    }
    Child program(FOLDWRIGHT_WAITS_FOR_INTERRUPTION_PATH, arguments,
                  Streams{devNull.get(), -1, error.writeEnd.get()});
    error.writeEnd.reset();
    ASSERT_TRUE(WaitFor([&] { return Catches(program.pid(), c.first); }))
        << "the handlers were never armed";
    ::kill(program.pid(), c.first);
    ASSERT_TRUE(WaitFor([&] { return WritesToStandardError(program.pid()); }))
        << "the notice was never written";
    ::kill(program.pid(), c.second);
    const std::string written = ReadToTheEnd(error.readEnd.get());
    const Finished finished = program.finish();
    EXPECT_EQ(finished.signal, c.first);
    EXPECT_EQ(written.substr(0, error.filling.size()), error.filling);
    EXPECT_EQ(written.substr(std::min(written.size(), error.filling.size())), Notice);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, InterruptionWhileTheNoticeIsWritten,
    ::testing::Values(
        SecondInterruption{SIGTERM, SIGTERM, false}, SecondInterruption{SIGINT, SIGINT, false},
        SecondInterruption{SIGHUP, SIGHUP, false}, SecondInterruption{SIGTERM, SIGINT, false},
        SecondInterruption{SIGINT, SIGHUP, false}, SecondInterruption{SIGHUP, SIGTERM, false},
        SecondInterruption{SIGTERM, SIGTERM, true}, SecondInterruption{SIGINT, SIGINT, true},
        SecondInterruption{SIGTERM, SIGINT, true}, SecondInterruption{SIGINT, SIGHUP, true}),
    [](const auto& i) {
        return std::string(sigabbrev_np(i.param.first)) + "_then_" + sigabbrev_np(i.param.second) +
               (i.param.secondThread ? "_on_two_threads" : "");
    });

// The handlers remove the new copy's hidden name before they tell, so an interruption leaves
// nothing beside the save file.
TEST(InterruptHandlers, RemoveTheFileTheyWereGivenBeforeTheNoticeAndTheEnd) {
    const fs::path copy =
        fs::temp_directory_path() / (".saved.txt.foldwright-test-" + std::to_string(::getpid()));
    std::ofstream(copy) << "a part of the new copy";
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child program(FOLDWRIGHT_WAITS_FOR_INTERRUPTION_PATH, {"--remove", copy.string()},
                  devNull.get());
    ASSERT_TRUE(WaitFor([&] { return Catches(program.pid(), SIGTERM); }))
        << "the handlers were never armed";
    ::kill(program.pid(), SIGTERM);
    const Finished finished = program.finish();
    EXPECT_EQ(finished.signal, SIGTERM);
    EXPECT_EQ(finished.err, Notice);
    EXPECT_FALSE(fs::exists(copy));
    fs::remove(copy);
}

// While the new copy takes the save file's place, an interruption waits; once the handlers are
// disarmed and it is let through, it ends the program as it would have without them, silently:
// the save file is whole by then.
TEST(InterruptHandlers, HeldInterruptionsWaitAndThenEndTheProgramSilently) {
    int input[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    Descriptor readEnd(input[0]);
    Descriptor writeEnd(input[1]);
    Child program(FOLDWRIGHT_WAITS_FOR_INTERRUPTION_PATH, {"--hold"}, readEnd.get());
    readEnd.reset();
    ASSERT_TRUE(WaitFor([&] { return Blocks(program.pid(), SIGTERM); }))
        << "the interruptions were never held";
    ::kill(program.pid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Runs(program.pid())) << "the held interruption ended the program";
    writeEnd.reset();
    const Finished finished = program.finish();
    EXPECT_EQ(finished.signal, SIGTERM);
    EXPECT_EQ(finished.err, "");
}

}  // namespace
}  // namespace foldwright
