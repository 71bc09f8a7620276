#include "conversion/wrapping/BlockClassifier.h"

#include <initializer_list>

#include "conversion/wrapping/classifier/Classifiers.h"

namespace foldwright {

namespace {

// The vector extensions of this processor that this build has a classifier for. The processor
// is asked here rather than left to the compiler's start-up code, which a static initializer
// could run before; AVX2 is built only where SSE2 is.
struct Extensions {
    bool sse2 = false;
    bool avx2 = false;
};

Extensions AskProcessor() {
    Extensions has;
#ifdef FOLDWRIGHT_CLASSIFIER_SSE2
    __builtin_cpu_init();
    has.sse2 = __builtin_cpu_supports("sse2") != 0;
#endif
#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
    has.avx2 = __builtin_cpu_supports("avx2") != 0;
#endif
    return has;
}

}  // namespace

bool CanRun(ClassifierPath path) {
    static const Extensions has = AskProcessor();
    switch (path) {
        case ClassifierPath::Portable:
            return true;
        case ClassifierPath::Avx2:
            return has.avx2;
        case ClassifierPath::Sse2:
            return has.sse2;
    }
    return false;
}

ClassifierPath FastestClassifierPath() {
    for (const ClassifierPath path : {ClassifierPath::Avx2, ClassifierPath::Sse2}) {
        if (CanRun(path)) {
            return path;
        }
    }
    return ClassifierPath::Portable;
}

void ClassifyWords(ClassifierPath path, const char* bytes, std::size_t words, WordClasses* out,
                   ClassifierCarry& carry) {
    switch (path) {
#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
        case ClassifierPath::Avx2:
            classifier::ClassifyAvx2(bytes, words, out, carry);
            return;
#endif
#ifdef FOLDWRIGHT_CLASSIFIER_SSE2
        case ClassifierPath::Sse2:
            classifier::ClassifySse2(bytes, words, out, carry);
            return;
#endif
        default:
            classifier::ClassifyPortable(bytes, words, out, carry);
            return;
    }
}

}  // namespace foldwright
