#pragma once

#include <string>

#include "conversion/files/ByteSink.h"
#include "conversion/files/FileName.h"
#include "conversion/files/FileSystem.h"
#include "conversion/files/OwnedFile.h"
#include "conversion/files/WritingWay.h"

namespace foldwright {

// The destination text file of a conversion. Opening it neither empties it nor changes it, so
// that the caller can first make sure it is not the source. Where the file layer can, the
// content goes to a new copy beside it that takes its place only once it is whole; otherwise
// (and for what must be written where it stands) the destination is emptied and written in
// place.
class DestinationFile final : public ByteSink {
public:
    // Opens the file `name` gives for writing: a path or standard output. A missing file is
    // created now only by a file layer that writes every destination in place; otherwise it
    // appears once the conversion is whole. Throws FileError (role Destination).
    DestinationFile(const FileName& name, FileSystem& files);
    // A new copy that never took the destination's place goes with it.
    ~DestinationFile() override;
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    // Of a destination that does not exist yet: nothing stored, the identity of no file.
    const FileFacts& factsWhenOpened() const { return opened_; }
    // An exclusive lock: false when another conversion reads or writes the file. Only a stored
    // file is locked: a device or a pipe is shared by whoever uses it.
    bool lockForWriting() const { return !opened_.isStored || file_.lock(LockKind::Exclusive); }
    // Decides, once the file is locked and nothing is written, how the content reaches it.
    // Throws FileError.
    void chooseWay();
    const WritingWay& way() const { return way_; }
    // Makes the file that is written: the new copy, or the destination itself cut to length 0,
    // again after a signal (devices and pipes have nothing to cut; standard output is written
    // where it stands and never cut: with ">> log" the log keeps what it held). Throws FileError.
    void startWriting();
    // Writes everything, resuming after short writes and signals; throws FileError on failure.
    void write(const char* data, std::size_t size) override;
    // Puts what was written in place: the new copy, flushed first when `durable`, takes the
    // destination's place; in place the file is closed. Throws FileError when the system
    // reports that output could not be written or the copy not put in place, and
    // DestinationSuperseded when another program saved a file at the destination meanwhile,
    // DestinationHeldOpen when another program holds it open so that it cannot be replaced.
    void finish(bool durable);

private:
    void emptyInPlace();
    void closeInPlace();
    void replace(bool durable);
    void discardCopy();
    FileHandle writtenHandle() const;

    OwnedFile file_;  // the destination itself; none for one that does not exist yet
    std::string path_;
    FileFacts opened_;
    bool standardOutput_;
    bool inPlaceOnly_ = false;  // the file layer writes every destination in place
    WritingWay way_;
    NewCopy copy_;
};

}  // namespace foldwright
