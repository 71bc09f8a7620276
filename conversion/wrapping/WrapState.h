#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/LineEnding.h"

// What the wrapping's steps and shortcuts share: the rule they apply, where it stands in the
// source, and where a source offset's bytes and classes are kept.
namespace foldwright::wrapping {

// What every step needs besides the bytes, copied into locals where speed counts, since every
// byte written could alias a member.
struct Rule {
    TextWriter* destination;
    std::uint64_t origin;  // source offset of word 0, just after a byte-order mark
    std::size_t reach;     // width + 1: the characters among which a cut is sought
    LineEnding ending;
    bool accelerated;
};

// Where the wrapping stands in the source.
struct Front {
    std::uint64_t text = 0;  // the current text: the rest of the line not yet written
    // Lines consumed but not yet written, because they go out as they stand.
    std::uint64_t runStart = 0;
    std::uint64_t runEnd = 0;
    // The current text is the rest of a line after a cut, written even if empty.
    bool midLine = false;
    bool lastAsWritten = true;  // the last line that fitted ended as written lines end
    bool lastWhole = false;     // and was a whole line, not the rest after a cut
};

// The byte at `offset` in a buffer whose byte `front` is at `bytes`; the offset may lie before
// the front, in bytes consumed but still buffered.
inline const char* PointerAt(const char* bytes, std::uint64_t front, std::uint64_t offset) {
    return offset >= front ? bytes + (offset - front) : bytes - (front - offset);
}

// The place in a ring of `ringMask` + 1 words of a word's classes.
inline std::size_t RingSlot(std::uint64_t word, std::uint64_t ringMask) {
    return static_cast<std::size_t>(word & ringMask);
}

// Writes the lines kept back as they stand. They have been consumed, but their bytes stay in the
// buffer until the reader reads again, which only comes after this.
template <typename View>
[[gnu::always_inline]] inline void FlushRun(const Rule& rule, View& view, Front& front) {
    if (front.runEnd != front.runStart) {
        rule.destination->write(view.at(front.runStart),
                                static_cast<std::size_t>(front.runEnd - front.runStart));
        front.runStart = front.runEnd;
    }
}

}  // namespace foldwright::wrapping
