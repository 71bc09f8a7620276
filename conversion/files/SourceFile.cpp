#include "conversion/files/SourceFile.h"

#include "conversion/files/SourceChanged.h"

namespace foldwright {

SourceFile::SourceFile(const FileName& name, FileSystem& files) : file_(files, FileRole::Source) {
    file_.open([&](FileHandle& opened) {
        return name.isStandardStream() ? files.openStandardInput(opened)
                                       : files.openSource(name.path, opened);
    });
    opened_ = file_.facts();
    if (name.isStandardStream()) {
        // Standard input may have been read from before the program started, so its size says
        // nothing about how much is left: a file that shrinks is not told apart here.
        opened_.isRegular = false;
        opened_.size = 0;
    }
}

std::size_t SourceFile::read(char* buffer, std::size_t size) {
    std::size_t count = 0;
    const SystemResult result =
        RetryInterrupted([&] { return file_.files().read(file_.handle(), buffer, size, count); });
    if (!result.ok()) {
        throw file_.error("read", result);
    }
    if (count == 0 && opened_.isRegular && read_ < opened_.size && shrunk()) {
        throw SourceChanged();
    }
    read_ += count;
    return count;
}

// Some files announce a size that is not their length (sysfs gives every file 4096): an end
// before the announced size is an end, unless the system now gives a smaller size.
bool SourceFile::shrunk() const {
    return file_.facts().size < opened_.size;
}

}  // namespace foldwright
