/*
 * Owns one file handle and turns failed results of the file system into FileErrors that carry the
 * file's role. Opening comes before inspecting or locking; release hands its result back instead
 * of throwing.
 */
#include "conversion/OwnedFile.h"

namespace foldwright {

void OwnedFile::open(SystemResult (FileSystem::*opening)(const std::string&, FileHandle&),
                     const std::string& path) {
    // The handle goes to a local first, so a failed open leaves handle_ as it was.
    FileHandle opened = NoFileHandle;
    SystemResult result;
    do {
        result = (files_.*opening)(path, opened);
    } while (result.kind == SystemResult::Kind::Interrupted);
    if (!result.ok()) {
        throw error("open", result);
    }
    handle_ = opened;
}

FileFacts OwnedFile::facts() const {
    FileFacts facts;
    if (const SystemResult result = files_.inspect(handle_, facts); !result.ok()) {
        throw error("inspect", result);
    }
    return facts;
}

bool OwnedFile::lock(LockKind kind) const {
    SystemResult result;
    do {
        result = files_.lock(handle_, kind);
    } while (result.kind == SystemResult::Kind::Interrupted);
    switch (result.kind) {
        case SystemResult::Kind::Done:
        // A file system without locks counts as success, so true does not prove that a lock is
        // held.
        case SystemResult::Kind::LockUnsupported:
            return true;
        case SystemResult::Kind::LockHeld:
            return false;
        default:
            throw error("lock", result);
    }
}

SystemResult OwnedFile::release() {
    if (handle_ == NoFileHandle) {
        return {};
    }
    const FileHandle handle = handle_;
    // Cleared before closing, so a second release returns a default result and closes nothing
    // twice.
    handle_ = NoFileHandle;
    return files_.close(handle);
}

FileError OwnedFile::error(const char* operation, const SystemResult& result) const {
    return FileError(role_, operation, files_.reason(result.code));
}

}  // namespace foldwright
