#include "cli/InPlaceConversions.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/InterruptNotice.h"
#include "cli/MessageLine.h"
#include "cli/Observers.h"
#include "cli/OperandPatterns.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "cli/TerminalMessageBoxService.h"
#include "cli/TerminalName.h"
#include "conversion/Messages.h"
#include "conversion/RunConversion.h"
#include "conversion/files/FileError.h"
#include "conversion/files/SourceFile.h"
#include "ui/Confirmation.h"

namespace foldwright::cli {

namespace {

std::string Quoted(std::string_view path) {
    std::string quoted(1, '"');
    quoted += TerminalName(path);
    quoted += '"';
    return quoted;
}

std::string Files(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// The stored file that a name reaches now, if it can be opened at all: one that cannot is
// reported in its own turn.
std::optional<FileFacts> StoredFileOf(const FileName& name) {
    if (name.isStandardStream()) {
        return std::nullopt;
    }
    try {
        const SourceFile file(name, PlatformFileSystem());
        return file.factsWhenOpened();
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// Which operands reach a file that another operand reaches too, however the two are spelled
// (a second path, a hard link): such a file is converted under none of its names, since the
// second conversion would take the first one's output for its source.
std::vector<bool> NamedMoreThanOnce(const std::vector<FileName>& files) {
    std::vector<std::optional<FileFacts>> stored;
    stored.reserve(files.size());
    for (const FileName& name : files) {
        stored.push_back(StoredFileOf(name));
    }
    std::vector<bool> twice(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (stored[i] && stored[j] && SameStoredFile(*stored[i], *stored[j])) {
                twice[i] = twice[j] = true;
            }
        }
    }
    return twice;
}

// The width and the answer to its question, asked once for every file. None when the
// conversions are not to go on, the reason shown.
std::optional<ConversionRequest> ConfirmedWidth(const CommandLine& line,
                                                MessageBoxService& terminal) {
    // Standard streams stand in for the files, which the question is not about.
    ConversionRequest request{.source = FileName::StandardStream(),
                              .destination = FileName::StandardStream(),
                              .lineEnding = line.lineEnding,
                              .measure = line.measure,
                              .inPlace = true,
                              .lineEndingFromSource = !line.lineEndingGiven};
    if (!ui::ConfirmRequest(request, line.widthText, terminal)) {
        return std::nullopt;
    }
    return request;
}

// The terminal's messages, each once the progress line is taken away, so that none runs on
// behind it.
class MessagesBelowProgress final : public MessageBoxService {
public:
    MessagesBelowProgress(MessageBoxService& terminal, ProgressLine& progress)
        : terminal_(terminal), progress_(progress) {}
    int ShowMessage(const std::string& text, int style) override {
        progress_.clear();
        return terminal_.ShowMessage(text, style);
    }

private:
    MessageBoxService& terminal_;
    ProgressLine& progress_;
};

// The files one after the other, and what became of them so far.
class InPlaceRun {
public:
    InPlaceRun(const CommandLine& line, std::vector<FileName> files)
        : line_(line),
          files_(std::move(files)),
          terminal_(std::cerr, std::cin, StandardInputIsTerminal(), line.answerYes),
          progress_(std::cerr),
          messages_(terminal_, progress_),
          showProgress_(line.progress && StandardErrorIsTerminal()) {}

    int run() {
        const std::optional<ConversionRequest> request = ConfirmedWidth(line_, terminal_);
        if (!request) {
            return 1;
        }
        const std::vector<bool> twice = NamedMoreThanOnce(files_);
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (twice[i]) {
                say(messages::NamedTwice(TerminalName(files_[i].path)));
                ++refused_;
            } else {
                convert(*request, i);
            }
        }
        progress_.clear();
        return refused_ > 0 ? 1 : 0;
    }

    void refuse(std::string_view text) {
        say(std::string(text));
        ++refused_;
    }

private:
    void say(const std::string& text) {
        progress_.clear();
        WriteWhole(std::cerr, MessageLine(text));
    }
    void convert(ConversionRequest request, std::size_t index);
    std::string interruptedTail(std::size_t index) const;
    void reportConverted(const FileName& file, const ConversionResult& result);

    const CommandLine& line_;
    std::vector<FileName> files_;
    TerminalMessageBoxService terminal_;
    ProgressLine progress_;  // one line for the whole run
    MessagesBelowProgress messages_;
    bool showProgress_;
    std::size_t converted_ = 0;  // changed, or found to need no change
    std::size_t refused_ = 0;    // refused or failed
};

// What the interruption's notice says of the other files, prepared before the file is written.
std::string InPlaceRun::interruptedTail(std::size_t index) const {
    if (files_.size() == 1) {
        return {};
    }
    std::string tail(1, ' ');
    tail += std::to_string(converted_);
    tail += " of ";
    tail += Files(files_.size());
    tail += converted_ == 1 ? " was" : " were";
    tail += " converted before it; ";
    tail += index + 1 == files_.size() ? "there were no others." : "the rest were not touched.";
    return tail;
}

void InPlaceRun::convert(ConversionRequest request, std::size_t index) {
    const FileName& file = files_[index];
    request.source = request.destination = file;
    InterruptNotice interruptNotice(
        std::string(showProgress_ ? ClearLine : "") + std::string(MessagePrefix) + "Interrupted. ",
        TerminalName(DestinationNameInMessages(file)), interruptedTail(index));
    progress_.startFile(index + 1, files_.size());
    Observers observers;
    observers.add(interruptNotice);
    if (showProgress_) {
        observers.add(progress_);
    }
    const ConversionResult result = RunConversion(request, {.messageBox = messages_,
                                                            .showName = TerminalName,
                                                            .observer = &observers,
                                                            .reportSuccess = false,
                                                            .durable = line_.durable});
    if (result.outcome != ConversionOutcome::Converted) {
        ++refused_;
        return;
    }
    ++converted_;
    reportConverted(file, result);
}

void InPlaceRun::reportConverted(const FileName& file, const ConversionResult& result) {
    const std::string name = Quoted(file.path);
    if (result.overlongLines > 0) {
        say("warning: " + name + ": " +
            messages::OverlongLines(result.overlongLines, result.lineWidth, line_.measure.count));
    }
    if (line_.verbose) {
        say(result.unchanged ? name + " needed no change and was left as it was."
                             : name + " was converted.");
    }
}

}  // namespace

int ConvertInPlace(const CommandLine& line) {
    ExpandedOperands operands = ExpandOperandPatterns(line.files);
    InPlaceRun run(line, std::move(operands.files));
    for (const std::string& pattern : operands.unmatched) {
        run.refuse(messages::NoFileMatches(TerminalName(pattern)));
    }
    const int status = run.run();
    return operands.unmatched.empty() ? status : 1;
}

}  // namespace foldwright::cli
