#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foldwright::testing {

// One file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset();

private:
    int fd_;
};

// `path` opened with `flags` (close-on-exec always), created with mode 0644 where it may be.
Descriptor OpenFile(const std::string& path, int flags);

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    int signal = 0;   // the signal that ended the program, if one did
    std::string out;
    std::string err;
};

// Where a child's standard streams go: standard output and error are caught on pipes unless
// given.
struct Streams {
    int in;
    int out = -1;
    int err = -1;
    std::string workingDirectory{};
};

// A program started directly, without a shell, so that no path is interpreted on the way.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& arguments, int standardInput,
          const std::string& workingDirectory = {});
    Child(const std::string& program, const std::vector<std::string>& arguments,
          const Streams& streams);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Everything the program writes until it ends, and how it ended. A program that hangs (for
    // instance waiting for input it should not read) is killed rather than left to stall the
    // suite.
    Finished finish();

private:
    pid_t pid_ = -1;
    std::unique_ptr<Descriptor> out_;
    std::unique_ptr<Descriptor> err_;
};

// The converter under test, run to its end.
Finished RunCli(const std::vector<std::string>& arguments, int standardInput,
                const std::string& workingDirectory = {});
// The same with standard input on /dev/null.
Finished RunCli(const std::vector<std::string>& arguments,
                const std::string& workingDirectory = {});

// Waits until `done` holds, for at most ten seconds.
bool WaitFor(const std::function<bool()>& done);

}  // namespace foldwright::testing
