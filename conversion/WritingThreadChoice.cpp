/*
 * Picks between writing on a second thread and writing directly, then builds the matching buffers.
 * The choice reaches OpenOutput as a plain flag, so the source's facts matter only to the
 * decision.
 */
#include "conversion/WritingThreadChoice.h"

#include "conversion/DirectOutput.h"
#include "conversion/Threads.h"
#include "conversion/WritingThread.h"

namespace foldwright {

bool UsesWritingThread(WritingThreadChoice choice, const FileFacts& source) {
    switch (choice) {
        case WritingThreadChoice::Never:
            return false;
        case WritingThreadChoice::Always:
            return true;
        case WritingThreadChoice::Automatic:
            break;
    }
    // Processors are counted last, only for a regular file of at least SmallSourceSize.
    return source.isRegular && source.size >= SmallSourceSize && AvailableProcessors() > 1;
}

std::unique_ptr<OutputBuffers> OpenOutput(ByteSink& destination, std::size_t blockSize,
                                          bool writingThread) {
    if (writingThread) {
        return std::make_unique<WritingThread>(destination, blockSize);
    }
    return std::make_unique<DirectOutput>(destination, blockSize);
}

}  // namespace foldwright
