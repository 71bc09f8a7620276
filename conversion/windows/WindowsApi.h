#pragma once

// The Windows API for the program's own Windows code, which includes this instead of
// <windows.h>. The message-box styles and answers keep the names that the platform gives them
// (MB_OK, IDYES, ...) as constants of the conversion core, of the same values; <windows.h>
// defines those names as macros, which would rewrite the core's declarations, so they go.
#include <windows.h>

#undef MB_OK
#undef MB_YESNO
#undef MB_ICONINFORMATION
#undef IDOK
#undef IDYES
#undef IDNO
