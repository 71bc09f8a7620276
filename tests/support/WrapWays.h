#pragma once

#include <string>
#include <vector>

#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/WrapLines.h"
#include "tests/support/ClassifierPaths.h"

namespace foldwright::testing {

// Every way of wrapping that this processor runs: each classifier path with the accelerators,
// and each with the rule alone, which the accelerated ways must agree with.
inline std::vector<WrapSettings> WrapWays() {
    std::vector<WrapSettings> ways;
    for (const ClassifierPath path : ClassifierPaths()) {
        ways.push_back({path, true});
        ways.push_back({path, false});
    }
    return ways;
}

inline std::string NameOf(const WrapSettings& settings) {
    return std::string(NameOf(settings.path)) +
           (settings.accelerated ? " path, accelerated" : " path, rule alone");
}

inline const char* NameOf(LineEnding ending) {
    return ending == LineEnding::Lf ? "LF endings" : "CR LF endings";
}

}  // namespace foldwright::testing
