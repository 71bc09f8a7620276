/*
 * Loads the icon from the module's resources at the system's current icon size; with LR_SHARED the
 * system owns the handle, so callers must not destroy it.
 */
#include "ui/win32/ProgramIcon.h"

namespace foldwright::ui {

HICON ProgramIcon(HINSTANCE instance, IconSize size) {
    const bool large = size == IconSize::Large;
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON,
                                         GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON),
                                         GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace foldwright::ui
