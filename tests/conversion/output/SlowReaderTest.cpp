#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

// What the writing thread costs where the destination is a pipe whose reader is far slower than
// the conversion: each side of the thread may wait for the other, and one that watches all the
// while it waits burns a processor for nothing, once per buffer. The conversion runs as a
// process of its own, so that its whole processor time is what the system counts for it.

namespace foldwright {
namespace {

using testing::TemporaryFolder;

// The thread's cost above one thread's, in processor time over the whole conversion: thread
// start, the hand-overs and the wake-ups are a few milliseconds; watching for a millisecond at
// each of the 128 buffers was over a hundred.
constexpr double Margin = 0.02;
// A round that a busy machine spoils is run again; the cost of watching shows in every round.
constexpr int Rounds = 3;

// Prose whose lines are wrapped at 70: words of 1 to 12 letters in lines of 20 to 400 bytes.
std::string Prose(std::size_t size) {
    std::minstd_rand random(20);
    std::string text;
    text.reserve(size + 512);
    while (text.size() < size) {
        const std::size_t lineEnd = text.size() + 20 + random() % 380;
        while (text.size() < lineEnd) {
            text.append(1 + random() % 12, static_cast<char>('a' + random() % 26));
            text += ' ';
        }
        text.back() = '\n';
    }
    text.resize(size);
    return text;
}

pid_t Spawn(const std::vector<std::string>& arguments, int in, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    std::vector<char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The processor time, user and system, of the conversion of `source` the given way (`thread` or
// `one-thread`) into a pipe to the slow reader.
double ProcessorTimeIntoSlowReader(const std::string& way, const std::string& source) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return 0;
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t reader = Spawn({FOLDWRIGHT_SLOW_READER_PATH}, pipe[0], nothing);
    const pid_t converter = Spawn(
        {FOLDWRIGHT_FORCED_WRITING_CONVERSION_PATH, way, source, "/dev/stdout"}, nothing, pipe[1]);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::close(nothing);
    int status = -1;
    rusage usage{};
    if (converter > 0) {
        ::wait4(converter, &status, 0, &usage);
    }
    int readerStatus = -1;
    if (reader > 0) {
        ::waitpid(reader, &readerStatus, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << way << ": status " << status;
    EXPECT_TRUE(WIFEXITED(readerStatus) && WEXITSTATUS(readerStatus) == 0) << "the reader";
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

TEST(WritingThreadIntoASlowReader, CostsNoMoreProcessorTimeThanOneThread) {
    TemporaryFolder folder;
    const std::string source = folder.write("prose.txt", Prose(std::size_t{32} << 20));
    std::string rounds;
    for (int round = 0; round < Rounds; ++round) {
        const double one = ProcessorTimeIntoSlowReader("one-thread", source);
        const double thread = ProcessorTimeIntoSlowReader("thread", source);
        char line[96];
        std::snprintf(line, sizeof line, "\n  one thread %.3f s, writing thread %.3f s", one,
                      thread);
        rounds += line;
        if (thread <= one + Margin) {
            return;
        }
    }
    ADD_FAILURE() << "the writing thread cost more than " << Margin
                  << " s of processor time above one thread in every round:" << rounds;
}

}  // namespace
}  // namespace foldwright
