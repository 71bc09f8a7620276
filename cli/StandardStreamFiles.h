#pragma once

#include <string>
#include <string_view>

#include "conversion/files/FileSystem.h"

namespace foldwright::cli {

// The path texts under which standard input and output go through the conversion; they name
// the streams in messages too.
inline constexpr std::string_view StandardInputName = "(standard input)";
inline constexpr std::string_view StandardOutputName = "(standard output)";

// The platform's file layer, with standard input as the source and standard output as the
// destination where the command line asks for them. Standard output is written where it
// stands and never emptied: with ">> log" the log keeps what it held. Everything else, the
// same-file check and the locks included, works on the streams as on any open file.
class StandardStreamFiles final : public FileSystem {
public:
    StandardStreamFiles(FileSystem& files, bool sourceIsInput, bool destinationIsOutput)
        : files_(files), sourceIsInput_(sourceIsInput), destinationIsOutput_(destinationIsOutput) {}

    SystemResult openSource(const std::string& path, FileHandle& file) override;
    SystemResult openDestination(const std::string& path, FileHandle& file) override;
    SystemResult inspect(FileHandle file, FileFacts& facts) override;
    SystemResult lock(FileHandle file, LockKind kind) override { return files_.lock(file, kind); }
    SystemResult read(FileHandle file, char* buffer, std::size_t size,
                      std::size_t& count) override {
        return files_.read(file, buffer, size, count);
    }
    SystemResult write(FileHandle file, const char* data, std::size_t size,
                       std::size_t& count) override {
        return files_.write(file, data, size, count);
    }
    SystemResult empty(FileHandle file) override;
    SystemResult close(FileHandle file) override { return files_.close(file); }
    std::string reason(int code) const override { return files_.reason(code); }

private:
    FileSystem& files_;
    bool sourceIsInput_;
    bool destinationIsOutput_;
    FileHandle input_ = NoFileHandle;
    FileHandle output_ = NoFileHandle;
};

}  // namespace foldwright::cli
