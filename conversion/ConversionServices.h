#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "conversion/ConversionObserver.h"
#include "conversion/MessageBoxService.h"
#include "conversion/files/FileSystem.h"
#include "conversion/output/OutputResources.h"
#include "conversion/output/WritingThreadChoice.h"
#include "conversion/wrapping/TextReader.h"

namespace foldwright {

// How a path stands inside the double quotes of a message. A front end that prints to a
// terminal makes control characters visible; the window shows names as they are.
using NameFormat = std::function<std::string(std::string_view)>;

inline std::string PlainName(std::string_view path) {
    return std::string(path);
}

// What a conversion works with besides its request: the front end's message boxes, how it
// shows names and what it wants to hear; the file layer and block size, which tests replace.
struct ConversionServices {
    MessageBoxService& messageBox;
    FileSystem& files = PlatformFileSystem();
    NameFormat showName = PlainName;
    ConversionObserver* observer = nullptr;
    // Whether "Conversion complete." is shown; a front end that is quiet on success says what
    // it wants from the result instead.
    bool reportSuccess = true;
    std::size_t blockSize = TextReader::DefaultBlockSize;
    // Tests and benchmarks force either way.
    WritingThreadChoice writingThread = WritingThreadChoice::Automatic;
    // Tests make the output's buffers or its thread run out.
    OutputResources outputResources{};
    // A new copy is flushed to the storage before it takes the destination's place, and the
    // folder after, so that a power cut finds the old or the new destination whole.
    bool durable = true;
};

}  // namespace foldwright
