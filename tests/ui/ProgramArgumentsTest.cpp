/*
 * Checks how a list of command line arguments becomes one request: open the window, show the help,
 * show the version, or refuse an option. A table feeds argument lists to ReadProgramArguments and
 * compares the request, the file and the refused option. A last test holds the help, version and
 * refusal texts to their wording.
 */
#include "ui/ProgramArguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/NamedCase.h"

namespace foldwright {
namespace {

using Request = ui::ProgramArguments::Request;

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    Request request;
    // Empty when no file is named, which differs from a file whose name is an empty text.
    std::optional<std::string> file;
    // The first unknown option exactly as typed, with any "=value" part; empty for requests other
    // than Refused.
    std::string refused;
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows fix an order of precedence: --help beats --version, and --version beats an unknown
// option, wherever they stand. After "--" nothing is an option any more, so {"--", "--help"} opens
// a file named "--help".
const ArgumentsCase ArgumentsCases[] = {
    {"Nothing", {}, Request::Window, std::nullopt, ""},
    {"OneFile", {"notes.txt"}, Request::Window, "notes.txt", ""},
    {"TheFirstOfSeveralFiles", {"a.txt", "b.txt", "c.txt"}, Request::Window, "a.txt", ""},
    {"ADashAloneIsAFileName", {"-"}, Request::Window, "-", ""},
    {"AfterTheEndOfOptionsADashIsAName", {"--", "-w.txt"}, Request::Window, "-w.txt", ""},
    {"AFileBeforeTheEndOfOptions", {"a.txt", "--", "b.txt"}, Request::Window, "a.txt", ""},
    {"HelpAlone", {"--help"}, Request::Help, std::nullopt, ""},
    {"HelpWinsWhereverItStands",
     {"a.txt", "--bogus", "--version", "--help"},
     Request::Help,
     std::nullopt,
     ""},
    {"VersionWinsOverARefusal", {"--bogus", "--version"}, Request::Version, std::nullopt, ""},
    {"HelpAfterTheEndOfOptionsIsAName", {"--", "--help"}, Request::Window, "--help", ""},
    {"AnUnknownLongOption", {"a.txt", "--width=20"}, Request::Refused, std::nullopt, "--width=20"},
    {"TheFirstUnknownOptionIsNamed", {"-x", "--y"}, Request::Refused, std::nullopt, "-x"},
    {"AnAbbreviationIsNotAnOption", {"--hel"}, Request::Refused, std::nullopt, "--hel"},
};

class ProgramArgumentsCases : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsCases, AreReadAsTheWindowTakesThem) {
    const ArgumentsCase& c = GetParam();
    const ui::ProgramArguments read = ui::ReadProgramArguments(c.arguments);
    EXPECT_EQ(read.request, c.request);
    // The file is compared for a window request alone; what it holds beside a help, version or
    // refused request is left open.
    if (c.request == Request::Window) {
        EXPECT_EQ(read.file, c.file);
    }
    EXPECT_EQ(read.refused, c.refused);
}

INSTANTIATE_TEST_SUITE_P(TheCommandLine, ProgramArgumentsCases, ::testing::ValuesIn(ArgumentsCases),
                         testing::NamedCase());

TEST(ProgramArguments, HelpNamesTheProgramAndItsOptionsAndTheRefusalTheOption) {
    const std::string help = ui::WindowHelpText("Foldwright.exe", "toolkit note\n");
    EXPECT_TRUE(help.starts_with("Usage: Foldwright.exe [FILE]\n")) << help;
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    // The toolkit's note must come last and start on a line of its own, hence the line break
    // expected before it.
    EXPECT_TRUE(help.ends_with("\ntoolkit note\n")) << help;
    EXPECT_EQ(ui::WindowVersionText(), "Foldwright 1.00\n");
    EXPECT_EQ(ui::RefusedOptionText("foldwright", "--bogus"),
              "foldwright: unknown option \"--bogus\"\n"
              "Try 'foldwright --help' for more information.\n");
}

}  // namespace
}  // namespace foldwright
