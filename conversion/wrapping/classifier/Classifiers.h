#pragma once

#include <cstddef>

#include "conversion/wrapping/BlockClassifier.h"

// The vector classifiers are built where conversion/CMakeLists.txt adds their files: SSE2 for
// 32- and 64-bit x86, AVX2 for x86-64 alone.
#if defined(__x86_64__) || defined(__i386__)
#define FOLDWRIGHT_CLASSIFIER_SSE2 1
#endif
#if defined(__x86_64__)
#define FOLDWRIGHT_CLASSIFIER_AVX2 1
#endif

// The classifier of each instruction set, each in a file of its own, with the contract of
// `ClassifyWords`, which chooses among them. A vector one runs only where the processor has
// its instructions.
namespace foldwright::classifier {

void ClassifyPortable(const char* bytes, std::size_t words, WordClasses* out,
                      ClassifierCarry& carry);
#ifdef FOLDWRIGHT_CLASSIFIER_SSE2
void ClassifySse2(const char* bytes, std::size_t words, WordClasses* out, ClassifierCarry& carry);
#endif
#ifdef FOLDWRIGHT_CLASSIFIER_AVX2
void ClassifyAvx2(const char* bytes, std::size_t words, WordClasses* out, ClassifierCarry& carry);
#endif

}  // namespace foldwright::classifier
