#include "conversion/files/windows/NewCopy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "conversion/files/windows/WidePath.h"

namespace foldwright::windows {

namespace {

// The longest name of one folder entry, in UTF-16 units; a UTF-8 name is never shorter in bytes.
constexpr std::size_t LongestName = 255;
constexpr std::string_view HiddenMark = ".foldwright-";
// What the backup of the old file is called while ReplaceFileW puts the copy in its place: the
// copy's hidden name with this after it.
constexpr std::string_view BackupMark = "~";
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

SystemResult Done() {
    return {};
}

SystemResult Failure(DWORD code) {
    return {SystemResult::Kind::Failed, static_cast<int>(code)};
}

SystemResult Unsupported() {
    return {SystemResult::Kind::Unsupported, 0};
}

SystemResult Superseded(DWORD code) {
    return {SystemResult::Kind::Superseded, static_cast<int>(code)};
}

// The folder part of a path, with its last separator (or the drive of "C:name"); empty for a
// name in the current folder.
std::string FolderPart(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos) {
        return path.substr(0, separator + 1);
    }
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

// Sixteen hexadecimal digits that no other conversion picks: the hidden name is made with
// CREATE_NEW, and a name left behind by a crashed conversion must not stop the next one.
std::string UniqueSuffix() {
    static std::atomic<std::uint64_t> made{0};
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    std::uint64_t value = static_cast<std::uint64_t>(counter.QuadPart) ^
                          static_cast<std::uint64_t>(GetCurrentProcessId()) << 40 ^
                          (++made * 0x9E3779B97F4A7C15ULL);
    // A step of splitmix64, so that neighbouring counters give unlike names.
    value = (value ^ value >> 30) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ value >> 27) * 0x94D049BB133111EBULL;
    value ^= value >> 31;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// ".NAME.foldwright-0123456789abcdef" beside the target, named after the file it is for. A long
// name is cut, at a character's first byte, so that the whole and its backup's name stay within
// the system's limit.
std::string HiddenNameFor(const std::string& target) {
    const std::string folder = FolderPart(target);
    const std::string suffix = std::string(HiddenMark) + UniqueSuffix();
    std::string name = target.substr(folder.size());
    std::size_t keep = std::min(name.size(), LongestName - 1 - suffix.size() - BackupMark.size());
    while (keep > 0 && keep < name.size() && (name[keep] & 0xC0) == 0x80) {
        --keep;
    }
    name.resize(keep);
    return folder + "." + name + suffix;
}

std::string BackupNameFor(const NewCopy& copy) {
    return copy.hidden + std::string(BackupMark);
}

std::optional<std::wstring> Wide(const std::string& path) {
    return WidePath(path);
}

// Whether the copy, marked for deletion, goes when its handle closes (`remove`) or stays.
bool MarkForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(remove)};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != FALSE;
}

HANDLE CreateHidden(const std::wstring& hidden, DWORD flags) {
    return CreateFileW(hidden.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_HIDDEN | flags, nullptr);
}

// Whether a new file can be made beside the target: tried, as only the system can tell (the
// folder's ACL, a read-only medium, a share's rights), with a file that goes when it closes.
SystemResult TryNewFile(const std::wstring& hidden, NewCopy& copy) {
    HANDLE probe = CreateHidden(hidden, FILE_FLAG_DELETE_ON_CLOSE);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) {
            copy.inPlaceBecause = InPlaceReason::FolderClosed;
            return Unsupported();
        }
        return Failure(error);
    }
    CloseHandle(probe);
    return Done();
}

// A destination that is kept in place: a device, a pipe, the console; a file with several
// names, which replacing would split.
SystemResult CheckReplaceable(HANDLE destination, NewCopy& copy) {
    if (GetFileType(destination) != FILE_TYPE_DISK) {
        copy.inPlaceBecause = InPlaceReason::NotRegularFile;
        return Unsupported();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(destination, &information)) {
        return Failure(GetLastError());
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        copy.inPlaceBecause = InPlaceReason::NotRegularFile;
        return Unsupported();
    }
    if (information.nNumberOfLinks > 1) {
        copy.inPlaceBecause = InPlaceReason::SeveralNames;
        return Unsupported();
    }
    return Done();
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// Whether the target still names the destination's file (still nothing, without one). Opened
// for its attributes only, which no other program's sharing refuses.
SystemResult CheckTargetUnchanged(HANDLE destination, const std::wstring& target) {
    HANDLE now = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (now == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return destination == INVALID_HANDLE_VALUE ? Done() : Superseded(error);
        }
        return Failure(error);
    }
    const bool same = destination != INVALID_HANDLE_VALUE && SameFile(now, destination);
    CloseHandle(now);
    return same ? Done() : Superseded(ERROR_FILE_EXISTS);
}

