#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/wrapping/LineEnding.h"

namespace foldwright::testing {

struct ReferenceResult {
    std::string output;
    std::uint64_t overlongLines = 0;
};

// The wrapping rules applied literally to a whole source held in memory, as a model to check the
// streaming code against: the source split into lines, each line decoded into characters, and
// the scan position moved back one character at a time from width + 1. It is written
// independently of the production code, for clarity rather than speed. Every written line ends
// with `ending`.
ReferenceResult ReferenceWrap(std::string_view source, int width,
                              LineEnding ending = LineEnding::CrLf);

// The lines of a source without their terminators (CR LF, lone CR, lone LF), as views of it.
std::vector<std::string_view> ReferenceLines(std::string_view source);

// The characters of a line, each as its bytes: a valid UTF-8 sequence, or a stray byte alone.
std::vector<std::string> ReferenceCharacters(std::string_view line);
// How many characters a line has.
std::size_t ReferenceLength(std::string_view line);

}  // namespace foldwright::testing
