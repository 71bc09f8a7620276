/*
 * Takes one command line from its arguments to an exit status. RunProgram parses, then prints help
 * or version, hands an in-place run to ConvertInPlace, or calls Convert. Convert settles where
 * questions are answered, has the request confirmed, and only then starts RunConversion, with the
 * interruption notice and, where it can be shown, the progress line listening through one
 * Observers object. Arguments that do not parse give 2; in Convert, a declined request or a
 * conversion that does not succeed gives 1.
 */
#include "cli/Program.h"

#include <cerrno>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/InPlaceConversions.h"
#include "cli/InterruptNotice.h"
#include "cli/MessageLine.h"
#include "cli/Observers.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "cli/TerminalMessageBoxService.h"
#include "cli/TerminalName.h"
#include "conversion/Messages.h"
#include "conversion/RunConversion.h"
#include "ui/Confirmation.h"

namespace foldwright::cli {

namespace {

// Where the width question is answered: standard input when it is a terminal; the controlling
// terminal when standard input carries the source; otherwise nowhere, and the answer is No.
struct AnswerSource {
    // Set only when the controlling terminal was asked for and opened; `in` then points to this
    // stream, so the two must stay together. Moving the struct keeps `in` valid, because the
    // stream itself lives on the heap.
    std::unique_ptr<std::istream> terminal;
    std::istream* in = &std::cin;
    bool interactive = false;
};

AnswerSource FindAnswers(const CommandLine& line) {
    AnswerSource answers;
    if (!line.readsStandardInput()) {
        answers.interactive = StandardInputIsTerminal();
        return answers;
    }
    answers.terminal = OpenControllingTerminal();
    answers.interactive = answers.terminal != nullptr;
    // Without a terminal `in` falls back to std::cin only to have a stream to refer to:
    // `interactive` is then false, and TerminalMessageBoxService answers without reading, so no
    // byte of the source is taken for an answer.
    answers.in = answers.terminal ? answers.terminal.get() : &std::cin;
    return answers;
}

// The request as the command line gives it, once the user has confirmed what the window would
// ask about: the paths as written, the width text by the window's rules.
std::optional<ConversionRequest> ConfirmedRequest(const CommandLine& line,
                                                  MessageBoxService& terminal) {
    ConversionRequest request{.source = line.source,
                              .destination = line.destination,
                              .lineEnding = line.lineEnding,
                              .measure = line.measure};
    if (!ui::ConfirmRequest(request, line.widthText, terminal)) {
        return std::nullopt;
    }
    return request;
}

int Convert(const CommandLine& line) {
    // Must outlive `terminal`, which keeps a reference to the stream that answers.in points to.
    AnswerSource answers = FindAnswers(line);
    TerminalMessageBoxService terminal(std::cerr, *answers.in, answers.interactive, line.answerYes,
                                       line.readsStandardInput()
                                           ? "the source is standard input and there is no terminal"
                                           : "standard input is not a terminal");

    // The line needs the option, a terminal on standard error, and a destination that does not
    // show on that same terminal. With standard output redirected to a file and standard error on
    // the terminal it is drawn; with both on the terminal it is not.
    const bool showProgress =
        line.progress && StandardErrorIsTerminal() &&
        !(line.writesStandardOutput() ? StandardOutputIsStandardErrorTerminal()
                                      : IsStandardErrorTerminal(line.destination.path));
    // The interruption's notice must not run on behind a progress line.
    InterruptNotice interruptNotice(
        std::string(showProgress ? ClearLine : "") + std::string(MessagePrefix) + "Interrupted. ",
        TerminalName(DestinationNameInMessages(line.destination)));
    ProgressLine progress(std::cerr);
    Observers observers;
    // Added first, so arming is attempted before the progress line hears of the writing, and at
    // release the handlers are off before the line is cleared.
    observers.add(interruptNotice);
    if (showProgress) {
        observers.add(progress);
    }

    const std::optional<ConversionRequest> request = ConfirmedRequest(line, terminal);
    if (!request) {
        return 1;
    }
    const ConversionResult result = RunConversion(*request, {.messageBox = terminal,
                                                             .showName = TerminalName,
                                                             .observer = &observers,
                                                             .reportSuccess = line.verbose,
                                                             .durable = line.durable});
    if (result.outcome != ConversionOutcome::Converted) {
        return 1;
    }
    // Overlong lines are worth a warning but do not change the status, which stays 0. A verbose
    // run skips this and sets reportSuccess instead.
    if (!line.verbose && result.overlongLines > 0) {
        WriteWhole(std::cerr, MessageLine("warning: " + messages::OverlongLines(
                                                            result.overlongLines, result.lineWidth,
                                                            line.measure.count)));
    }
    return 0;
}

// Help and version go to standard output, and a failure to write them is a failure.
int Print(std::string_view text) {
    // The stream records that a write failed but not why, so the reason is taken from errno;
    // clearing it first keeps an older error from being reported. The flush brings a failure out
    // here rather than at exit, and EIO stands in when errno was left at 0.
    errno = 0;
    std::cout << text << std::flush;
    if (std::cout) {
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    WriteWhole(std::cerr, MessageLine("could not write to standard output: " +
                                      std::generic_category().message(error)));
    return 1;
}

}  // namespace

int RunProgram(std::span<const std::string_view> arguments) {
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        WriteWhole(std::cerr, MessageLine(error->message) + UsageHint() + '\n');
        return 2;
    }
    const auto& line = std::get<CommandLine>(parsed);
    switch (line.action) {
        case CommandLine::Action::Help:
            return Print(HelpText());
        case CommandLine::Action::Version:
            return Print(VersionText());
        case CommandLine::Action::Convert:
            break;
    }
    return line.inPlace ? ConvertInPlace(line) : Convert(line);
}

}  // namespace foldwright::cli
