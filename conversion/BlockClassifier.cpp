#include "conversion/BlockClassifier.h"

#include "conversion/classifier/Classifiers.h"

namespace foldwright {

namespace {

// What this processor has, asked once.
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
    }
    return false;
}

ClassifierPath FastestClassifierPath() {
    return CanRun(ClassifierPath::Vector) ? ClassifierPath::Vector : ClassifierPath::Portable;
}

void ClassifyWords(ClassifierPath path, const char* bytes, std::size_t words, WordClasses* out,
                   ClassifierCarry& carry) {
    switch (path) {
#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
        case ClassifierPath::Vector:
            classifier::ClassifyAvx2(bytes, words, out, carry);
            return;
#endif
        default:
            classifier::ClassifyPortable(bytes, words, out, carry);
            return;
    }
}

}  // namespace foldwright
