// foldwright-cli.exe run as its own process under Wine: wide arguments, binary standard
// streams, the messages and exit statuses of the Linux converter, and what a converter ended from
// outside leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "conversion/files/windows/WideText.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;

// What one run of the converter left behind. The status stays 0 when the process could not be
// started, but the test has then failed already.
struct Finished {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// Puts an argument in quotes, so that spaces do not split it and an empty one is not lost. A quote
// inside gets a backslash before it: a"b becomes "a\"b".
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    for (const wchar_t c : argument) {
        if (c == L'"') {
            quoted += L'\\';
        }
        quoted += c;
    }
    return quoted + L"\"";
}

// Opens a file whose handle a child process can inherit, which a handle opened with default
// attributes does not allow. The caller closes it.
HANDLE Inheritable(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// GoogleTest builds a new fixture for each test, so the tests do not see each other's files. Two
// runs within one test do share the folder.
class Cli : public ::testing::Test {
protected:
    // Runs the converter on `arguments` with `input` on standard input, both output streams
    // going to files, in `directory` (the test's own when empty).
    Finished run(const std::vector<std::wstring>& arguments, const std::string& input = "",
                 const fs::path& directory = {}) {
        const fs::path in = folder.path() / "stdin.bin";
        const fs::path out = folder.path() / "stdout.bin";
        const fs::path err = folder.path() / "stderr.bin";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is opened again for the child. Binary mode keeps CR LF as given.
        std::ofstream(in, std::ios::binary) << input;
        // Wine shows the root of the Unix file system as drive Z:, which turns the path of the
        // build into a Windows path.
        std::wstring command = Quoted(L"Z:" FOLDWRIGHT_CLI_PATH);
        for (const std::wstring& argument : arguments) {
            command += L" " + Quoted(argument);
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Without this flag the three handles set below would be ignored.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = Inheritable(in, GENERIC_READ, OPEN_EXISTING);
        // CREATE_ALWAYS empties the file, so a second run in the same test does not see the output
        // of the first.
        startup.hStdOutput = Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
        startup.hStdError = Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
        PROCESS_INFORMATION process{};
        Finished result;
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a constant. The TRUE lets the child inherit the three handles.
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
            // Waits up to a minute. The status and the output files are final only when the
            // process has ended.
            EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
            GetExitCodeProcess(process.hProcess, &result.status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            ADD_FAILURE() << "cannot start the converter: " << GetLastError();
        }
        for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
            CloseHandle(handle);
        }
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }

    // Gives the wide path of a name in the test's folder without creating the file.
    std::wstring path(const std::string& name) { return WideFromUtf8(folder.file(name)); }

    TemporaryFolder folder;
};

// Mixes the line ends CR LF, lone CR and LF and has none at the end. The byte 0x1A ends a file for
// a Windows stream in text mode, so text after it shows that the streams are binary. The literal
// is split there because the "c" that follows would be read as one more hexadecimal digit.
const std::string Source =
    "The quick brown fox jumps over the lazy dog\r\nshort\rlone\x1A"
    "cr\n\xC3\xA9t\xC3\xA9 et hiver";

TEST_F(Cli, ConvertsAFileQuietlyWithStatusZero) {
    const std::wstring in = WideFromUtf8(folder.write("in.txt", Source));
    const Finished result = run({L"-w", L"20", in, path("out.txt")});
    EXPECT_EQ(result.status, 0U) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(folder.file("out.txt")), testing::ReferenceWrap(Source, 20).output);
}

// The names mix scripts that no single ANSI code page holds, and the last character of the second
// takes two wchar_t units on Windows. The long form of the width option is used here.
TEST_F(Cli, TakesWideArgumentsForNamesOutsideTheAnsiCodePage) {
    const fs::path in = folder.path() / L"Grüße 漢字.txt";
    std::ofstream(in, std::ios::binary) << Source;
    const fs::path out = folder.path() / L"Ωμέγα \U0001F600.txt";
    const Finished result = run({L"--width=25", in.wstring(), out.wstring()});
    EXPECT_EQ(result.status, 0U) << result.err;
    EXPECT_EQ(ReadFile(out), testing::ReferenceWrap(Source, 25).output);
}

