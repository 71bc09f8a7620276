// When foldwright-cli.exe speaks of itself instead of waiting silently for standard input: only
// alone on a console of its own, with no arguments and both streams on that console.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "cli/windows/LoneConsole.h"
#include "tests/support/NamedCase.h"

namespace foldwright::cli {
namespace {

struct StartCase {
    const char* name;
    StartSituation start;
    bool speaks;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class LoneStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LoneStart, SpeaksOnlyWhenDoubleClicked) {
    EXPECT_EQ(StartedAloneWithNothingToDo(GetParam().start), GetParam().speaks);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LoneStart,
    ::testing::Values(StartCase{"double_clicked", {1, 0, true}, true},
                      StartCase{"from_a_prompt", {2, 0, true}, false},
                      StartCase{"from_a_prompt_inside_another_program", {3, 0, true}, false},
                      StartCase{"without_a_console", {0, 0, false}, false},
                      StartCase{"on_a_new_console_redirected", {1, 0, false}, false},
                      StartCase{"from_a_shortcut_with_arguments", {1, 1, true}, false},
                      StartCase{"from_a_prompt_with_arguments", {2, 2, true}, false}),
    testing::NamedCase());

TEST(LoneConsoleText, NamesTheProgramItsHelpAndTheWindowAndHowToClose) {
    const std::string text = LoneConsoleText();
    for (const char* part : {"foldwright-cli converts text files", "\"foldwright-cli --help\"",
                             "Foldwright.exe", "is the window", "Press Enter"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // Every line ends in CR LF, as a console written in binary mode shows it.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_GT(at, 0U);
        EXPECT_EQ(text[at - 1], '\r') << "line end at " << at;
    }
    EXPECT_TRUE(text.ends_with("\r\n"));
}

// A started process has made its decision and waits once it stops using the processor.
void WaitUntilIdle(HANDLE process) {
    ULONGLONG last = ~0ULL;
    for (int steady = 0, round = 0; steady < 3 && round < 100; ++round) {
        Sleep(200);
        FILETIME created, ended, kernel, user;
        GetProcessTimes(process, &created, &ended, &kernel, &user);
        const ULONGLONG used = (ULONGLONG{kernel.dwHighDateTime} << 32 | kernel.dwLowDateTime) +
                               (ULONGLONG{user.dwHighDateTime} << 32 | user.dwLowDateTime);
        steady = used == last ? steady + 1 : 0;
        last = used;
    }
}

// A console's rows one after another, each run of blanks made one: readable in a message.
std::string Squeezed(const std::wstring& shown) {
    std::string text;
    for (const wchar_t c : shown) {
        if (c != L' ' || (!text.empty() && text.back() != ' ')) {
            text += c < 128 ? static_cast<char>(c) : '?';
        }
    }
    return text;
}

// Everything that the console attached to shows, row after row.
std::wstring ConsoleScreen() {
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring shown;
    if (GetConsoleScreenBufferInfo(screen, &info)) {
        shown.resize(static_cast<std::size_t>(info.dwSize.X) *
                     static_cast<std::size_t>(info.dwSize.Y));
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0},
                                    &read);
        shown.resize(read);
    }
    CloseHandle(screen);
    return shown;
}

void PressEnter() {
    HANDLE keyboard =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD keys[2] = {};
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        keys[i].Event.KeyEvent.bKeyDown = i == 0;
        keys[i].Event.KeyEvent.wRepeatCount = 1;
        keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    WriteConsoleInputW(keyboard, keys, 2, &written);
    CloseHandle(keyboard);
}

// Started as Explorer starts it on a double-click, on a console of its own and with nothing
// else: it says what it is on that console and ends once Enter is pressed there. The test looks
// at the console only once the converter waits, so that it is still alone when it looks.
TEST(LoneConsoleProcess, SpeaksAndWaitsForEnterWhenAloneOnItsConsole) {
    std::wstring command = L"\"Z:" FOLDWRIGHT_CLI_PATH L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                               nullptr, nullptr, &startup, &process))
        << GetLastError();
    WaitUntilIdle(process.hProcess);
    FreeConsole();
    ASSERT_TRUE(AttachConsole(process.dwProcessId)) << GetLastError();
    std::wstring shown;
    for (int round = 0; round < 50 && shown.find(L"Press Enter") == std::wstring::npos; ++round) {
        shown = ConsoleScreen();
        Sleep(100);
    }
    EXPECT_NE(shown.find(L"foldwright-cli converts text files"), std::wstring::npos)
        << Squeezed(shown);
    EXPECT_NE(shown.find(L"Foldwright.exe"), std::wstring::npos);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 1000), static_cast<DWORD>(WAIT_TIMEOUT))
        << "it ended before Enter was pressed";
    PressEnter();
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0U);
    FreeConsole();
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace foldwright::cli
