#include "conversion/output/WritingThreadChoice.h"

#include "conversion/output/DirectOutput.h"
#include "conversion/output/Threads.h"
#include "conversion/output/WritingThread.h"

#include <thread>

namespace foldwright {

Processors ProcessorsNow() {
    return {AvailableProcessors(), std::thread::hardware_concurrency(), RunnableThreads()};
}

// A second thread where every processor is taken would wait for one at every hand-over, which
// made the conversion half again slower than one thread beside a busy loop on each processor.
bool UsesWritingThread(WritingThreadChoice choice, const FileFacts& source,
                       std::optional<Processors> processors) {
    switch (choice) {
        case WritingThreadChoice::Never:
            return false;
        case WritingThreadChoice::Always:
            return true;
        case WritingThreadChoice::Automatic:
            break;
    }
    if (!source.isRegular || source.size < SmallSourceSize) {
        return false;
    }
    const Processors now = processors ? *processors : ProcessorsNow();
    return now.available > 1 && (!now.runnable || *now.runnable < now.online);
}

std::unique_ptr<OutputBuffers> OpenOutput(ByteSink& destination, std::size_t blockSize,
                                          bool writingThread, const OutputResources& resources) {
    if (writingThread) {
        return std::make_unique<WritingThread>(destination, blockSize, TimeWaitedForAProcessor,
                                               resources);
    }
    return std::make_unique<DirectOutput>(destination, blockSize, resources);
}

}  // namespace foldwright
