#include <QApplication>
#include <cstdio>
#include <exception>
#include <optional>

#include "conversion/EscapedError.h"
#include "ui/ApplicationText.h"
#include "ui/qt/Program.h"
#include "ui/qt/QtMessageBoxService.h"

namespace {

// The message box stands on an application of its own when the program's went with the error.
void ShowEscapedError(const std::exception_ptr& error) noexcept {
    try {
        const std::string message = foldwright::ui::EscapedErrorMessage(error);
        int argc = 1;
        char name[] = "foldwright";
        char* argv[] = {name, nullptr};
        std::optional<QApplication> application;
        if (QCoreApplication::instance() == nullptr) {
            application.emplace(argc, argv);
        }
        foldwright::ui::QtMessageBoxService(nullptr).ShowMessage(message, foldwright::ReportStyle);
    } catch (...) {
        std::fputs("Foldwright could not go on.\n", stderr);  // no box either: what is left
    }
}

}  // namespace

// The window takes a file to open, --help and --version; Qt's standard options reach Qt.
int main(int argc, char** argv) {
    return foldwright::RunReportingEscapes([&] { return foldwright::ui::RunProgram(argc, argv); },
                                           ShowEscapedError);
}
