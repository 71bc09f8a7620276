#pragma once

#include <sys/stat.h>

#include <string>

#include "conversion/ByteSource.h"
#include "conversion/SystemCalls.h"

namespace foldwright {

// The source text file of a conversion, open for reading from its start.
class SourceFile final : public ByteSource {
public:
    // Throws FileError (role Source) when `path` cannot be opened for reading or names a folder.
    SourceFile(const std::string& path, SystemCalls& system);
    ~SourceFile() override;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Retries reads that a signal interrupts; throws FileError on any other failure.
    std::size_t read(char* buffer, std::size_t size) override;
    // Nothing was written to the source, so a failure to close it loses nothing and is ignored.
    void close();

    const struct stat& status() const { return status_; }

private:
    SystemCalls& system_;
    int fd_ = -1;
    struct stat status_ {};
};

}  // namespace foldwright
