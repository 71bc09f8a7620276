#include "ui/qt/Program.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ui/ProgramArguments.h"
#include "ui/qt/ApplicationIdentity.h"
#include "ui/qt/NoDisplay.h"
#include "ui/qt/NoSettings.h"
#include "ui/qt/frmMain.h"

namespace foldwright::ui {

namespace {

constexpr char ProgramName[] = "foldwright";
constexpr char QtNote[] =
    "\n"
    "Qt's standard options, such as -platform NAME, reach the toolkit.\n"
    "The window needs a display; foldwright-cli converts files without one.\n";

// The arguments after the program's name, as they stand now.
std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

int Print(std::FILE* stream, const std::string& text, int status) {
    std::fputs(text.c_str(), stream);
    return std::fflush(stream) == 0 ? status : 1;
}

// --help and --version need no window, so no display either: answered before Qt starts.
std::optional<int> AnswerWithoutAWindow(const ProgramArguments& read) {
    switch (read.request) {
        case ProgramArguments::Request::Help:
            return Print(stdout, WindowHelpText(ProgramName, QtNote), 0);
        case ProgramArguments::Request::Version:
            return Print(stdout, WindowVersionText(), 0);
        default:
            return std::nullopt;
    }
}

// A file named on the command line, relative to the folder the program started in.
QString AbsoluteFile(const std::string& given) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(given))).absoluteFilePath();
}

}  // namespace

int RunProgram(int& argc, char** argv) {
    if (const auto answered = AnswerWithoutAWindow(ReadProgramArguments(Arguments(argc, argv)))) {
        return *answered;
    }
    KeepNoSettings();
    ExitQuietlyWithoutADisplay();
    QApplication application(argc, argv);
    WindowSystemReached();
    SetApplicationIdentity();
    // What Qt left once it took its own options.
    const ProgramArguments read = ReadProgramArguments(Arguments(argc, argv));
    if (read.request == ProgramArguments::Request::Refused) {
        return Print(stderr, RefusedOptionText(ProgramName, read.refused), 2);
    }
    frmMain window;
    if (read.file) {
        window.TakeSource(AbsoluteFile(*read.file));
    }
    window.frmMain_Load();
    window.show();
    return QApplication::exec();
}

}  // namespace foldwright::ui
