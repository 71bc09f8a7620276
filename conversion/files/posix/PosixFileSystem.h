#pragma once

#include "conversion/files/FileSystem.h"

namespace foldwright {

// The file layer on POSIX descriptors. A handle is a file descriptor.
class PosixFileSystem : public FileSystem {
public:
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
};

}  // namespace foldwright
