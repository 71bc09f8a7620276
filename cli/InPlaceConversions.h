#pragma once

#include "cli/CommandLine.h"

namespace foldwright::cli {

// -i: converts every FILE of `line` onto itself, one after the other, with one width and one
// answer to the width question for all. A file that cannot be converted (standard input, a
// folder, a file named twice, one that only writing in place could reach, any failure) is
// reported in one line naming it, and the others go on. Returns the exit status: 1 when any file
// was refused or failed (or the width was declined), 0 otherwise.
int ConvertInPlace(const CommandLine& line);

}  // namespace foldwright::cli
