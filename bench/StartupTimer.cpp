// Times the start and end of many short processes, one after the other, without the cost of a
// script starting each: the mean wall time per process in microseconds.
//
//   foldwright-startup-timer LIST OUTPUT PROGRAM ARGS...
//
// Runs PROGRAM once for each path in the file LIST (one per line), with {src} in ARGS replaced by
// the path and {dst} by OUTPUT; without {dst}, standard output goes to OUTPUT. OUTPUT is removed
// after each run, outside the time measured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> Arguments(int argc, char** argv, const std::string& source,
                                   const std::string& output, bool& toStandardOutput) {
    std::vector<std::string> arguments;
    toStandardOutput = true;
    for (int i = 3; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "{src}") {
            argument = source;
        } else if (argument == "{dst}") {
            argument = output;
            toStandardOutput = false;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

// Runs one process to its end; false when it could not start or did not exit with 0.
bool RunOnce(std::vector<std::string> arguments, const std::string& output, bool toStandardOutput) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (toStandardOutput) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t child = 0;
    const int started =
        ::posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: foldwright-startup-timer LIST OUTPUT PROGRAM ARGS...\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    const std::string output = argv[2];
    std::chrono::steady_clock::duration total{};
    long runs = 0;
    for (std::string source; std::getline(list, source);) {
        bool toStandardOutput = true;
        const auto arguments = Arguments(argc, argv, source, output, toStandardOutput);
        const auto start = std::chrono::steady_clock::now();
        if (!RunOnce(arguments, output, toStandardOutput)) {
            std::fprintf(stderr, "foldwright-startup-timer: %s failed on %s\n", argv[3],
                         source.c_str());
            return 1;
        }
        total += std::chrono::steady_clock::now() - start;
        ++runs;
        ::unlink(output.c_str());
    }
    if (runs == 0) {
        return 2;
    }
    const std::chrono::duration<double, std::micro> micros = total;
    std::printf("%.1f\n", micros.count() / static_cast<double>(runs));
    return 0;
}
