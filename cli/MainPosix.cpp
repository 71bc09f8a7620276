/*
 * Hands on the arguments without the program name; argc 0 gives none.
 */
#include <string_view>
#include <vector>

#include "cli/Program.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return foldwright::cli::RunProgram(arguments);
}
