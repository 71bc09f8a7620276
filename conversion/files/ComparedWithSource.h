#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "conversion/files/ByteSink.h"
#include "conversion/files/FileName.h"
#include "conversion/files/FileSystem.h"
#include "conversion/files/SourceFile.h"

namespace foldwright {

// Passes what is written on to `inner` and compares it with the source file, read a second time
// through a handle of its own, so that a conversion of a file onto itself learns whether it
// would change anything. Once a byte differs nothing more is read. Only conversions onto their
// own file pay for it.
class ComparedWithSource final : public ByteSink {
public:
    ComparedWithSource(ByteSink& inner, const FileName& source, FileSystem& files);

    void write(const char* data, std::size_t size) override;
    // Whether everything written is the source, byte for byte, and the source holds no more;
    // anything that kept the comparison from its end counts as a difference. Closes the source's
    // second handle, so that nothing holds the file open when it is replaced.
    bool sameAsSource();

private:
    bool matches(const char* data, std::size_t size);
    void stop();

    ByteSink& inner_;
    std::optional<SourceFile> source_;
    std::vector<char> read_;
};

}  // namespace foldwright
