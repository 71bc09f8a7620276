#include "conversion/files/DestinationFile.h"

#include "conversion/files/DestinationHeldOpen.h"
#include "conversion/files/DestinationSuperseded.h"

namespace foldwright {

DestinationFile::DestinationFile(const FileName& name, FileSystem& files)
    : file_(files, FileRole::Destination),
      path_(name.path),
      standardOutput_(name.isStandardStream()) {
    if (standardOutput_) {
        file_.open([&](FileHandle& opened) { return files.openStandardOutput(opened); });
        opened_ = file_.facts();
        return;
    }
    file_.open([&](FileHandle& opened) {
        SystemResult result = files.openExistingDestination(path_, opened);
        if (result.kind == SystemResult::Kind::Unsupported) {
            inPlaceOnly_ = true;
            result = files.openDestination(path_, opened);
        }
        return result;
    });
    if (file_.handle() != NoFileHandle) {
        opened_ = file_.facts();
    }
}

DestinationFile::~DestinationFile() {
    discardCopy();
}

void DestinationFile::chooseWay() {
    if (standardOutput_ || inPlaceOnly_) {
        way_.inPlaceBecause =
            standardOutput_ ? InPlaceReason::NotRegularFile : InPlaceReason::NoNewCopies;
        return;
    }
    FileSystem& files = file_.files();
    const SystemResult result = files.planNewCopy(path_, file_.handle(), copy_);
    if (result.ok()) {
        way_ = {
            file_.handle() == NoFileHandle ? WritingWay::Kind::NewFile : WritingWay::Kind::NewCopy,
            copy_.hidden};
        return;
    }
    if (result.kind != SystemResult::Kind::Unsupported) {
        throw file_.error("open", result);
    }
    way_.inPlaceBecause = copy_.inPlaceBecause;
    if (file_.handle() == NoFileHandle) {
        // Nothing stood there to keep: the file is made now, as by a layer that knows no copies.
        file_.open([&](FileHandle& opened) { return files.openDestination(path_, opened); });
        opened_ = file_.facts();
    }
}

void DestinationFile::startWriting() {
    if (way_.kind == WritingWay::Kind::InPlace) {
        emptyInPlace();
        return;
    }
    const SystemResult result =
        RetryInterrupted([&] { return file_.files().createNewCopy(file_.handle(), copy_); });
    if (!result.ok()) {
        throw file_.error("open", result);
    }
}

// A file that is already empty is left alone: on some file systems a truncation makes the later
// close wait until the whole new content is on disk.
void DestinationFile::emptyInPlace() {
    if (standardOutput_) {
        return;
    }
    const FileFacts now = file_.facts();
    if (!now.isRegular || now.size == 0) {
        return;
    }
    // A signal may cut the truncation short (ftruncate answers EINTR) before anything changed.
    const SystemResult result =
        RetryInterrupted([&] { return file_.files().empty(file_.handle()); });
    if (!result.ok()) {
        throw file_.error("truncate", result);
    }
}

FileHandle DestinationFile::writtenHandle() const {
    return way_.kind == WritingWay::Kind::InPlace ? file_.handle() : copy_.file;
}

void DestinationFile::write(const char* data, std::size_t size) {
    const FileHandle handle = writtenHandle();
    while (size > 0) {
        std::size_t count = 0;
        const SystemResult result =
            RetryInterrupted([&] { return file_.files().write(handle, data, size, count); });
        if (!result.ok()) {
            throw file_.error("write", result);
        }
        if (count == 0) {
            // A layer that reports success for nothing written would otherwise loop for ever.
            throw FileError(FileRole::Destination, "write", "the device took none of the bytes");
        }
        data += count;
        size -= count;
    }
}

void DestinationFile::finish(bool durable) {
    if (way_.kind == WritingWay::Kind::InPlace) {
        closeInPlace();
    } else {
        replace(durable);
    }
}

void DestinationFile::closeInPlace() {
    // Every failure counts: pending output may have been lost with it.
    if (const SystemResult result = file_.release(); !result.ok()) {
        throw file_.error("close", result);
    }
}

void DestinationFile::replace(bool durable) {
    FileSystem& files = file_.files();
    if (durable) {
        const SystemResult flushed = RetryInterrupted([&] { return files.flush(copy_.file); });
        if (!flushed.ok()) {
            throw file_.error("flush", flushed);
        }
    }
    const SystemResult result = files.replaceWithNewCopy(file_.handle(), copy_, durable);
    if (result.kind == SystemResult::Kind::Superseded) {
        throw DestinationSuperseded();
    }
    if (result.kind == SystemResult::Kind::LockHeld) {
        throw DestinationHeldOpen();
    }
    if (!result.ok()) {
        throw file_.error("replace", result);
    }
    file_.release();  // the old file, gone from its folder: nothing was written to it
}

// The copy's handle is closed and its name removed; neither can lose anything of the user's.
void DestinationFile::discardCopy() {
    FileSystem& files = file_.files();
    if (copy_.file != NoFileHandle) {
        files.close(copy_.file);
        copy_.file = NoFileHandle;
    }
    if (copy_.named) {
        files.discardNewCopy(copy_);
    }
}

}  // namespace foldwright
