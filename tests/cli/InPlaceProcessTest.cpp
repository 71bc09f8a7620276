#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/ChildProcess.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::Descriptor;
using testing::Finished;
using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;

const std::string Question =
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?";

// What tells a file that was left alone from one written anew with the same bytes.
struct Identity {
    ino_t inode = 0;
    timespec modified{};
};

Identity IdentityOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {status.st_ino, status.st_mtim};
}

bool SameIdentity(const Identity& a, const Identity& b) {
    return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

// A modification time long past, so that a file written again, even within the same tick of
// the clock, shows a new one.
void SetOldTime(const std::string& path) {
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class InPlace : public ::testing::Test {
protected:
    // Writes `name` with `bytes` and an old modification time; returns its path.
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = folder.write(name, bytes);
        SetOldTime(path);
        return path;
    }
    // Runs the converter in the folder, so that names are given as a user types them.
    Finished Run(const std::vector<std::string>& arguments) {
        return RunCli(arguments, folder.path().string());
    }

    TemporaryFolder folder;
};

// --- Several files: the long ones wrapped, the one that fits left alone ----------------------

TEST_F(InPlace, WrapsTheLongFilesKeepsTheirLineEndsAndLeavesAWrappedOneAsItWas) {
    const std::string a = Put("a.txt", "The quick brown fox jumps\n");
    const std::string b = Put("b.txt", "over the lazy dog again\r\nand again\r\n");
    const std::string c = Put("c.txt", "already\nwrapped at\nten\n");
    const Identity before = IdentityOf(c);

    const Finished finished = Run({"-i", "-y", "-w", "10", "a.txt", "b.txt", "c.txt"});

    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(ReadFile(a), "The quick\nbrown fox\njumps\n");
    EXPECT_EQ(ReadFile(b), "over the\r\nlazy dog\r\nagain\r\nand again\r\n");
    EXPECT_EQ(ReadFile(c), "already\nwrapped at\nten\n");
    EXPECT_TRUE(SameIdentity(IdentityOf(c), before)) << "the wrapped file was written again";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"})) << "a copy was left";
}

// The measure reaches every file: in columns a wide character counts two, and a file that fits
// in columns is left as it was.
TEST_F(InPlace, MeasuresEachFileAsTheOptionsSay) {
    const std::string wide = Put("wide.txt", "\u4E2D\u6587\u4E2D\u6587\u4E2D \u6587\u5B57\n");
    const std::string fits = Put("fits.txt", "e\u0301e\u0301e\u0301 e\u0301\n");
    const Identity before = IdentityOf(fits);

    const Finished finished =
        Run({"-i", "-y", "-w", "10", "--count=columns", "wide.txt", "fits.txt"});

    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(ReadFile(wide), "\u4E2D\u6587\u4E2D\u6587\u4E2D\n\u6587\u5B57\n");
    EXPECT_TRUE(SameIdentity(IdentityOf(fits), before)) << "the file that fits was written";
}

// --- The file's own line end, and what else counts as a change --------------------------------

struct EndingCase {
    const char* name;
    std::vector<std::string> options;
    std::string before;
    std::string after;
    bool leftAlone;  // same inode and modification time
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnLineEnds : public InPlace, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(OwnLineEnds, EndEveryLineAsTheFirstOneEndsAndLeaveFilesThatNeedNoChange) {
    const EndingCase& c = GetParam();
    const std::string path = Put("f.txt", c.before);
    const Identity before = IdentityOf(path);
    std::vector<std::string> arguments = {"-i", "-y", "-w", "10"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("f.txt");

    const Finished finished = Run(arguments);

    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(ReadFile(path), c.after);
    EXPECT_EQ(SameIdentity(IdentityOf(path), before), c.leftAlone);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnLineEnds,
    ::testing::Values(
        EndingCase{"lf_stays_lf", {}, "one two three\n", "one two\nthree\n", false},
        EndingCase{"crlf_stays_crlf", {}, "one two three\r\n", "one two\r\nthree\r\n", false},
        // Every line ends as the first one does.
        EndingCase{"mixed_takes_the_first", {}, "a b\r\nc d\ne\n", "a b\r\nc d\r\ne\r\n", false},
        EndingCase{"mixed_lf_first", {}, "a b\nc d\r\ne\r\n", "a b\nc d\ne\n", false},
        // No line end, or a lone CR that no written line can end with: the system's own.
        EndingCase{"no_line_end_takes_lf", {}, "one two three", "one two\nthree\n", false},
        EndingCase{"lone_cr_takes_lf", {}, "a b\rc\r", "a b\nc\n", false},
        EndingCase{"lone_cr_only_at_the_end", {}, "a b\r", "a b\n", false},
        EndingCase{
            "line_ending_overrides", {"--line-ending=crlf"}, "a b\nc\n", "a b\r\nc\r\n", false},
        EndingCase{"crlf_after_a_byte_order_mark",
                   {},
                   "\xEF\xBB\xBF"
                   "one two three\r\n",
                   "\xEF\xBB\xBF"
                   "one two\r\nthree\r\n",
                   false},
        // Nothing would change: the file is not written at all.
        EndingCase{"fitting_lf", {}, "a b\nc\n", "a b\nc\n", true},
        EndingCase{"fitting_crlf", {}, "a b\r\nc\r\n", "a b\r\nc\r\n", true},
        EndingCase{"fitting_with_a_byte_order_mark",
                   {},
                   "\xEF\xBB\xBF"
                   "a b\n",
                   "\xEF\xBB\xBF"
                   "a b\n",
                   true},
        EndingCase{"empty", {}, "", "", true},
        EndingCase{"fitting_as_asked", {"--line-ending=lf"}, "a b\nc\n", "a b\nc\n", true},
        // Each of these changes one byte or adds one, and is written.
        EndingCase{"missing_last_line_end", {}, "a b\nc", "a b\nc\n", false},
        EndingCase{"one_line_end_otherwise", {}, "a\nb\r\nc\n", "a\nb\nc\n", false},
        EndingCase{"fitting_but_asked_otherwise", {"--line-ending=crlf"}, "a\n", "a\r\n", false},
        EndingCase{"one_cut_at_the_end", {}, "a\nb\nc d e f g h\n", "a\nb\nc d e f g\nh\n", false}),
    testing::NamedCase());

// --- Refusals: each named, the others converted -----------------------------------------------

TEST_F(InPlace, RefusesLinkedFoldersStandardInputAndFilesNamedTwiceAndConvertsTheRest) {
    const std::string linked = Put("linked.txt", "one two three\n");
    fs::create_hard_link(linked, folder.file("second-name"));
    fs::create_directory(folder.file("folder.txt"));
    const std::string twice = Put("twice.txt", "four five six\n");
    const std::string good = Put("good.txt", "seven eight nine\n");
    const std::string last = Put("last.txt", "ten eleven\n");

    const Finished finished = Run({"-i", "-y", "-w", "10", "linked.txt", "good.txt", "folder.txt",
                                   "-", "twice.txt", "./twice.txt", "missing.txt", "last.txt"});

    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err,
              "foldwright-cli: The file \"linked.txt\" can not be converted in place: it has more "
              "than one name (hard links), which a new copy would part. Nothing was changed.\n"
              "foldwright-cli: Could not open the source file \"folder.txt\": Is a directory.\n"
              "foldwright-cli: Standard input (\"-\") can not be converted in place: there is no "
              "file to replace.\n"
              "foldwright-cli: The file \"twice.txt\" is named more than once (also through "
              "another path or link); it was converted under none of its names. Nothing was "
              "changed.\n"
              "foldwright-cli: The file \"./twice.txt\" is named more than once (also through "
              "another path or link); it was converted under none of its names. Nothing was "
              "changed.\n"
              "foldwright-cli: Could not open the source file \"missing.txt\": No such file or "
              "directory.\n");
    EXPECT_EQ(ReadFile(linked), "one two three\n");
    EXPECT_EQ(ReadFile(folder.file("second-name")), "one two three\n");
    EXPECT_EQ(ReadFile(twice), "four five six\n");
    EXPECT_EQ(ReadFile(good), "seven\neight nine\n");
    EXPECT_EQ(ReadFile(last), "ten eleven\n");  // fits: left alone
    EXPECT_FALSE(fs::exists(folder.file("missing.txt")));
}

// Two hard links named side by side are one file named twice, whatever else is true of it.
TEST_F(InPlace, TakesTwoLinksToOneFileForOneFileNamedTwice) {
    const std::string path = Put("one.txt", "one two three\n");
    fs::create_hard_link(path, folder.file("two.txt"));
    const Finished finished = Run({"-i", "-y", "-w", "5", "one.txt", "two.txt"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_NE(finished.err.find("\"one.txt\" is named more than once"), std::string::npos)
        << finished.err;
    EXPECT_NE(finished.err.find("\"two.txt\" is named more than once"), std::string::npos)
        << finished.err;
    EXPECT_EQ(ReadFile(path), "one two three\n");
}

// A file that another program holds locked, as flock(1) does while it writes, is not replaced
// beneath it; the others go on.
TEST_F(InPlace, RefusesAFileThatAnotherProgramHoldsLocked) {
    const std::string locked = Put("locked.txt", "one two three\n");
    const std::string free = Put("free.txt", "one two three\n");
    const Descriptor holder = testing::OpenFile(locked, O_RDONLY);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    const Finished finished = Run({"-i", "-y", "-w", "5", "locked.txt", "free.txt"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err,
              "foldwright-cli: The source file \"locked.txt\" is being written by another "
              "program or conversion. Nothing was changed.\n");
    EXPECT_EQ(ReadFile(locked), "one two three\n");
    EXPECT_EQ(ReadFile(free), "one\ntwo\nthree\n");
}

// --- One question, one width, a warning for each file -----------------------------------------

TEST_F(InPlace, AsksAboutANarrowWidthOnceForAllFilesAndConvertsNoneOnNo) {
    const std::string a = Put("a.txt", "one two three\n");
    const std::string b = Put("b.txt", "four five six\n");
    const Finished finished = Run({"-i", "-w", "5", "a.txt", "b.txt"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "foldwright-cli: " + Question +
                                " no (standard input is not a terminal; --yes answers yes)\n");
    EXPECT_EQ(ReadFile(a), "one two three\n");
    EXPECT_EQ(ReadFile(b), "four five six\n");
}

TEST_F(InPlace, NamesTheFileInEachWarningAboutWordsLongerThanTheWidth) {
    Put("a.txt", "abcdef gh\n");
    Put("b.txt", "ab cd\n");
    Put("c.txt", "abcdefgh ijklmnop\n");
    const Finished finished = Run({"-i", "-y", "-w", "4", "a.txt", "b.txt", "c.txt"});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err,
              "foldwright-cli: warning: \"a.txt\": 1 line has a word longer than 4 characters; "
              "the word was written whole on a line of its own.\n"
              "foldwright-cli: warning: \"c.txt\": 2 lines have a word longer than 4 characters; "
              "each such word was written whole on a line of its own.\n");
    EXPECT_EQ(ReadFile(folder.file("c.txt")), "abcdefgh\nijklmnop\n");
}

TEST_F(InPlace, SaysWhatBecameOfEachFileWhenVerbose) {
    Put("a.txt", "one two three\n");
    Put("b.txt", "four\n");
    const Finished finished = Run({"-i", "-v", "-w", "30", "a.txt", "b.txt"});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err,
              "foldwright-cli: \"a.txt\" needed no change and was left as it was.\n"
              "foldwright-cli: \"b.txt\" needed no change and was left as it was.\n");
    const Finished wrapped = Run({"-i", "-v", "-y", "-w", "5", "a.txt"});
    EXPECT_EQ(wrapped.err, "foldwright-cli: \"a.txt\" was converted.\n");
}

// --- Interruption ------------------------------------------------------------------------------

// Whether the converter holds a new copy open in `folder`: unnamed, it shows as the folder's
// "#inode (deleted)"; named, by its hidden name.
bool HoldsNewCopyIn(pid_t pid, const fs::path& folder) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (target.parent_path() == folder &&
            (target.filename().string().starts_with("#") ||
             target.filename().string().find(".foldwright-") != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// Many long lines, which take the converter a while.
std::string LargeText() {
    std::string line;
    for (int i = 0; i < 30; ++i) {
        line += "lorem ipsum ";
    }
    line += "\n";
    std::string text;
    text.reserve(64 << 20);
    while (text.size() < (64 << 20)) {
        text += line;
    }
    return text;
}

// Each file in a folder of its own, so that the copy of the second one can be told apart. The
// converter is stopped the moment that copy exists, interrupted, and let go: the interruption
// then comes while that copy is being written, however fast the machine.
TEST_F(InPlace, InterruptedDuringTheSecondFileLeavesItAndTheThirdAsTheyWereAndSaysSo) {
    const std::string text = LargeText();
    std::vector<std::string> paths;
    for (const char* name : {"first", "second", "third"}) {
        fs::create_directory(folder.file(name));
        paths.push_back(Put(std::string(name) + "/file.txt", text));
    }
    const Identity second = IdentityOf(paths[1]);
    const Identity third = IdentityOf(paths[2]);
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child converter(FOLDWRIGHT_CLI_PATH, {"-i", "-w", "40", paths[0], paths[1], paths[2]},
                    devNull.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool holding = false;
    while (!holding && std::chrono::steady_clock::now() < deadline) {
        holding = HoldsNewCopyIn(converter.pid(), folder.file("second"));
        if (!holding) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ::kill(converter.pid(), SIGSTOP);
    ASSERT_TRUE(holding) << "the second file's copy was never made";
    ::kill(converter.pid(), SIGINT);
    ::kill(converter.pid(), SIGCONT);
    const Finished finished = converter.finish();

    EXPECT_EQ(finished.signal, SIGINT);
    EXPECT_EQ(finished.err, "foldwright-cli: Interrupted. The save file \"" + paths[1] +
                                "\" was not changed. 1 of 3 files was converted before it; the "
                                "rest were not touched.\n");
    EXPECT_NE(ReadFile(paths[0]), text);
    EXPECT_EQ(ReadFile(paths[0]).substr(0, 36), "lorem ipsum lorem ipsum lorem ipsum\n");
    EXPECT_TRUE(SameIdentity(IdentityOf(paths[1]), second));
    EXPECT_EQ(ReadFile(paths[1]), text);
    EXPECT_TRUE(SameIdentity(IdentityOf(paths[2]), third));
    for (const char* name : {"second", "third"}) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.file(name))) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"file.txt"}) << name;
    }
}

}  // namespace
}  // namespace foldwright