// Input cut short at the 0x1A in Source, or line ends changed by a stream in text mode, would make
// this differ.
TEST_F(Cli, CopiesStandardInputToStandardOutputByteForByte) {
    const Finished result = run({L"-w", L"30", L"-", L"-"}, Source);
    EXPECT_EQ(result.status, 0U) << result.err;
    EXPECT_EQ(result.out, testing::ReferenceWrap(Source, 30).output);
}

TEST_F(Cli, AnswersTheWidthQuestionNoWithoutATerminalAndYesWhenTold) {
    const std::wstring in = WideFromUtf8(folder.write("in.txt", Source));
    // A width of 5 is below 20, which brings up the question. Standard input is a file here, so
    // the answer is No: status 1 and no save file.
    const Finished declined = run({L"-w", L"5", in, path("out.txt")});
    EXPECT_EQ(declined.status, 1U);
    EXPECT_NE(declined.err.find("Would you like to continue? no"), std::string::npos)
        << declined.err;
    EXPECT_FALSE(fs::exists(folder.file("out.txt")));
    const Finished accepted = run({L"-y", L"-w", L"5", in, path("out.txt")});
    EXPECT_EQ(accepted.status, 0U) << accepted.err;
    EXPECT_EQ(ReadFile(folder.file("out.txt")), testing::ReferenceWrap(Source, 5).output);
}

// Windows' own line end, CR LF, unless told otherwise: the Linux build writes LF unless told.
struct EndingCase {
    // The cases differ in their options alone; ending is what the output is then expected to have.
    const char* name;
    std::vector<std::wstring> options;
    LineEnding ending;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface, because Cli is already a GoogleTest fixture and
// TestWithParam would bring in that base a second time.
class LineEndings : public Cli, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LineEndings, AreWindowsOwnUnlessAskedFor) {
    std::vector<std::wstring> arguments = GetParam().options;
    // The options of the case come first, then the width and both standard streams.
    arguments.insert(arguments.end(), {L"-w", L"20", L"-", L"-"});
    const Finished result = run(arguments, Source);
    EXPECT_EQ(result.status, 0U) << result.err;
    EXPECT_EQ(result.out, testing::ReferenceWrap(Source, 20, GetParam().ending).output);
}

// When the option is given twice the last one counts: native after lf gives CR LF. The last case
// passes the value as an argument of its own rather than after an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Options, LineEndings,
    ::testing::Values(EndingCase{"crlf_by_default", {}, LineEnding::CrLf},
                      EndingCase{"native_is_crlf", {L"--line-ending=native"}, LineEnding::CrLf},
                      EndingCase{"native_after_lf",
                                 {L"--line-ending=lf", L"--line-ending=native"},
                                 LineEnding::CrLf},
                      EndingCase{"lf_asked_for", {L"--line-ending=lf"}, LineEnding::Lf},
                      EndingCase{"crlf_asked_for", {L"--line-ending", L"crlf"}, LineEnding::CrLf}),
    testing::NamedCase());

// The platform's own getopt_long reads the line as glibc's does, missing arguments included.
TEST_F(Cli, ComplainsAboutAMissingLineEndingAndAnExtraOperandAsOnLinux) {
    // Ends in CR LF because the messages go to standard error, a text stream.
    const std::string hint = "Try 'foldwright-cli --help' for more information.\r\n";
    const Finished missing = run({L"--line-ending"});
    EXPECT_EQ(missing.status, 2U);
    EXPECT_EQ(missing.err, "foldwright-cli: --line-ending needs crlf, lf or native\r\n" + hint);
    // Options may stand between operands: a and b are taken as source and save file, and c after
    // the width is one too many. The wrong usage is reported before the question about a width of
    // 5 is asked.
    const Finished extra = run({L"a", L"b", L"-w", L"5", L"c"});
    EXPECT_EQ(extra.status, 2U);
    EXPECT_EQ(extra.err, "foldwright-cli: extra operand \"c\"\r\n" + hint);
}

