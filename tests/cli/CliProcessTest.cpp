#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;

// One file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Collects what the child writes to both pipes until it closes them. A child that hangs (for
// instance waiting for input it should not read) is killed rather than left to stall the suite.
bool DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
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
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

// Runs foldwright-cli directly, without a shell, so that no path is interpreted on the way.
Finished RunCli(const std::vector<std::string>& arguments, int standardInput,
                const std::string& workingDirectory = {}) {
    Finished finished;
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2 failed";
        return finished;
    }
    Descriptor outRead(outPipe[0]), outWrite(outPipe[1]), errRead(errPipe[0]), errWrite(errPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, standardInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    std::vector<std::string> argv{FOLDWRIGHT_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, FOLDWRIGHT_CLI_PATH, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << FOLDWRIGHT_CLI_PATH;
        return finished;
    }
    outWrite.reset();
    errWrite.reset();
    if (!DrainPipes(outRead.get(), errRead.get(), finished.out, finished.err)) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "foldwright-cli did not finish";
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

Finished RunCli(const std::vector<std::string>& arguments,
                const std::string& workingDirectory = {}) {
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    return RunCli(arguments, devNull.get(), workingDirectory);
}

const std::string Question =
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?";
const std::string SourceText = "The quick brown fox jumps over the lazy dog\n";
const std::string ConvertedAt10 = "The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n";
const std::string OldDestination = "an older save file\r\n";

class CliProcess : public ::testing::Test {
protected:
    // Puts the paths of this test's files in place of {src}, {dst} and {dir}.
    std::string Fill(std::string text) const {
        for (const auto& [token, value] : {std::pair<std::string, std::string>{"{src}", source},
                                           {"{dst}", destination},
                                           {"{dir}", folder.path().string()}}) {
            for (auto at = text.find(token); at != std::string::npos;
                 at = text.find(token, at + value.size())) {
                text.replace(at, token.size(), value);
            }
        }
        return text;
    }

    std::vector<std::string> Fill(const std::vector<std::string>& texts) const {
        std::vector<std::string> filled;
        for (const auto& text : texts) {
            filled.push_back(Fill(text));
        }
        return filled;
    }

    TemporaryFolder folder;
    const std::string source = folder.write("in.txt", SourceText);
    const std::string destination = folder.file("out.txt");
};

// --- Conversions: exit 0 for converted, 1 for everything else --------------------------------

struct ConversionCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::optional<std::string> destination;  // what the save file holds; none: not created
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class Conversions : public CliProcess, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversions, ExitWithTheirStatusAndReportOnStandardErrorOnly) {
    const ConversionCase& c = GetParam();
    const Finished finished = RunCli(Fill(c.arguments));
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, Fill(c.err));
    EXPECT_EQ(finished.out, "");
    if (!c.destination) {
        EXPECT_FALSE(fs::exists(destination));
    } else {
        EXPECT_EQ(ReadFile(destination), *c.destination);
    }
    EXPECT_EQ(ReadFile(source), SourceText);
}

const std::string Complete = "foldwright-cli: Conversion complete.\n";
const std::string AnsweredNo =
    "foldwright-cli: " + Question + " no (standard input is not a terminal; --yes answers yes)\n";
const std::string AnsweredYes = "foldwright-cli: " + Question + " yes (--yes)\n";

