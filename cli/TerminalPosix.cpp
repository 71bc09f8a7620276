#include <unistd.h>

#include "cli/Terminal.h"

namespace foldwright::cli {

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

}  // namespace foldwright::cli
