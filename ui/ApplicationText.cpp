/*
 * Builds the texts that carry the program's name and version.
 */
#include "ui/ApplicationText.h"

#include "conversion/EscapedError.h"

namespace foldwright::ui {

// The macro must expand to a string literal, since it initialises a char array.
const char ApplicationVersion[] = FOLDWRIGHT_DISPLAY_VERSION;

std::string AboutMessage() {
    return std::string(ApplicationName) + ' ' + ApplicationVersion +
           "\n\nCopyright © 2026 The Foldwright authors";
}

std::string EscapedErrorMessage(const std::exception_ptr& error) {
    return std::string(ApplicationName) + " could not go on: " + EscapedErrorReason(error) + ".";
}

}  // namespace foldwright::ui
