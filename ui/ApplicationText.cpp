#include "ui/ApplicationText.h"

namespace foldwright::ui {

const char ApplicationVersion[] = FOLDWRIGHT_DISPLAY_VERSION;

std::string AboutMessage() {
    return std::string(ApplicationName) + ' ' + ApplicationVersion +
           "\n\nCopyright © 2026 The Foldwright authors";
}

}  // namespace foldwright::ui
