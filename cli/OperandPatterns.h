#pragma once

#include <string>
#include <vector>

#include "conversion/files/FileName.h"

namespace foldwright::cli {

struct ExpandedOperands {
    std::vector<FileName> files;
    std::vector<std::string> unmatched;  // patterns that named no file, as written
};

// The FILE operands with their patterns expanded where the program must do it itself: on
// Windows, whose command prompt hands `*.txt` over as it stands, a name with `*` or `?` in its
// last part is replaced by the names in its folder that it matches, letter case aside, in the
// order of their names; elsewhere the shell has expanded them, and every operand is a name.
ExpandedOperands ExpandOperandPatterns(const std::vector<FileName>& operands);

}  // namespace foldwright::cli
