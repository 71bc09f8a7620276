/*
 * Passes reads to the inner source, after checking for failed writes while a writer is attached.
 */
#include "conversion/InterleavedSource.h"

namespace foldwright {

std::size_t InterleavedSource::read(char* buffer, std::size_t size) {
    if (output_ != nullptr) {
        output_->throwIfFailed();
        if (mayWait_ && lastReadShort_) {
            writer_->flush();
        }
    }
    std::size_t count = 0;
    try {
        count = inner_.read(buffer, size);
    } catch (...) {
        if (output_ != nullptr) {
            output_->finish();
        }
        throw;
    }
    // A full block leaves this false, so no flush precedes the next read.
    lastReadShort_ = count < size;
    return count;
}

}  // namespace foldwright
