#include "cli/OperandPatterns.h"

namespace foldwright::cli {

// The shell has expanded every pattern that matched; one that did not is a name like any other.
ExpandedOperands ExpandOperandPatterns(const std::vector<FileName>& operands) {
    return {operands, {}};
}

}  // namespace foldwright::cli
