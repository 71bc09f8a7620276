// The classifier on 32-byte AVX2 vectors, for x86-64 processors that have them.
#include <immintrin.h>

#include "conversion/wrapping/classifier/ClassifierSteps.h"
#include "conversion/wrapping/classifier/Classifiers.h"

namespace foldwright::classifier {
namespace {

// Gives the shared vector steps a 32-byte vector type and its mask, so that one vector covers each
// half of a word.
struct Avx2 {
    using Bytes = std::int8_t __attribute__((vector_size(32)));

    // Marks in bytes 0 and 5 give 0x21; byte 31 lands in the int's sign bit, hence the unsigned
    // result.
    [[gnu::target("avx2")]] static std::uint32_t Bits(const Bytes& marks) {
        __m256i vector;
        std::memcpy(&vector, &marks, sizeof vector);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(vector));
    }
};

}  // namespace

[[gnu::target("avx2")]] void ClassifyAvx2(const char* bytes, std::size_t words, WordClasses* out,
                                          ClassifierCarry& carry) {
    // FindLeads loads from up to p + 3, so three bytes after the last word must be readable.
    ClassifyVectorWords<Avx2>(bytes, words, out, carry);
}

}  // namespace foldwright::classifier
