#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "cli/EscapedError.h"
#include "cli/Program.h"
#include "cli/windows/LoneConsole.h"
#include "conversion/EscapedError.h"
#include "conversion/files/windows/WideText.h"

namespace {

UINT consoleOutputPage = 0;

void RestoreConsoleOutputPage() {
    SetConsoleOutputCP(consoleOutputPage);
}

// Messages are UTF-8 bytes; a console shows them as such only while its output code page is
// UTF-8, which is set for the run and put back after it.
void ShowUtf8OnTheConsole() {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        consoleOutputPage = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8)) {
            std::atexit(RestoreConsoleOutputPage);
        }
    }
}

}  // namespace

// The arguments arrive in UTF-16 and reach the converter in UTF-8; standard input and output
// carry the texts' bytes unchanged, so they are binary.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    ShowUtf8OnTheConsole();
    if (foldwright::cli::GreetLoneConsole(static_cast<std::size_t>(argc - 1))) {
        return 0;
    }
    return foldwright::RunReportingEscapes(
        [&] {
            std::vector<std::string> texts;
            for (int i = 1; i < argc; ++i) {
                texts.push_back(foldwright::Utf8FromWide(argv[i]));
            }
            const std::vector<std::string_view> arguments(texts.begin(), texts.end());
            return foldwright::cli::RunProgram(arguments);
        },
        [](const std::exception_ptr& error) {
            foldwright::cli::ReportEscapedError(error, std::cerr);
        });
}