// Started without arguments, as a double-click starts it, but with its streams redirected (and
// so, under Wine, on a console of its own): it converts standard input to standard output as
// it always has, and says nothing of itself.
TEST_F(Cli, WithoutArgumentsAndRedirectedConvertsStandardInputAsEver) {
    // With no arguments at all, both standard streams are used without a "-" and the width is 70.
    const Finished result = run({}, Source);
    EXPECT_EQ(result.status, 0U) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, testing::ReferenceWrap(Source, 70).output);
}

TEST_F(Cli, RefusalsAndFailuresGiveStatusOneAndWrongUsageTwo) {
    const std::wstring in = WideFromUtf8(folder.write("in.txt", "keep"));
    const Finished same = run({in, in});
    EXPECT_EQ(same.status, 1U);
    // Standard error stays a text stream, whose lines end in CR LF on Windows; standard output
    // is binary, since it may carry the converted text.
    EXPECT_EQ(same.err, "foldwright-cli: \"Source\" and \"Save\" files can not be the same.\r\n");
    // The source is missing, so the save file must not be created either.
    const Finished missing = run({path("missing.txt"), path("out.txt")});
    EXPECT_EQ(missing.status, 1U);
    EXPECT_NE(missing.err.find("missing.txt"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(folder.file("out.txt")));
    const Finished usage = run({L"--no-such-option", in, path("out.txt")});
    EXPECT_EQ(usage.status, 2U);
    EXPECT_NE(usage.err.find("foldwright-cli --help"), std::string::npos) << usage.err;
    // The version goes to standard output, which is binary, so its line ends in a bare LF.
    const Finished version = run({L"--version"});
    EXPECT_EQ(version.status, 0U);
    EXPECT_TRUE(version.out.starts_with("foldwright-cli (Foldwright) 1.00\n")) << version.out;
    // None of the refused runs above touched the source.
    EXPECT_EQ(ReadFile(folder.file("in.txt")), "keep");
}

// --- In place --------------------------------------------------------------------------------

std::vector<fs::path> HiddenCopies(const fs::path& folder);

// The command prompt hands "*.txt" over as typed: the converter expands it itself, in the
// operand's folder, letter case aside, and a pattern that matches nothing is refused by name.
TEST_F(Cli, ExpandsPatternsInPlaceAndRefusesOneThatMatchesNothing) {
    // A folder of its own keeps the files for the run's standard streams, which lie one level up,
    // away from the patterns.
    const fs::path files = folder.path() / "files";
    fs::create_directory(files);
    const auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(files / name, std::ios::binary) << bytes;
    };
    put("a.txt", "one two three\r\n");
    put("B.TXT", "four five six\n");
    put("c.Txt", "seven\r\n");
    put("d.md", "eight nine ten\n");
    put("e.txt.bak", "eleven twelve\n");
    // Runs inside that folder, so the pattern needs no path. At width 5 "one two" does not fit,
    // and each word gets its own line.
    const Finished converted = run({L"-i", L"-y", L"-w", L"5", L"*.txt"}, "", files);
    EXPECT_EQ(converted.status, 0U) << converted.err;
    EXPECT_EQ(converted.err, "");
    EXPECT_EQ(ReadFile(files / "a.txt"), "one\r\ntwo\r\nthree\r\n");
    // Keeps the LF that the file had, although CR LF is the default when converting to another
    // file or stream.
    EXPECT_EQ(ReadFile(files / "B.TXT"), "four\nfive\nsix\n");
    EXPECT_EQ(ReadFile(files / "c.Txt"), "seven\r\n");
    EXPECT_EQ(ReadFile(files / "d.md"), "eight nine ten\n");
    // The pattern has to match the whole name, so a .txt in the middle is not enough.
    EXPECT_EQ(ReadFile(files / "e.txt.bak"), "eleven twelve\n");

    // One pattern that matches nothing makes the status 1 but does not stop the rest: "?.md" still
    // finds d.md and converts it.
    const Finished unmatched = run({L"-i", L"-y", L"-w", L"5", L"*.rst", L"?.md"}, "", files);
    EXPECT_EQ(unmatched.status, 1U);
    EXPECT_EQ(unmatched.err, "foldwright-cli: No file matches \"*.rst\".\r\n");
    EXPECT_EQ(ReadFile(files / "d.md"), "eight\nnine\nten\n");
    EXPECT_TRUE(HiddenCopies(files).empty());
}

