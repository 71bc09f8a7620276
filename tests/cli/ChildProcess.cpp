/*
 * Starts a program with posix_spawn, catches its output on two pipes and reports how it ended. The
 * Child constructor makes the pipes and starts the process; finish() then reads both pipes to
 * their end, reaps the process and returns the result. A pid_ of -1 means that there is nothing to
 * wait for, because the start failed or the process has been reaped. finish() tests this before it
 * touches the pipes, and the destructor before it kills a process that was left running.
 */
#include "tests/cli/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace foldwright::testing {

namespace {

// Collects what the child writes to both pipes until it closes them. A child that hangs (for
// instance waiting for input it should not read) is killed rather than left to stall the suite.
bool DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
    // One deadline covers the whole run, so a child that keeps writing a little at a time cannot
    // push it back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&out, &err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Both pipes are polled together: reading one to its end first could leave the child
        // blocked on the other once that one is full.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // poll skips a negative descriptor, so a pipe at its end no longer wakes the loop.
                // The Descriptor in Child still owns the real number and closes it.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

}  // namespace

void Descriptor::reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Descriptor OpenFile(const std::string& path, int flags) {
    return Descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0644));
}

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             int standardInput, const std::string& workingDirectory)
    : Child(program, arguments, Streams{standardInput, -1, -1, workingDirectory}) {}

Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const Streams& streams) {
    const int standardInput = streams.in;
    const std::string& workingDirectory = streams.workingDirectory;
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2 failed";
        return;
    }
    out_ = std::make_unique<Descriptor>(outPipe[0]);
    err_ = std::make_unique<Descriptor>(errPipe[0]);
    // These write ends close when the constructor returns. If the parent kept one open, its pipe
    // would not report its end and DrainPipes would wait until the deadline.
    const Descriptor outWrite(outPipe[1]), errWrite(errPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, standardInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, streams.out >= 0 ? streams.out : outWrite.get(),
                                     STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, streams.err >= 0 ? streams.err : errWrite.get(),
                                     STDERR_FILENO);
    if (!workingDirectory.empty()) {
        // The child changes folder before the program is started, so a relative `program` would be
        // looked up from there. The parent's own folder stays as it is.
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in argv, which must not change or go before posix_spawn
    // has returned.
    std::vector<char*> pointers;
    for (auto& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

Finished Child::finish() {
    Finished finished;
    if (pid_ < 0) {
        return finished;
    }
    // After a timeout the killed child is still reaped below, and the result then shows status -1
    // and signal SIGKILL.
    if (!DrainPipes(out_->get(), err_->get(), finished.out, finished.err)) {
        ::kill(pid_, SIGKILL);
        ADD_FAILURE() << "the program did not finish";
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A second finish() now returns an empty result, and the destructor cannot signal a process
    // that has since been given the same number.
    pid_ = -1;
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return finished;
}

Child::~Child() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
}

Finished RunCli(const std::vector<std::string>& arguments, int standardInput,
                const std::string& workingDirectory) {
    return Child(FOLDWRIGHT_CLI_PATH, arguments, standardInput, workingDirectory).finish();
}

Finished RunCli(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    return RunCli(arguments, devNull.get(), workingDirectory);
}

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace foldwright::testing
