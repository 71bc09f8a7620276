/*
 * Scans the held bytes for the first CR or LF; an LF settles the answer, a CR needs the byte after
 * it.
 */
#include "conversion/wrapping/FirstLineEnding.h"

#include <algorithm>
#include <cstddef>

namespace foldwright {

std::optional<LineEnding> FirstLineEnding(TextReader& source) {
    const char* const end = source.end();
    const char* const found =
        std::find_if(source.begin(), end, [](char c) { return c == '\r' || c == '\n'; });
    if (found == end) {
        return std::nullopt;
    }
    if (*found == '\n') {
        return LineEnding::Lf;
    }
    // Kept as an offset because require may read more, so begin() is asked for again below.
    const auto at = static_cast<std::size_t>(found - source.begin());
    // A CR at offset 4 needs 6 bytes held before begin()[5] is read.
    if (source.require(at + 2) < at + 2) {
        return std::nullopt;  // the source ends with that CR
    }
    return source.begin()[at + 1] == '\n' ? std::optional(LineEnding::CrLf) : std::nullopt;
}

}  // namespace foldwright
