#pragma once

#include <string>

namespace foldwright {

// Style words of a message box, as the platform's message box takes them.
inline constexpr int MB_OK = 0;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_ICONINFORMATION = 64;

// A report: information icon and one OK button; the answer is not used.
inline constexpr int ReportStyle = MB_ICONINFORMATION | MB_OK;
// The one question: information icon, Yes (the default) and No.
inline constexpr int QuestionStyle = MB_ICONINFORMATION | MB_YESNO;

// Codes of the button that closed a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the program's message boxes. The window supplies one on real message boxes, the
// command-line converter one on the terminal, and tests one that records and answers.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // Shows `text` (UTF-8; lines separated by '\n') with the application title as caption, modal,
    // and returns the code of the button that closed it once the user has closed it.
    virtual int ShowMessage(const std::string& text, int style) = 0;
};

}  // namespace foldwright
