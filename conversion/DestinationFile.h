#pragma once

#include <sys/stat.h>

#include <string>

#include "conversion/ByteSink.h"
#include "conversion/SystemCalls.h"

namespace foldwright {

// The destination text file of a conversion. Opening it neither empties it nor changes it, so
// that the caller can first make sure it is not the source; `empty` then clears it.
class DestinationFile final : public ByteSink {
public:
    // Opens `path` for writing, creating it when missing. Throws FileError (role Destination).
    DestinationFile(const std::string& path, SystemCalls& system);
    ~DestinationFile() override;
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    // True when this is the very file described by `other` (same device and inode), however the
    // two paths were spelled.
    bool isSameFileAs(const struct stat& other) const;
    // Cuts a regular file to length 0; devices and pipes have nothing to cut.
    void empty();
    // Writes everything, resuming after short writes and signals; throws FileError on failure.
    void write(const char* data, std::size_t size) override;
    // Throws FileError when the system reports that pending output could not be written.
    void close();

private:
    SystemCalls& system_;
    int fd_ = -1;
    struct stat status_ {};
};

}  // namespace foldwright
