/*
 * Hands out duplicates of the standard input and output handles, so that closing one leaves the
 * original open.
 */
#include "cli/StandardStreams.h"

#include <windows.h>

namespace foldwright::cli {

namespace {

SystemResult Duplicate(DWORD stream, FileHandle& file) {
    HANDLE original = GetStdHandle(stream);
    // Null means that the process has no such stream and sets no last error, so a fixed code is
    // reported.
    if (original == nullptr || original == INVALID_HANDLE_VALUE) {
        return {SystemResult::Kind::Failed, ERROR_INVALID_HANDLE};
    }
    HANDLE process = GetCurrentProcess();
    HANDLE copy = nullptr;
    // FALSE keeps child processes from inheriting the copy; DUPLICATE_SAME_ACCESS makes the access
    // argument 0 irrelevant.
    if (!DuplicateHandle(process, original, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return {SystemResult::Kind::Failed, static_cast<int>(GetLastError())};
    }
    file = reinterpret_cast<FileHandle>(copy);
    return {};
}

}  // namespace

SystemResult OpenStandardInput(FileHandle& file) {
    return Duplicate(STD_INPUT_HANDLE, file);
}

SystemResult OpenStandardOutput(FileHandle& file) {
    return Duplicate(STD_OUTPUT_HANDLE, file);
}

}  // namespace foldwright::cli