// Another program holds the old file open without letting it be moved away.
bool HeldByAnotherProgram(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// After a failed ReplaceFileW the old file may stand at the backup's name only: with 1177 the
// documentation says so, and whatever else failed half way, the target is never left missing.
void RestoreFromBackup(const std::wstring& target, const std::wstring& backup) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES ||
        GetLastError() != ERROR_FILE_NOT_FOUND) {
        return;
    }
    MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
}

// ReplaceFileW keeps what the old file had (attributes, ACLs, creation time, streams). Its
// documented failures with a backup name: 1175, nothing moved; 1176, both files keep their
// names; 1177, the old file stands at the backup's name and is moved back.
SystemResult ReplaceExisting(const std::wstring& target, const std::wstring& hidden,
                             const std::wstring& backup, ReplaceFileCall replaceFile) {
    if (replaceFile(target.c_str(), hidden.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        // The old file, still open as the destination, goes when that handle closes.
        DeleteFileW(backup.c_str());
        return Done();
    }
    const DWORD error = GetLastError();
    RestoreFromBackup(target, backup);
    if (HeldByAnotherProgram(error)) {
        return {SystemResult::Kind::LockHeld, static_cast<int>(error)};
    }
    return Failure(error);
}

// Moves the copy to where nothing stood, failing rather than replacing a file that another
// program made there meanwhile.
SystemResult MoveToNewName(const std::wstring& hidden, const std::wstring& target, bool durable) {
    if (MoveFileExW(hidden.c_str(), target.c_str(), durable ? MOVEFILE_WRITE_THROUGH : 0)) {
        return Done();
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Superseded(error)
                                                                       : Failure(error);
}

// The copy loses its hidden attribute, which would otherwise pass to the destination, and its
// mark for deletion; then its handle closes. A copy whose mark stayed is gone after that.
SystemResult KeepAndClose(HANDLE file, NewCopy& copy) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) ||
        !MarkForDeletion(file, false)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        copy.named = false;
        return Failure(error);
    }
    if (!CloseHandle(file)) {
        return Failure(GetLastError());
    }
    return Done();
}

}  // namespace

SystemResult PlanNewCopy(const std::string& path, HANDLE destination, NewCopy& copy) {
    if (path.empty()) {
        return Failure(ERROR_FILE_NOT_FOUND);
    }
    if (destination != INVALID_HANDLE_VALUE) {
        if (const SystemResult replaceable = CheckReplaceable(destination, copy);
            !replaceable.ok()) {
            return replaceable;
        }
    }
    NewCopy planned;
    planned.target = path;
    planned.hidden = HiddenNameFor(path);
    const std::optional<std::wstring> hidden = Wide(planned.hidden);
    if (!hidden) {
        return Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    if (const SystemResult possible = TryNewFile(*hidden, copy); !possible.ok()) {
        return possible;
    }
    copy = std::move(planned);
    return Done();
}

SystemResult CreateNewCopy(NewCopy& copy) {
    const std::optional<std::wstring> hidden = Wide(copy.hidden);
    if (!hidden) {
        return Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    HANDLE file = CreateHidden(*hidden, 0);
    if (file == INVALID_HANDLE_VALUE) {
        return Failure(GetLastError());
    }
    if (!MarkForDeletion(file, true)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        DeleteFileW(hidden->c_str());
        return Failure(error);
    }
    copy.file = reinterpret_cast<FileHandle>(file);
    copy.named = true;
    return Done();
}

SystemResult ReplaceWithNewCopy(HANDLE destination, NewCopy& copy, bool durable,
                                ReplaceFileCall replaceFile) {
    const auto file = reinterpret_cast<HANDLE>(std::exchange(copy.file, NoFileHandle));
    const std::optional<std::wstring> hidden = Wide(copy.hidden);
    const std::optional<std::wstring> target = Wide(copy.target);
    const std::optional<std::wstring> backup = Wide(BackupNameFor(copy));
    if (!hidden || !target || !backup) {
        CloseHandle(file);
        copy.named = false;
        return Failure(ERROR_NO_UNICODE_TRANSLATION);
    }
    if (const SystemResult kept = KeepAndClose(file, copy); !kept.ok()) {
        return kept;
    }
    if (const SystemResult same = CheckTargetUnchanged(destination, *target); !same.ok()) {
        return same;
    }
    const SystemResult moved = destination == INVALID_HANDLE_VALUE
                                   ? MoveToNewName(*hidden, *target, durable)
                                   : ReplaceExisting(*target, *hidden, *backup, replaceFile);
    if (moved.ok()) {
        copy.named = false;
    }
    return moved;
}

SystemResult DiscardNewCopy(NewCopy& copy) {
    if (!copy.named) {
        return Done();
    }
    copy.named = false;
    const std::optional<std::wstring> hidden = Wide(copy.hidden);
    if (!hidden || DeleteFileW(hidden->c_str())) {
        return Done();
    }
    // A copy still marked for deletion went with its handle.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? Done() : Failure(error);
}

}  // namespace foldwright::windows
