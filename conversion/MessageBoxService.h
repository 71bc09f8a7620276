#pragma once

#include <string>

namespace foldwright {

// Style words of a message box. Their values are those of the platform's message box, which the
// window hands them to unchanged.
inline constexpr int OkButton = 0;
inline constexpr int YesNoButtons = 4;
inline constexpr int InformationIcon = 64;

// A report: information icon and one OK button; the answer is not used.
inline constexpr int ReportStyle = InformationIcon | OkButton;
// The one question: information icon, Yes (the default) and No.
inline constexpr int QuestionStyle = InformationIcon | YesNoButtons;

// Codes of the button that closed a message box, again the platform's values.
inline constexpr int OkAnswer = 1;
inline constexpr int YesAnswer = 6;
inline constexpr int NoAnswer = 7;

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
