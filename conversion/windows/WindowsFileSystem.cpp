/*
 * Carries out file operations on Win32 handles, which callers hold as opaque FileHandle values.
 * Each operation returns a SystemResult: a default one for success, or a kind with the system's
 * error code, which reason() turns into words. Opening a destination leaves its contents alone, so
 * a caller can inspect and lock it before empty() cuts it. Reads and writes may move less than
 * asked and report how much in `count`.
 */
#include "conversion/windows/WindowsFileSystem.h"

#include <algorithm>
#include <optional>

#include <windows.h>

#include "conversion/windows/WidePath.h"

namespace foldwright {

namespace {

// One ReadFile or WriteFile moves at most this much; the caller's loop moves the rest.
constexpr std::size_t LargestTransfer = std::size_t{1} << 30;

HANDLE Native(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

SystemResult Failure(DWORD code) {
    return {SystemResult::Kind::Failed, static_cast<int>(code)};
}

SystemResult LastFailure() {
    return Failure(GetLastError());
}

SystemResult Open(const std::string& path, DWORD access, DWORD disposition, FileHandle& file) {
    const std::optional<std::wstring> wide = WidePath(path);
    if (!wide) {
        // No system call has failed yet, so GetLastError() would hold nothing relevant; this code
        // is one that reason() can put into words.
        return Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    HANDLE handle =
        CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null. `file` is set only on
    // success.
    if (handle == INVALID_HANDLE_VALUE) {
        return LastFailure();  // a folder, too: it opens only with backup semantics
    }
    file = reinterpret_cast<FileHandle>(handle);
    return {};
}

std::string Utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

SystemResult WindowsFileSystem::openSource(const std::string& path, FileHandle& file) {
    return Open(path, GENERIC_READ, OPEN_EXISTING, file);
}

SystemResult WindowsFileSystem::openDestination(const std::string& path, FileHandle& file) {
    // OPEN_ALWAYS creates a missing file but, unlike CREATE_ALWAYS, does not truncate an existing
    // one.
    return Open(path, GENERIC_WRITE, OPEN_ALWAYS, file);
}

SystemResult WindowsFileSystem::inspect(FileHandle file, FileFacts& facts) {
    HANDLE handle = Native(file);
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        facts = {};  // NUL, CON, other devices and pipes: never the same file, never locked
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        return LastFailure();
    }
    const auto wide = [](DWORD high, DWORD low) {
        // The cast comes before the shift because a DWORD has only 32 bits: high 1 and low 5 give
        // 4294967301.
        return static_cast<std::uint64_t>(high) << 32 | low;
    };
    // A file index is unique only within its volume, so the identity needs the serial number too.
    facts.identity = {information.dwVolumeSerialNumber,
                      wide(information.nFileIndexHigh, information.nFileIndexLow)};
    facts.isRegular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    facts.isStored = true;
    facts.size = wide(information.nFileSizeHigh, information.nFileSizeLow);
    return {};
}

SystemResult WindowsFileSystem::lock(FileHandle file, LockKind kind) {
    // The zeroed offset and the largest possible length make the lock cover the whole file,
    // including bytes written later past its present end.
    OVERLAPPED whole{};
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(Native(file), flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        return {};
    }
    const DWORD error = GetLastError();
    switch (error) {
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
            return {SystemResult::Kind::LockHeld, static_cast<int>(error)};
        // These codes are kept apart from other failures so that a caller can tell a file that
        // cannot be locked from one that another holder has locked.
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_HANDLE:
            return {SystemResult::Kind::LockUnsupported, static_cast<int>(error)};
        default:
            return Failure(error);
    }
}

SystemResult WindowsFileSystem::read(FileHandle file, char* buffer, std::size_t size,
                                     std::size_t& count) {
    DWORD got = 0;
    // The limit is applied before the cast: a size of exactly 4 GiB would otherwise become 0, and
    // a read of 0 bytes looks like the end of the input.
    const auto asked = static_cast<DWORD>(std::min(size, LargestTransfer));
    if (!ReadFile(Native(file), buffer, asked, &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            count = 0;  // the writing end of a pipe has closed: the end of the input
            return {};
        }
        return Failure(error);
    }
    // At the end of a disk file ReadFile succeeds with 0 bytes, so a count of 0 marks the end here
    // as it does for a closed pipe.
    count = got;
    return {};
}

SystemResult WindowsFileSystem::write(FileHandle file, const char* data, std::size_t size,
                                      std::size_t& count) {
    DWORD put = 0;
    const auto asked = static_cast<DWORD>(std::min(size, LargestTransfer));
    if (!WriteFile(Native(file), data, asked, &put, nullptr)) {
        return LastFailure();
    }
    // A write that succeeds but moves nothing is made a failure, as a loop waiting for progress
    // would never finish.
    if (put == 0 && size > 0) {
        return Failure(ERROR_DISK_FULL);
    }
    count = put;
    return {};
}

SystemResult WindowsFileSystem::empty(FileHandle file) {
    HANDLE handle = Native(file);
    // SetEndOfFile cuts at the current position, so the pointer must go to the start first. If
    // that move fails, || skips the cut, which would otherwise fall at the wrong place.
    if (!SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
        return LastFailure();
    }
    return {};
}

SystemResult WindowsFileSystem::close(FileHandle file) {
    if (!CloseHandle(Native(file))) {
        return LastFailure();
    }
    return {};
}

std::string WindowsFileSystem::reason(int code) const {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves marks such as %1 as they are,
    // since no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = length > 0 ? Utf8(text, static_cast<int>(length)) : std::string();
    // On failure `text` is still null, which LocalFree accepts.
    LocalFree(text);
    // The system ends its sentences with a full stop and a line break; the messages that quote
    // them do not.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                              words.back() == '.')) {
        words.pop_back();
    }
    // An unknown code, or a message that trimming left empty, still gives something to show, such
    // as "error 5".
    return words.empty() ? "error " + std::to_string(code) : words;
}

FileSystem& PlatformFileSystem() {
    // Built on the first call and shared by all callers, who must not delete it.
    static WindowsFileSystem system;
    return system;
}

}  // namespace foldwright
