#pragma once

namespace foldwright::ui {

// The two dialogs of the window's one file-dialog control.
enum class FileDialogKind { Open, Save };

}  // namespace foldwright::ui
