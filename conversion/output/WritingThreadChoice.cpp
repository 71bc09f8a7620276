#include "conversion/output/WritingThreadChoice.h"

#include "conversion/output/DirectOutput.h"
#include "conversion/output/Threads.h"
#include "conversion/output/WritingThread.h"

#include <thread>

namespace foldwright {

namespace {

// Fewer threads ready to run than processors for them, where the system says.
bool OneToSpare(std::optional<unsigned> runnable, unsigned processors) {
    return !runnable || *runnable < processors;
}

}  // namespace

// The machine's count says nothing of a process pinned to a few of its processors, so those are
// looked at one by one; that costs milliseconds, which only the pinned pay.
Processors ProcessorsNow() {
    Processors now{AvailableProcessors(), std::thread::hardware_concurrency(), RunnableThreads()};
    if (now.available > 1 && now.available < now.online && OneToSpare(now.runnable, now.online)) {
        now.runnableOnAvailable = RunnableThreadsOnAvailableProcessors();
    }
    return now;
}

// A second thread where every processor is taken would wait for one at every hand-over, which
// made the conversion half again slower than one thread beside a busy loop on each processor,
// and 40 % slower pinned to two processors of which a busy loop took one.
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
    return now.available > 1 && OneToSpare(now.runnable, now.online) &&
           OneToSpare(now.runnableOnAvailable, now.available);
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
