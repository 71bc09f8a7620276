/*
 * Passes each block to the inner sink, then checks it against the next bytes of the source, so
 * both advance in step. An empty source_ means the comparison is over: later writes are only
 * passed on, and sameAsSource answers false. It is asked once, after the last write, because it
 * closes the source.
 */
#include "conversion/files/ComparedWithSource.h"

#include <cstring>

#include "conversion/files/FileError.h"
#include "conversion/files/SourceChanged.h"

namespace foldwright {

ComparedWithSource::ComparedWithSource(ByteSink& inner, const FileName& source, FileSystem& files)
    : inner_(inner) {
    try {
        source_.emplace(source, files);
    } catch (const FileError&) {
        // Compared with nothing, the output differs: the file is converted as any other.
    }
}

void ComparedWithSource::write(const char* data, std::size_t size) {
    inner_.write(data, size);
    if (source_ && !matches(data, size)) {
        stop();
    }
}

// Reads the next `size` bytes of the source, resuming after short reads, and compares them.
bool ComparedWithSource::matches(const char* data, std::size_t size) {
    read_.resize(size);
    try {
        for (std::size_t got = 0; got < size;) {
            const std::size_t count = source_->read(read_.data() + got, size - got);
            // The source is shorter: of 10 bytes asked for, 6 arrive, then 0.
            if (count == 0) {
                return false;
            }
            got += count;
        }
    } catch (const FileError&) {
        return false;
    } catch (const SourceChanged&) {
        return false;
    }
    return std::memcmp(read_.data(), data, size) == 0;
}

void ComparedWithSource::stop() {
    if (source_) {
        source_->close();
        source_.reset();
    }
    read_ = {};
}

bool ComparedWithSource::sameAsSource() {
    if (!source_) {
        return false;
    }
    char extra = 0;
    bool ended = false;
    try {
        // Equal blocks prove only a common beginning; a read of 0 here rules out a longer source.
        // A throw leaves `ended` false.
        ended = source_->read(&extra, 1) == 0;
    } catch (const FileError&) {
    } catch (const SourceChanged&) {
    }
    stop();
    return ended;
}

}  // namespace foldwright
