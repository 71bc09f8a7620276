#include "conversion/BlockClassifier.h"

#include <initializer_list>

#include "conversion/classifier/Classifiers.h"

namespace foldwright {

namespace {

// What this processor has, asked once.
#ifdef FOLDWRIGHT_CLASSIFIER_SSE2
bool ProcessorHasSse2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("sse2") != 0);
    return has;
}
#else
constexpr bool ProcessorHasSse2() {
    return false;
}
#endif

#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
bool ProcessorHasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
}
#else
constexpr bool ProcessorHasAvx2() {
    return false;
}
#endif

}  // namespace

bool CanRun(ClassifierPath path) {
    switch (path) {
        case ClassifierPath::Portable:
            return true;
        case ClassifierPath::Vector:
            return ProcessorHasAvx2();
        case ClassifierPath::Sse2:
            return ProcessorHasSse2();
    }
    return false;
}

ClassifierPath FastestClassifierPath() {
    for (const ClassifierPath path : {ClassifierPath::Vector, ClassifierPath::Sse2}) {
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
        case ClassifierPath::Vector:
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
