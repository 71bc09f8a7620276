/*
 * Parses the arguments, answers help and version on standard output, and otherwise runs one
 * conversion with a message service built on standard error and standard input. The exit status is
 * 0 for success, 1 for a conversion that ends in any other outcome and 2 for a usage error.
 */
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/TerminalMessageBoxService.h"
#include "conversion/RunConversion.h"

int main(int argc, char** argv) {
    using namespace foldwright;
    // With an argc of 0 there is no program name to skip, and adding 1 would start the range past
    // its end.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = cli::ParseCommandLine(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
        std::cerr << "foldwright-cli: " << error->message << '\n' << cli::UsageLine() << '\n';
        return 2;
    }
    const auto& line = std::get<cli::CommandLine>(parsed);
    switch (line.action) {
        case cli::CommandLine::Action::Help:
            std::cout << cli::HelpText();
            return 0;
        case cli::CommandLine::Action::Version:
            std::cout << "foldwright-cli " FOLDWRIGHT_DISPLAY_VERSION "\n";
            return 0;
        case cli::CommandLine::Action::Convert:
            break;
    }
    cli::TerminalMessageBoxService terminal(std::cerr, std::cin, isatty(STDIN_FILENO) == 1,
                                            line.answerYes);
    const auto outcome =
        RunConversion(line.sourcePath, line.destinationPath, line.widthText, terminal);
    return outcome == ConversionOutcome::Converted ? 0 : 1;
}
