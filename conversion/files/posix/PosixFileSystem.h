/*
 * Declares the file layer whose handles are plain descriptors. Its one piece of state is how new
 * copies are named; what else must last between calls lives in the caller's handles and NewCopy,
 * so the caller has to close or discard what it opened.
 */
#pragma once

#include "conversion/files/FileSystem.h"
#include "conversion/files/posix/NewCopy.h"

namespace foldwright {

// The file layer on POSIX descriptors. A handle is a file descriptor.
class PosixFileSystem : public FileSystem {
public:
    // Passing NamedAtOnce takes the route for file systems without unnamed files even where
    // O_TMPFILE would work.
    explicit PosixFileSystem(posix::CopyNaming naming = posix::CopyNaming::UnnamedWherePossible)
        : naming_(naming) {}

    SystemResult openSource(const std::string& path, FileHandle& file) override;
    SystemResult openDestination(const std::string& path, FileHandle& file) override;
    SystemResult openStandardInput(FileHandle& file) override;
    SystemResult openStandardOutput(FileHandle& file) override;
    SystemResult inspect(FileHandle file, FileFacts& facts) override;
    SystemResult lock(FileHandle file, LockKind kind) override;
    SystemResult read(FileHandle file, char* buffer, std::size_t size, std::size_t& count) override;
    SystemResult write(FileHandle file, const char* data, std::size_t size,
                       std::size_t& count) override;
    SystemResult empty(FileHandle file) override;
    SystemResult close(FileHandle file) override;
    std::string reason(int code) const override;

    // Unlike openDestination, never creates the file.
    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override;
    SystemResult planNewCopy(const std::string& path, FileHandle destination,
                             NewCopy& copy) override;
    SystemResult createNewCopy(FileHandle destination, NewCopy& copy) override;
    SystemResult flush(FileHandle file) override;
    // Closes the copy's handle on the way, so the copy must be fully written, and flushed if need
    // be, beforehand.
    SystemResult replaceWithNewCopy(FileHandle destination, NewCopy& copy, bool durable) override;
    SystemResult discardNewCopy(NewCopy& copy) override;

private:
    // Set at construction and handed on by createNewCopy.
    posix::CopyNaming naming_;
};

}  // namespace foldwright
