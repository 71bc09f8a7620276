#pragma once

#include <cstdint>
#include <string>

#include "conversion/files/ByteSource.h"
#include "conversion/files/FileName.h"
#include "conversion/files/FileSystem.h"
#include "conversion/files/OwnedFile.h"

namespace foldwright {

// The source text file of a conversion, open for reading from its start.
class SourceFile final : public ByteSource {
public:
    // Opens the file `name` gives, a path or standard input. Throws FileError (role Source) when
    // it cannot be opened for reading or is a folder.
    SourceFile(const FileName& name, FileSystem& files);

    // Retries reads that a signal interrupts; throws FileError on any other failure, and
    // SourceChanged when a regular file ends before the size it had when it was opened and the
    // system gives a smaller size for it now. A file that grows is read to its end.
    std::size_t read(char* buffer, std::size_t size) override;
    // Nothing was written to the source, so a failure to close it loses nothing and is ignored.
    void close() { file_.release(); }

    // What the system tells of the file now: a link or an overlay may answer otherwise once
    // another file has been opened.
    FileFacts facts() const { return file_.facts(); }
    const FileFacts& factsWhenOpened() const { return opened_; }
    // A shared lock: false when another conversion is writing the file. Only a stored file is
    // locked: a device or a pipe is shared by whoever uses it.
    bool lockForReading() const { return !opened_.isStored || file_.lock(LockKind::Shared); }

private:
    bool shrunk() const;

    OwnedFile file_;
    FileFacts opened_;
    std::uint64_t read_ = 0;
};

}  // namespace foldwright
