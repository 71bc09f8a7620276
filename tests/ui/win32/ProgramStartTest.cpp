// The real Foldwright.exe started with a command line, as a shell or a shortcut starts it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/support/TemporaryFolder.h"
#include "ui/Design.h"
#include "ui/win32/frmMain.h"

namespace foldwright {
namespace {

using testing::TemporaryFolder;

// Reads a pipe to its end.
std::string ReadAll(HANDLE pipe) {
    std::string read;
    char buffer[4096];
    DWORD got = 0;
    // The normal end is a failing ReadFile: the pipe breaks once its last write end is closed. A
    // read may bring less than a full buffer, so only `got` bytes are appended.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        read.append(buffer, got);
    }
    return read;
}

// Owns four handles, the two pipe ends and those of the process and its thread; WaitForEnd closes
// them, so a Started is good for one wait.
struct Started {
    PROCESS_INFORMATION process{};
    HANDLE out = nullptr;  // the read ends of its standard output and error
    HANDLE err = nullptr;
};

// Starts the program with `arguments` in `folder`, its standard output and error on pipes.
Started Start(const std::wstring& arguments, const std::wstring& folder = {}) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outWrite = nullptr;
    HANDLE errWrite = nullptr;
    Started started;
    CreatePipe(&started.out, &outWrite, &inherited, 0);
    CreatePipe(&started.err, &errWrite, &inherited, 0);
    // Both ends were created inheritable, but the program needs only the write ends; the read ends
    // stay with the test.
    SetHandleInformation(started.out, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(started.err, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    // CreateProcessW may write into its command line, hence a string of its own. The quotes keep a
    // path with spaces in one piece, and Z: is the drive under which Wine shows the Unix root.
    std::wstring line = L"\"Z:" FOLDWRIGHT_PROGRAM_PATH L"\" " + arguments;
    const BOOL created =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &started.process);
    EXPECT_TRUE(created) << GetLastError();
    // The program has its own inherited copies by now. Were these left open, ReadAll would wait
    // for ever, since the test itself would still hold a write end.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    return started;
}

struct Ended {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// Drains the output before it waits, because a program blocked on a full pipe would never end. The
// 30 seconds therefore count from the moment both streams have closed.
Ended WaitForEnd(Started& started) {
    Ended ended;
    ended.out = ReadAll(started.out);
    ended.err = ReadAll(started.err);
    EXPECT_EQ(WaitForSingleObject(started.process.hProcess, 30000), WAIT_OBJECT_0);
    GetExitCodeProcess(started.process.hProcess, &ended.status);
    for (HANDLE handle :
         {started.out, started.err, started.process.hProcess, started.process.hThread}) {
        CloseHandle(handle);
    }
    return ended;
}

TEST(ProgramStart, HelpAndVersionPrintAndEndWithoutAWindow) {
    Started help = Start(L"notes.txt --help");
    const Ended helped = WaitForEnd(help);
    EXPECT_EQ(helped.status, 0U);
    // With position 0, rfind can match only at the very start, so this checks the prefix and
    // leaves the rest of the text free.
    EXPECT_EQ(helped.out.rfind("Usage: Foldwright.exe [FILE]\r\n", 0), 0U) << helped.out;
    EXPECT_NE(helped.out.find("--version"), std::string::npos);
    EXPECT_EQ(helped.err, "");

    Started version = Start(L"--version");
    const Ended versioned = WaitForEnd(version);
    EXPECT_EQ(versioned.status, 0U);
    EXPECT_EQ(versioned.out, "Foldwright 1.00\r\n");
}

TEST(ProgramStart, RefusesAnOptionItDoesNotKnowNamingIt) {
    Started started = Start(L"notes.txt --width=20");
    const Ended ended = WaitForEnd(started);
    EXPECT_EQ(ended.status, 2U);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err,
              "Foldwright.exe: unknown option \"--width=20\"\r\n"
              "Try 'Foldwright.exe --help' for more information.\r\n");
}

struct Search {
    DWORD process;
    HWND found = nullptr;
};

// Matches on process, title and visibility together, so a hidden or differently titled window of
// the same process is passed over. FALSE stops the enumeration at the first match.
BOOL CALLBACK FindProgramWindow(HWND window, LPARAM data) {
    auto* wanted = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == wanted->process && ui::WindowText(window) == L"Foldwright" &&
        IsWindowVisible(window)) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program's window, once it stands.
HWND WindowOf(const PROCESS_INFORMATION& process) {
    Search search{process.dwProcessId};
    // Up to 300 tries with 100 ms after each, about 30 seconds in all; null if no window appears
    // by then.
    for (int attempt = 0; attempt < 300 && search.found == nullptr; ++attempt) {
        EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
        Sleep(100);
    }
    return search.found;
}

// A relative name in any script, the first of two: the window opens with the first as its
// source, as a full path.
TEST(ProgramStart, OpensWithTheFirstFileNamedAsAFullPath) {
    TemporaryFolder folder;
    const std::wstring name = L"Grüße 漢字.txt";
    // The quotes keep the name with its space one argument, and the folder becomes the program's
    // current directory, against which the relative name is resolved.
    Started started = Start(L"\"" + name + L"\" second.txt", WideFromUtf8(folder.path().string()));
    HWND window = WindowOf(started.process);
    ASSERT_NE(window, nullptr) << "the window did not open";
    const auto label = static_cast<int>(ui::ControlId::lblSource);
    HWND lblSource = GetDlgItem(window, 1001 + label);
    EXPECT_EQ(ui::WindowText(lblSource), WideFromUtf8(folder.file("")) + name);
    // The program has to close before WaitForEnd can return, as its pipes stay open while it runs.
    PostMessageW(window, WM_CLOSE, 0, 0);
    const Ended ended = WaitForEnd(started);
    EXPECT_EQ(ended.status, 0U);
}

}  // namespace
}  // namespace foldwright
