#pragma once

#include <windows.h>

namespace foldwright::windows {

// The system's ReplaceFileW, or a stand-in with its signature: its failures (1175, 1176, 1177)
// come from states of the disk that no test can bring about, so a test hands the file layer a
// call that fails as the documentation says the system's does.
using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup,
                                      DWORD flags, LPVOID exclude, LPVOID reserved);

}  // namespace foldwright::windows
