#pragma once

#include "conversion/files/FileSystem.h"

namespace foldwright {

// The file layer on the Windows API: wide paths from UTF-8, binary transfers with ReadFile and
// WriteFile, identity from the volume serial number and the file index, byte-range locks.
// Both files are opened sharing reading and writing with others, so that the conversion sees
// through its identity check when two names reach one file; other converters are kept out by
// the locks, which Windows enforces on every read and write.
class WindowsFileSystem final : public FileSystem {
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
