#include "conversion/files/DestinationFile.h"

namespace foldwright {

DestinationFile::DestinationFile(const FileName& name, FileSystem& files)
    : file_(files, FileRole::Destination), standardOutput_(name.isStandardStream()) {
    file_.open([&](FileHandle& opened) {
        return standardOutput_ ? files.openStandardOutput(opened)
                               : files.openDestination(name.path, opened);
    });
    opened_ = file_.facts();
}

void DestinationFile::empty() {
    // A file that is already empty is left alone: on some file systems a truncation makes the
    // later close wait until the whole new content is on disk.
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

void DestinationFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        std::size_t count = 0;
        const SystemResult result = RetryInterrupted(
            [&] { return file_.files().write(file_.handle(), data, size, count); });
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

void DestinationFile::close() {
    // Every failure counts: pending output may have been lost with it.
    if (const SystemResult result = file_.release(); !result.ok()) {
        throw file_.error("close", result);
    }
}

}  // namespace foldwright
