#pragma once

namespace foldwright::ui {

// The program keeps nothing between runs, but Qt's own file dialog would: on closing, it writes
// the folder last visited, its history and its view into Qt's per-user settings
// (~/.config/QtProject.conf), and reads them back the next time. This points Qt's settings, for
// the user and the system alike, at a place where no file can be created or read, so that no
// settings are written or read at all. Call before anything of Qt reads its settings.
void KeepNoSettings();

}  // namespace foldwright::ui
