#include "cli/Program.h"

#include <iostream>

#include "cli/CommandLine.h"
#include "cli/InterruptNotice.h"
#include "cli/Terminal.h"
#include "cli/TerminalMessageBoxService.h"
#include "cli/TerminalName.h"
#include "conversion/RunConversion.h"

namespace foldwright::cli {

namespace {

std::string InterruptedMessage(const std::string& destinationPath) {
    return "foldwright-cli: Interrupted. The save file \"" + TerminalName(destinationPath) +
           "\" is incomplete.\n";
}

int Convert(const CommandLine& line) {
    TerminalMessageBoxService terminal(std::cerr, std::cin, StandardInputIsTerminal(),
                                       line.answerYes);
    InterruptNotice interruptNotice(InterruptedMessage(line.destinationPath));
    const ConversionOutcome outcome = RunConversion(
        line.sourcePath, line.destinationPath, line.widthText,
        {.messageBox = terminal, .showName = TerminalName, .observer = &interruptNotice});
    return outcome == ConversionOutcome::Converted ? 0 : 1;
}

}  // namespace

int RunProgram(std::span<const std::string_view> arguments) {
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "foldwright-cli: " << error->message << '\n' << UsageLine() << '\n';
        return 2;
    }
    const auto& line = std::get<CommandLine>(parsed);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << HelpText();
            return 0;
        case CommandLine::Action::Version:
            std::cout << "foldwright-cli " FOLDWRIGHT_DISPLAY_VERSION "\n";
            return 0;
        case CommandLine::Action::Convert:
            break;
    }
    return Convert(line);
}

}  // namespace foldwright::cli
