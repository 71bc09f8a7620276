/*
 * Keeps one handle of the file layer from open to release, turning failures of opening, inspecting
 * and locking into FileError under the file's role, while release hands its result back.
 */
#include "conversion/files/OwnedFile.h"

namespace foldwright {

void OwnedFile::open(const std::function<SystemResult(FileHandle&)>& opening) {
    // The handle goes to a local first, so a refused opening leaves handle_ as it was.
    FileHandle opened = NoFileHandle;
    const SystemResult result = RetryInterrupted([&] { return opening(opened); });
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
    const SystemResult result = RetryInterrupted([&] { return files_.lock(handle_, kind); });
    switch (result.kind) {
        case SystemResult::Kind::Done:
        case SystemResult::Kind::LockUnsupported:
            return true;
        case SystemResult::Kind::LockHeld:
            return false;
        // Interrupted never gets here: the retry loop ends only on another kind.
        default:
            throw error("lock", result);
    }
}

SystemResult OwnedFile::release() {
    if (handle_ == NoFileHandle) {
        return {};
    }
    const FileHandle handle = handle_;
    // Cleared before closing, so a later release, such as the destructor's, does not close the
    // handle again, even after a failure.
    handle_ = NoFileHandle;
    return files_.close(handle);
}

FileError OwnedFile::error(const char* operation, const SystemResult& result) const {
    return FileError(role_, operation, files_.reason(result.code));
}

}  // namespace foldwright
