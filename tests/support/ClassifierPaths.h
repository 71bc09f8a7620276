#pragma once

#include <initializer_list>
#include <vector>

#include "conversion/wrapping/BlockClassifier.h"

namespace foldwright::testing {

// The classifier paths this processor runs: the portable one, which is all that some builds
// have, and the vector ones where the processor has them.
inline std::vector<ClassifierPath> ClassifierPaths() {
    std::vector<ClassifierPath> paths;
    for (const ClassifierPath path :
         {ClassifierPath::Portable, ClassifierPath::Sse2, ClassifierPath::Avx2}) {
        if (CanRun(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

inline const char* NameOf(ClassifierPath path) {
    switch (path) {
        case ClassifierPath::Portable:
            return "portable";
        case ClassifierPath::Sse2:
            return "SSE2";
        case ClassifierPath::Avx2:
            return "AVX2";
    }
    return "unknown";
}

}  // namespace foldwright::testing
