#pragma once

#include <cstddef>
#include <cstdint>

namespace foldwright {

// Bytes described by one WordClasses.
inline constexpr std::size_t ClassWordBytes = 64;
// Bytes past the last word classified that must be readable: they decide whether a sequence
// that starts in that word is complete, and the longest character has four bytes.
inline constexpr std::size_t ClassifyLookahead = 3;

// What 64 consecutive bytes of a source are, one bit per byte, the first byte lowest.
struct WordClasses {
    std::uint64_t starts;  // bytes that start a character
    std::uint64_t blanks;  // blanks (32)
    std::uint64_t ends;    // CR (13) and LF (10)
    std::uint64_t crs;     // CR (13), alone or before LF
};

// How blocks are classified: portable code, or vector instructions where the processor has
// them. Every path gives the same classes for the same bytes.
enum class ClassifierPath {
    Portable,
    Avx2,  // 32-byte AVX2 vectors, on x86-64
    Sse2,  // 16-byte SSE2 vectors, on x86
};

// The fastest path that this processor runs: AVX2, then SSE2, then the portable one.
ClassifierPath FastestClassifierPath();
// Whether this processor can run `path`.
bool CanRun(ClassifierPath path);

// The classifier's state between consecutive words: the continuation bytes of valid sequences
// that begin in a word and end in the next. Zero at a character boundary.
struct ClassifierCarry {
    std::uint64_t continuations = 0;
};

// Classifies `words` words of 64 bytes from `bytes` into `out` on `path`, which this processor
// must run (`CanRun`), the first starting at a character boundary or where the word before left
// `carry`; the `ClassifyLookahead` bytes after them must be readable. A byte starts a character
// unless it is a continuation byte of a complete and valid UTF-8 sequence (shortest form, no
// surrogate, at most U+10FFFF), so that every byte that is not valid UTF-8 is a character of its
// own.
void ClassifyWords(ClassifierPath path, const char* bytes, std::size_t words, WordClasses* out,
                   ClassifierCarry& carry);

}  // namespace foldwright
