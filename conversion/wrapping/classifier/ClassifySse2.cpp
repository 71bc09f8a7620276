// The classifier on 16-byte SSE2 vectors, for x86 processors that have them: every x86-64
// processor, and those that the 32-bit build meets but for the oldest.
#include <emmintrin.h>

#include "conversion/wrapping/classifier/ClassifierSteps.h"
#include "conversion/wrapping/classifier/Classifiers.h"

namespace foldwright::classifier {
namespace {

struct Sse2 {
    using Bytes = std::int8_t __attribute__((vector_size(16)));

    [[gnu::target("sse2")]] static std::uint32_t Bits(const Bytes& marks) {
        __m128i vector;
        std::memcpy(&vector, &marks, sizeof vector);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(vector));
    }
};

}  // namespace

[[gnu::target("sse2")]] void ClassifySse2(const char* bytes, std::size_t words, WordClasses* out,
                                          ClassifierCarry& carry) {
    ClassifyVectorWords<Sse2>(bytes, words, out, carry);
}

}  // namespace foldwright::classifier
