/*
 * Picks the code that classifies source bytes and passes blocks on to it. A vector path can run
 * only if it was both compiled in and is reported by the processor. Callers get a path from
 * FastestClassifierPath, or check one with CanRun, before ClassifyWords, which does not check it
 * again.
 */
#include "conversion/wrapping/BlockClassifier.h"

#include <initializer_list>

#include "conversion/wrapping/ProcessorFeatures.h"
#include "conversion/wrapping/classifier/Classifiers.h"

namespace foldwright {

namespace {

// The vector classifiers that this build has; AVX2 is built only where SSE2 is.
#ifdef FOLDWRIGHT_CLASSIFIER_SSE2
constexpr bool Sse2Built = true;
#else
constexpr bool Sse2Built = false;
#endif
#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
constexpr bool Avx2Built = true;
#else
constexpr bool Avx2Built = false;
#endif

}  // namespace

bool CanRun(ClassifierPath path) {
    switch (path) {
        case ClassifierPath::Portable:
            return true;
        case ClassifierPath::Avx2:
            return Avx2Built && ThisProcessor().avx2;
        case ClassifierPath::Sse2:
            return Sse2Built && ThisProcessor().sse2;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

ClassifierPath FastestClassifierPath() {
    // The order is the preference: the first path that can run wins.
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
        // Takes the portable path and also any vector path not compiled in, whose case is then
        // absent.
        default:
            classifier::ClassifyPortable(bytes, words, out, carry);
            return;
    }
}

}  // namespace foldwright
