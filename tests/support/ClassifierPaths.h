#pragma once

#include <vector>

#include "conversion/BlockClassifier.h"

namespace foldwright::testing {

// The classifier paths this processor runs: the portable one, which is all that some builds
// have, and the vector one where the processor has it.
inline std::vector<ClassifierPath> ClassifierPaths() {
    std::vector<ClassifierPath> paths = {ClassifierPath::Portable};
    if (CanRun(ClassifierPath::Vector)) {
        paths.push_back(ClassifierPath::Vector);
    }
    return paths;
}

inline const char* NameOf(ClassifierPath path) {
    return path == ClassifierPath::Vector ? "vector" : "portable";
}

}  // namespace foldwright::testing
