#include "conversion/files/windows/WindowsFileSystem.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <windows.h>

#include "conversion/files/windows/NewCopy.h"
#include "conversion/files/windows/WidePath.h"
#include "conversion/files/windows/WideText.h"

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

SystemResult Open(const std::string& path, DWORD access, DWORD disposition, FileHandle& file,
                  DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    const std::optional<std::wstring> wide = WidePath(path);
    if (!wide) {
        return Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    HANDLE handle = CreateFileW(wide->c_str(), access, sharing, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastFailure();  // a folder, too: it opens only with backup semantics
    }
    file = reinterpret_cast<FileHandle>(handle);
    return {};
}

std::uint64_t Wide(DWORD high, DWORD low) {
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// FILE_ID_INFO of Windows 8, which the headers keep from a program for Windows 7; there, the
// call that asks for it fails and this is not needed.
constexpr auto FileIdClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
struct FileIdInformation {
    ULONGLONG volumeSerialNumber;
    BYTE fileId[16];
};

// What the system tells of a file on a disk. Wine gives no BY_HANDLE_FILE_INFORMATION for a
// standard handle redirected from a file, but its file number, without the volume, and its
// size; the number alone then stands for the file.
SystemResult InspectStoredFile(HANDLE handle, FileFacts& facts) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information)) {
        facts.identity = {information.dwVolumeSerialNumber,
                          Wide(information.nFileIndexHigh, information.nFileIndexLow)};
        facts.isRegular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        facts.size = Wide(information.nFileSizeHigh, information.nFileSizeLow);
        facts.isStored = true;
        return {};
    }
    const DWORD failure = GetLastError();
    FileIdInformation id{};
    FILE_STANDARD_INFO standard{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(handle, FileIdClass, &id, sizeof id) ||
        !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
        !GetFileSizeEx(handle, &size)) {
        return Failure(failure);
    }
    // The 128-bit number folded: one file keeps one number, two files may share it.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, id.fileId, sizeof low);
    std::memcpy(&high, id.fileId + sizeof low, sizeof high);
    facts.identity = {id.volumeSerialNumber, low ^ high, id.volumeSerialNumber != 0};
    facts.isRegular = !standard.Directory;
    facts.size = static_cast<std::uint64_t>(size.QuadPart);
    facts.isStored = true;
    return {};
}

// A new handle on the stream's open file: closing it leaves the stream open.
SystemResult Duplicate(DWORD stream, FileHandle& file) {
    HANDLE original = GetStdHandle(stream);
    if (original == nullptr || original == INVALID_HANDLE_VALUE) {
        return Failure(ERROR_INVALID_HANDLE);
    }
    HANDLE process = GetCurrentProcess();
    HANDLE copy = nullptr;
    if (!DuplicateHandle(process, original, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return LastFailure();
    }
    file = reinterpret_cast<FileHandle>(copy);
    return {};
}

}  // namespace

SystemResult WindowsFileSystem::openSource(const std::string& path, FileHandle& file) {
    return Open(path, GENERIC_READ, OPEN_EXISTING, file);
}

SystemResult WindowsFileSystem::openDestination(const std::string& path, FileHandle& file) {
    return Open(path, GENERIC_WRITE, OPEN_ALWAYS, file);
}

SystemResult WindowsFileSystem::openStandardInput(FileHandle& file) {
    return Duplicate(STD_INPUT_HANDLE, file);
}

SystemResult WindowsFileSystem::openStandardOutput(FileHandle& file) {
    return Duplicate(STD_OUTPUT_HANDLE, file);
}

SystemResult WindowsFileSystem::inspect(FileHandle file, FileFacts& facts) {
    HANDLE handle = Native(file);
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        facts = {};  // NUL, CON, other devices and pipes: never the same file, never locked
        return {};
    }
    return InspectStoredFile(handle, facts);
}

SystemResult WindowsFileSystem::lock(FileHandle file, LockKind kind) {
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
    const auto asked = static_cast<DWORD>(std::min(size, LargestTransfer));
    if (!ReadFile(Native(file), buffer, asked, &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            count = 0;  // the writing end of a pipe has closed: the end of the input
            return {};
        }
        return Failure(error);
    }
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
    if (put == 0 && size > 0) {
        return Failure(ERROR_DISK_FULL);
    }
    count = put;
    return {};
}

SystemResult WindowsFileSystem::empty(FileHandle file) {
    HANDLE handle = Native(file);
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
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = Utf8FromWide(std::wstring_view(text, length));
    LocalFree(text);
    // The system ends its sentences with a full stop and a line break; the messages that quote
    // them do not.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                              words.back() == '.')) {
        words.pop_back();
    }
    return words.empty() ? "error " + std::to_string(code) : words;
}

SystemResult WindowsFileSystem::openExistingDestination(const std::string& path, FileHandle& file) {
    const SystemResult result = Open(path, GENERIC_WRITE, OPEN_EXISTING, file,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (result.kind == SystemResult::Kind::Failed && result.code == ERROR_FILE_NOT_FOUND) {
        file = NoFileHandle;
        return {};
    }
    return result;
}

SystemResult WindowsFileSystem::planNewCopy(const std::string& path, FileHandle destination,
                                            NewCopy& copy) {
    return windows::PlanNewCopy(path, Native(destination), copy);
}

SystemResult WindowsFileSystem::createNewCopy(FileHandle destination, NewCopy& copy) {
    (void)destination;  // what the old file had, ReplaceFileW keeps
    return windows::CreateNewCopy(copy);
}

SystemResult WindowsFileSystem::flush(FileHandle file) {
    return FlushFileBuffers(Native(file)) ? SystemResult{} : LastFailure();
}

SystemResult WindowsFileSystem::replaceWithNewCopy(FileHandle destination, NewCopy& copy,
                                                   bool durable) {
    return windows::ReplaceWithNewCopy(Native(destination), copy, durable, replaceFile_);
}

SystemResult WindowsFileSystem::discardNewCopy(NewCopy& copy) {
    return windows::DiscardNewCopy(copy);
}

FileSystem& PlatformFileSystem() {
    static WindowsFileSystem system;
    return system;
}

}  // namespace foldwright