// ReplaceFileW replaces a file that the converter itself read; one with a second name could
// only be written where it stands, and is refused with its reason.
TEST_F(Cli, ReplacesFilesInPlaceAndRefusesOneWithASecondName) {
    const std::wstring linked = WideFromUtf8(folder.write("linked.txt", "one two three\r\n"));
    // Stops the test if the second name cannot be made, since linked.txt would then be an ordinary
    // file and be converted.
    ASSERT_TRUE(CreateHardLinkW(path("second.txt").c_str(), linked.c_str(), nullptr));
    const std::wstring plain = WideFromUtf8(folder.write("plain.txt", "one two three\r\n"));
    // The refused file comes first, so the converted second one shows that the run goes on after a
    // refusal.
    const Finished result = run({L"-i", L"-y", L"-w", L"5", linked, plain});
    EXPECT_EQ(result.status, 1U);
    EXPECT_EQ(result.err, "foldwright-cli: The file \"" + folder.file("linked.txt") +
                              "\" can not be converted in place: it has more than one name (hard "
                              "links), which a new copy would part. Nothing was changed.\r\n");
    EXPECT_EQ(ReadFile(folder.file("linked.txt")), "one two three\r\n");
    EXPECT_EQ(ReadFile(folder.file("plain.txt")), "one\r\ntwo\r\nthree\r\n");
}

// Lists the entries of the folder itself, not of folders below it, that have ".foldwright-"
// anywhere in their name. The names are compared as wide text, so none has to be converted to a
// code page.
std::vector<fs::path> HiddenCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().wstring().find(L".foldwright-") != std::wstring::npos) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// Ended from outside while it writes, as by Task Manager or a crash, the converter has no say:
// the system itself removes the new copy, and the save file keeps what it had.
TEST_F(Cli, AConverterEndedWhileItWritesLeavesTheSaveFileAsItWas) {
    // Has content beforehand, so that a changed or emptied file can be told from one left alone.
    const std::string out = folder.write("out.txt", "precious");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_TRUE(CreatePipe(&reading, &writing, &inherit, 0));
    // The pipe was made with both ends inheritable, since the child needs the reading one. The
    // writing end is taken back here, so that the test alone holds it and decides when the input
    // ends.
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
    const fs::path err = folder.path() / "stderr.bin";
    std::wstring command = Quoted(L"Z:" FOLDWRIGHT_CLI_PATH) + L" - " + Quoted(path("out.txt"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = reading;
    startup.hStdOutput = Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
    // Both outputs share one handle, which is therefore closed once below.
    startup.hStdError = startup.hStdOutput;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process));
    // The child has its own copy of this end. Once the test's copy is closed, the pipe has no
    // reader left when the child ends.
    CloseHandle(reading);
    CloseHandle(startup.hStdOutput);
    const std::string words = "the first words of a source that goes on and on\r\n";
    DWORD written = 0;
    // The pipe stays open after these words, so the converter waits for more and can not finish
    // its save file.
    EXPECT_TRUE(
        WriteFile(writing, words.data(), static_cast<DWORD>(words.size()), &written, nullptr));
    // Looks every 50 ms for up to 10 s until the new copy appears. Ending the process before that
    // would prove nothing about a conversion under way.
    for (int i = 0; i < 200 && HiddenCopies(folder.path()).empty(); ++i) {
        Sleep(50);
    }
    EXPECT_EQ(HiddenCopies(folder.path()).size(), 1U) << "the conversion began";
    // Ends the process at once, without running its handlers or destructors, so the converter can
    // not tidy up after itself.
    TerminateProcess(process.hProcess, 9);
    // TerminateProcess returns before the process is gone. Its files are closed when it has ended,
    // so the folder is looked at after this wait.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    // Closed only now: while the converter still ran, this would have been the end of its input,
    // and it could have finished and replaced the save file.
    CloseHandle(writing);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(ReadFile(out), "precious");
    EXPECT_TRUE(HiddenCopies(folder.path()).empty());
}

}  // namespace
}  // namespace foldwright