INSTANTIATE_TEST_SUITE_P(
    ExitStatus, Conversions,
    ::testing::Values(
        ConversionCase{"converted_at_seventy",
                       {"{src}", "{dst}"},
                       0,
                       Complete,
                       "The quick brown fox jumps over the lazy dog\r\n"},
        ConversionCase{"small_width_with_yes",
                       {"-w", "10", "-y", "{src}", "{dst}"},
                       0,
                       AnsweredYes + Complete,
                       ConvertedAt10},
        ConversionCase{"small_width_long_options",
                       {"--width=10", "--yes", "{src}", "{dst}"},
                       0,
                       AnsweredYes + Complete,
                       ConvertedAt10},
        ConversionCase{"negative_width_with_yes",
                       {"-w", "-9", "-y", "{src}", "{dst}"},
                       0,
                       AnsweredYes +
                           "foldwright-cli: Conversion complete.\n\n9 lines have a word longer "
                           "than 0 characters; each such word was written whole on a line of its "
                           "own.\n",
                       "The\r\nquick\r\nbrown\r\nfox\r\njumps\r\nover\r\nthe\r\nlazy\r\ndog\r\n"},
        ConversionCase{"small_width_without_a_terminal_is_declined",
                       {"-w", "10", "{src}", "{dst}"},
                       1,
                       AnsweredNo,
                       std::nullopt},
        ConversionCase{"source_not_set",
                       {"(None)", "{dst}"},
                       1,
                       "foldwright-cli: You must set \"source\" and \"Save\" files.\n",
                       std::nullopt},
        ConversionCase{"destination_not_set",
                       {"{src}", "(None)"},
                       1,
                       "foldwright-cli: You must set \"source\" and \"Save\" files.\n",
                       std::nullopt},
        ConversionCase{"same_file",
                       {"{src}", "{dir}/./in.txt"},
                       1,
                       "foldwright-cli: \"Source\" and \"Save\" files can not be the same.\n",
                       std::nullopt},
        ConversionCase{"missing_source",
                       {"{dir}/missing.txt", "{dst}"},
                       1,
                       "foldwright-cli: Could not open the source file \"{dir}/missing.txt\": No "
                       "such file or directory.\n",
                       std::nullopt},
        ConversionCase{"width_not_a_number",
                       {"-w", "abc", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number, such as 70.\n",
                       std::nullopt},
        ConversionCase{"empty_width",
                       {"--width=", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number, such as 70.\n",
                       std::nullopt},
        ConversionCase{"width_out_of_range",
                       {"-y", "-w", "99999", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number from -32768 to 32767.\n",
                       std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CliProcess, DeclinedWidthLeavesAnExistingDestinationAsItWas) {
    folder.write("out.txt", OldDestination);
    const Finished finished = RunCli({"-w", "5", source, destination});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, AnsweredNo);
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

TEST_F(CliProcess, FullDeviceFailsAndNeverReportsCompletion) {
    const Finished finished = RunCli({source, "/dev/full"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err,
              "foldwright-cli: Could not write the save file \"/dev/full\": No space left on "
              "device. The save file \"/dev/full\" is incomplete.\n");
    EXPECT_EQ(finished.out, "");
}

// Paths reach the converter untouched: a leading dash after "--", blanks, '$' and '*' included.
TEST_F(CliProcess, TakesPathsLiterallyAfterDoubleDash) {
    folder.write("-in $HOME *.txt", SourceText);
    const Finished finished = RunCli(
        {"-w", "10", "-y", "--", "-in $HOME *.txt", "-out $HOME *.txt"}, folder.path().string());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(ReadFile(folder.path() / "-out $HOME *.txt"), ConvertedAt10);
}

// --- Interactive answers through a real terminal ---------------------------------------------

struct TypedCase {
    const char* name;
    const char* typed;
    int status;
    std::string err;
    std::optional<std::string> destination;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalAnswers : public CliProcess, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TerminalAnswers, DecideTheWidthQuestion) {
    const TypedCase& c = GetParam();
    const Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        GTEST_SKIP() << "no pseudo-terminal here";
    }
    const Descriptor terminal(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(terminal.get(), 0);
    const std::string typed = c.typed;
    ASSERT_EQ(::write(master.get(), typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    const Finished finished = RunCli({"-w", "10", source, destination}, terminal.get());
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, c.err);
    EXPECT_EQ(finished.out, "");
    if (!c.destination) {
        EXPECT_FALSE(fs::exists(destination));
    } else {
        EXPECT_EQ(ReadFile(destination), *c.destination);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TerminalAnswers,
    ::testing::Values(
        TypedCase{"yes", "yes\n", 0, "foldwright-cli: " + Question + " [y/n] " + Complete,
                  ConvertedAt10},
        TypedCase{"y", "y\n", 0, "foldwright-cli: " + Question + " [y/n] " + Complete,
                  ConvertedAt10},
        TypedCase{"n", "n\n", 1, "foldwright-cli: " + Question + " [y/n] ", std::nullopt},
        TypedCase{"anything_else", "sure\n", 1, "foldwright-cli: " + Question + " [y/n] ",
                  std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

// --- Usage: exit 2 with a usage line ---------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string complaint;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongUsage : public CliProcess, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(WrongUsage, ExitsWithTwoAndAUsageLineAndConvertsNothing) {
    const UsageCase& c = GetParam();
    const Finished finished = RunCli(Fill(c.arguments));
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.err, "foldwright-cli: " + c.complaint +
                                "\nusage: foldwright-cli [-w WIDTH | --width WIDTH] [-y | --yes] "
                                "SOURCE DEST\n");
    EXPECT_EQ(finished.out, "");
    EXPECT_FALSE(fs::exists(destination));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongUsage,
    ::testing::Values(
        UsageCase{"no_arguments", {}, "expected SOURCE and DEST"},
        UsageCase{"one_path", {"{src}"}, "expected SOURCE and DEST"},
        UsageCase{"three_paths", {"{src}", "{dst}", "{dir}/more.txt"}, "expected SOURCE and DEST"},
        UsageCase{"unknown_option", {"-x", "{src}", "{dst}"}, "unknown option -x"},
        UsageCase{"width_without_text", {"{src}", "{dst}", "-w"}, "-w needs a width"}),
    [](const auto& i) { return std::string(i.param.name); });

// --- Information ----------------------------------------------------------------------------

TEST_F(CliProcess, PrintsItsVersionOnStandardOutput) {
    const Finished finished = RunCli({"--version"});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, "foldwright-cli 1.00\n");
    EXPECT_EQ(finished.err, "");
}

TEST_F(CliProcess, PrintsHelpOnStandardOutputAndConvertsNothing) {
    const Finished finished = RunCli({"--help", source, destination});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, cli::HelpText());
    EXPECT_EQ(finished.err, "");
    EXPECT_FALSE(fs::exists(destination));
}

}  // namespace
}  // namespace foldwright
