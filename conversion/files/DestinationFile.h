#pragma once

#include <string>

#include "conversion/files/ByteSink.h"
#include "conversion/files/FileName.h"
#include "conversion/files/FileSystem.h"
#include "conversion/files/OwnedFile.h"

namespace foldwright {

// The destination text file of a conversion. Opening it neither empties it nor changes it, so
// that the caller can first make sure it is not the source; `empty` then clears it.
class DestinationFile final : public ByteSink {
public:
    // Opens the file `name` gives for writing: a path, created when missing, or standard
    // output. Throws FileError (role Destination).
    DestinationFile(const FileName& name, FileSystem& files);

    const FileFacts& factsWhenOpened() const { return opened_; }
    // An exclusive lock: false when another conversion reads or writes the file. Only a stored
    // file is locked: a device or a pipe is shared by whoever uses it.
    bool lockForWriting() const { return !opened_.isStored || file_.lock(LockKind::Exclusive); }
    // Cuts a regular file to length 0, again after a signal; devices and pipes have nothing to
    // cut. Standard output is written where it stands and never cut: with ">> log" the log
    // keeps what it held.
    void empty();
    // Writes everything, resuming after short writes and signals; throws FileError on failure.
    void write(const char* data, std::size_t size) override;
    // Throws FileError when the system reports that pending output could not be written.
    void close();

private:
    OwnedFile file_;
    FileFacts opened_;
    bool standardOutput_;
};

}  // namespace foldwright
