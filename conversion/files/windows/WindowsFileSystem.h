#pragma once

#include "conversion/files/FileSystem.h"
#include "conversion/files/windows/ReplaceFileCall.h"

namespace foldwright {

// The file layer on the Windows API: wide paths from UTF-8, binary transfers with ReadFile and
// WriteFile, identity from the volume serial number and the file index, byte-range locks.
// Both files are opened sharing reading and writing with others, so that the conversion sees
// through its identity check when two names reach one file; other converters are kept out by
// the locks, which Windows enforces on every read and write. A destination that exists is
// opened sharing deletion too, so that the program's own handle does not keep its new copy from
// taking its place.
class WindowsFileSystem final : public FileSystem {
public:
    explicit WindowsFileSystem(windows::ReplaceFileCall replaceFile = ::ReplaceFileW)
        : replaceFile_(replaceFile) {}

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

    SystemResult openExistingDestination(const std::string& path, FileHandle& file) override;
    SystemResult planNewCopy(const std::string& path, FileHandle destination,
                             NewCopy& copy) override;
    SystemResult createNewCopy(FileHandle destination, NewCopy& copy) override;
    SystemResult flush(FileHandle file) override;
    SystemResult replaceWithNewCopy(FileHandle destination, NewCopy& copy, bool durable) override;
    SystemResult discardNewCopy(NewCopy& copy) override;

private:
    windows::ReplaceFileCall replaceFile_;
};

}  // namespace foldwright
