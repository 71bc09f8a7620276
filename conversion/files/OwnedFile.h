#pragma once

#include <functional>

#include "conversion/files/FileError.h"
#include "conversion/files/FileSystem.h"

namespace foldwright {

// Makes `call` again for as long as a signal interrupts it before anything has happened.
template <class Call>
SystemResult RetryInterrupted(Call&& call) {
    SystemResult result;
    do {
        result = call();
    } while (result.kind == SystemResult::Kind::Interrupted);
    return result;
}

// One file of a conversion while it is open: its handle on the file layer, which is closed at
// the latest when this goes, and the role under which its failures are reported.
class OwnedFile {
public:
    OwnedFile(FileSystem& files, FileRole role) : files_(files), role_(role) {}
    ~OwnedFile() { release(); }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    // Opens through `opening`, a call of the file layer that gives the new handle; throws
    // FileError when the system refuses.
    void open(const std::function<SystemResult(FileHandle&)>& opening);
    // What the system tells of the file now; throws FileError.
    FileFacts facts() const;
    // Takes a lock without waiting. False when another open file holds a conflicting one; true
    // also where the file system cannot lock, since nothing can hold a lock there either.
    bool lock(LockKind kind) const;
    // Closes the file if it is open and returns the system's answer; the handle is gone after.
    SystemResult release();

    FileSystem& files() const { return files_; }
    FileHandle handle() const { return handle_; }
    FileError error(const char* operation, const SystemResult& result) const;

private:
    FileSystem& files_;
    FileRole role_;
    FileHandle handle_ = NoFileHandle;
};

}  // namespace foldwright
