// Runs the "Convert file" command as the front ends do (the width text read and confirmed, then
// the core's conversion) on a file layer held in memory that fails, stalls, cuts short
// and changes its files where the input says, and checks what the command did against what the
// faults allow: it converts exactly when nothing lost data, and then writes the in-memory
// model's output and says "Conversion complete."; it never says so after a fault; a refusal
// leaves the destination as it was; a destination that gets a new copy holds, after any fault,
// either its old content or the whole new one, and no copy is left beside it; the source is
// never written; every file is closed once, the destination before the source, before the last
// message shows.
//
// Input, byte by byte (missing bytes read as 0):
//   0      flags: bit 0 answers No to the question about widths below 20 (Yes otherwise);
//          bits 1-2 the destination: 0 a file of its own, 1 missing, 2 a link to the source,
//          3 a link to the source that a layered file system copies up when it opens; bit 5
//          adds 4 to that: 4 a character device, 5 a closed standard output, 6 a file of its own
//          with a second name, written in place (7 counts as 0); a file of its own and a missing
//          one get a new copy; bit 3 a front end that reports success itself (no "Conversion
//          complete."); bit 4 a source that is a pipe, with no size; bit 6 a source whose size
//          as the system gives it is larger than what it holds; bit 7 the writes made on a
//          thread of their own
//   1, 2   the width text: first byte below 0x80: the width (byte % 48) - 8; below 0xC0:
//          ((byte - 0x80) % 16) * 256 + second byte; below 0xD0: 32767 - second byte; below
//          0xE0: -32768 + second byte; otherwise WidthTexts[second byte % its size]
//   3      the block size: below 0xC0: 1 + byte % 32; below 0xF8: 32 << ((byte - 0xC0) % 7);
//          otherwise the default block size
//   4      the number of faults, byte % 17; then for each fault four bytes: the number of the
//          call it strikes (16 bits, low byte first; calls are counted from 0 over every call
//          of the file layer, FOLDWRIGHT_FUZZ_TRACE=1 prints them), its kind (byte % 7:
//          Failed, Short, Interrupted, LockHeld, LockUnsupported, Shrink, Grow, as in
//          ScriptedFileSystem.h; LockHeld on putting the new copy in place is another program
//          saving at the destination meanwhile) and its parameter (the error number of Failed, 0
//          meaning 5; how many bytes a short transfer moves; how short or how much longer the
//          source becomes)
//   then   one byte: the length of the destination's older content, then that content
//   rest   the source
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conversion/ConversionServices.h"
#include "conversion/Messages.h"
#include "conversion/RunConversion.h"
#include "fuzz/ScriptedFileSystem.h"
#include "fuzz/Violation.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "ui/Confirmation.h"
#include "ui/WidthText.h"

namespace {

using namespace foldwright;
using namespace foldwright::fuzzing;
using testing::ShownMessage;
using ui::ParseWidthText;
using ui::Width;
using ui::WidthTextError;

// Width texts beside plain numbers: fractions on either side of 20, blanks, signs, and texts
// that are refused.
constexpr std::string_view WidthTexts[] = {
    "19.5", " 7 ", "+3.", ".5",  "-0",   "19.49", "20",     "20.5",    "0.4", "",
    " ",    "abc", "1e3", "7,5", "0x10", "32768", "-32769", "32767.5", "- 5", "5 5",
};

class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - at_);
        const std::string text(reinterpret_cast<const char*>(data_ + at_), taken);
        at_ += taken;
        return text;
    }
    std::string rest() { return bytes(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string WidthTextFrom(std::uint8_t selector, std::uint8_t value) {
    if (selector < 0x80) {
        return std::to_string(selector % 48 - 8);
    }
    if (selector < 0xC0) {
        return std::to_string((selector - 0x80) % 16 * 256 + value);
    }
    if (selector < 0xD0) {
        return std::to_string(32767 - value);
    }
    if (selector < 0xE0) {
        return std::to_string(-32768 + value);
    }
    return std::string(WidthTexts[value % std::size(WidthTexts)]);
}

std::size_t BlockSizeFrom(std::uint8_t selector) {
    if (selector < 0xC0) {
        return 1 + selector % 32u;
    }
    if (selector < 0xF8) {
        return std::size_t{32} << ((selector - 0xC0) % 7);
    }
    return TextReader::DefaultBlockSize;
}

struct Request {
    Script script;
    std::string widthText;
    std::size_t blockSize = 0;
    bool answerNo = false;
    bool reportSuccess = true;
};

Request RequestFrom(const std::uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    Request request;
    const std::uint8_t flags = input.byte();
    request.answerNo = (flags & 1) != 0;
    request.script.destinationKind =
        static_cast<DestinationKind>((((flags >> 1) & 3) | ((flags >> 3) & 4)) % DestinationKinds);
    request.reportSuccess = (flags & 8) == 0;
    request.script.sourceIsPipe = (flags & 16) != 0;
    request.script.sourceSizeOverstated = (flags & 64) != 0;
    request.script.writingThread = (flags & 128) != 0;
    const std::uint8_t selector = input.byte();
    request.widthText = WidthTextFrom(selector, input.byte());
    request.blockSize = BlockSizeFrom(input.byte());
    const int faults = input.byte() % 17;
    for (int i = 0; i < faults; ++i) {
        Fault fault;
        fault.call = input.byte();
        fault.call += std::size_t{input.byte()} << 8;
        fault.kind = static_cast<FaultKind>(input.byte() % FaultKinds);
        fault.parameter = input.byte();
        request.script.faults.push_back(fault);
    }
    request.script.destination = input.bytes(input.byte());
    request.script.source = input.rest();
    return request;
}

// Records the messages and answers the question; a message that shows while a file is still
// open breaks the rule that both are closed first.
class CheckedMessageBox final : public MessageBoxService {
public:
    CheckedMessageBox(const ScriptedFileSystem& files, int answer)
        : files_(files), recorder_(answer) {}

    int ShowMessage(const std::string& text, int style) override {
        if (files_.anyOpen()) {
            Violation("a message showed while a file was still open");
        }
        return recorder_.ShowMessage(text, style);
    }
    const std::vector<ShownMessage>& shown() const { return recorder_.shown; }

private:
    const ScriptedFileSystem& files_;
    testing::RecordingMessageBoxService recorder_;
};

struct Run {
    std::optional<ConversionOutcome> outcome;  // none when the conversion was not asked for
    std::uint64_t overlongLines;               // as the result tells it
    WritingWay::Kind way;                      // how a new copy would reach the destination
    const std::vector<ShownMessage>& shown;
    const ScriptedFileSystem& files;
};

void Expect(bool holds, const char* rule) {
    if (!holds) {
        Violation(rule);
    }
}

ShownMessage Report(std::string_view text) {
    return {std::string(text), ReportStyle};
}

// The width text decides before any file is touched. Returns the width to convert with, or
// nothing when the run ended before the files.
std::optional<Width> CheckWidth(const Request& request, const Run& run) {
    const auto parsed = ParseWidthText(request.widthText);
    if (const auto* error = std::get_if<WidthTextError>(&parsed)) {
        Expect(!run.outcome, "a bad width was not refused");
        Expect(run.shown == std::vector{Report(*error == WidthTextError::NotANumber
                                                   ? ui::messages::WidthNotANumber
                                                   : ui::messages::WidthOutOfRange)},
               "a bad width was not refused with its one message");
        Expect(run.files.calls() == 0, "a file was touched although the width is bad");
        return std::nullopt;
    }
    const Width width = std::get<Width>(parsed);
    const bool asked = width.value < SuggestedMinimumWidth;
    if (asked) {
        Expect(!run.shown.empty() &&
                   run.shown[0] ==
                       ShownMessage{std::string(ui::messages::WidthQuestion), QuestionStyle},
               "a width below 20 was not asked about first");
    }
    if (asked && request.answerNo) {
        Expect(!run.outcome && run.shown.size() == 1 && run.files.calls() == 0,
               "No to the question did not end the conversion at once and silently");
        return std::nullopt;
    }
    return width;
}

// One report ends every conversion, but a success where the front end reports it itself.
void CheckReportCount(const Request& request, const Width& width, const Run& run) {
    const std::size_t questions = width.value < SuggestedMinimumWidth ? 1 : 0;
    const bool quiet = !request.reportSuccess && run.outcome == ConversionOutcome::Converted;
    Expect(run.shown.size() == questions + (quiet ? 0 : 1) &&
               (quiet || run.shown.back().style == ReportStyle),
           "the conversion did not end with exactly one report");
}

void CheckConverted(const Request& request, LineWidth width, const Run& run) {
    const ScriptedFileSystem& files = run.files;
    Expect(files.served() == files.sourceContent(), "the source was not read to its end");
    const testing::ReferenceResult expected = testing::ReferenceWrap(files.served(), width);
    Expect(files.destinationContent() == expected.output, "the destination differs from the model");
    Expect(run.overlongLines == expected.overlongLines,
           "the result counts the lines longer than the width wrong");
    if (request.reportSuccess) {
        Expect(run.shown.back() == Report(messages::Completion(expected.overlongLines, width)),
               "the last message is not the completion message");
    }
}

// The report that a single kind of fault must give.
void CheckReportOfOneFault(const Run& run, bool wide) {
    const ScriptedFileSystem::Decisive& decisive = run.files.decisive();
    const int kinds = (decisive.firstFailure ? 1 : 0) + (decisive.lockHeld ? 1 : 0) +
                      (decisive.sameFile ? 1 : 0) + (decisive.shrunk ? 1 : 0) +
                      (decisive.superseded ? 1 : 0) + (wide ? 1 : 0);
    if (kinds != 1) {
        return;
    }
    const std::string& text = run.shown.back().text;
    if (decisive.sameFile) {
        Expect(run.outcome == ConversionOutcome::SameFile && text == messages::SameFile,
               "a destination that is the source was not refused as the same file");
    } else if (decisive.lockHeld) {
        const std::string held = *decisive.lockHeld == Role::Source
                                     ? messages::SourceInUse(SourcePath)
                                     : messages::DestinationInUse(DestinationPath);
        Expect(run.outcome == ConversionOutcome::InUse && text == held,
               "a file held by another conversion was not refused as in use, by its name");
    } else if (wide) {
        Expect(run.outcome == ConversionOutcome::Failed &&
                   (text == messages::Utf16Source(SourcePath) ||
                    text == messages::Utf32Source(SourcePath)),
               "a UTF-16 or UTF-32 source was not refused as such");
    } else if (decisive.superseded) {
        Expect(run.outcome == ConversionOutcome::Failed &&
                   text == messages::SaveFileSuperseded(DestinationPath, run.way),
               "a destination that another program saved meanwhile was not reported so");
    } else if (decisive.shrunk) {
        Expect(run.outcome == ConversionOutcome::Failed &&
                   text.find("became shorter") != std::string::npos,
               "a source cut short was not reported as changed");
    } else {
        // With a writing thread, the failure that the conversion meets first need not be the
        // first in time.
        const auto told = [&](int code) {
            return text.find(ScriptedFileSystem::Reason(code)) != std::string::npos;
        };
        Expect(run.outcome == ConversionOutcome::Failed &&
                   (told(*decisive.firstFailure) ||
                    (run.files.writingThread() &&
                     std::any_of(decisive.failures.begin(), decisive.failures.end(), told))),
               "a failed call was not reported with its reason");
    }
}

void CheckNotConverted(LineWidth width, const Run& run, bool wide) {
    const ScriptedFileSystem& files = run.files;
    const ScriptedFileSystem::Decisive& decisive = files.decisive();
    for (const ShownMessage& message : run.shown) {
        Expect(!message.text.starts_with(messages::Complete),
               "\"Conversion complete.\" was shown after a fault");
    }
    switch (*run.outcome) {
        case ConversionOutcome::SameFile:
            Expect(decisive.sameFile, "refused as the same file without reason");
            break;
        case ConversionOutcome::InUse:
            Expect(decisive.lockHeld.has_value(), "refused as in use without reason");
            break;
        case ConversionOutcome::Failed:
            Expect(decisive.firstFailure || decisive.shrunk || decisive.superseded || wide,
                   "failed without reason");
            break;
        default:
            Violation("an outcome that this request cannot have");
    }
    CheckReportOfOneFault(run, wide);
    const bool refusedBeforeEmptying = run.outcome == ConversionOutcome::SameFile ||
                                       run.outcome == ConversionOutcome::InUse ||
                                       decisive.failedBeforeEmptying || (wide && !decisive.any());
    if (refusedBeforeEmptying) {
        Expect(
            !files.destinationChanged() && files.destinationContent() == files.destinationBefore(),
            "a refusal before emptying changed the destination");
    }
    if (files.newCopyMade() && !decisive.superseded) {
        Expect(run.shown.back().text.ends_with(" The save file \"" + DestinationPath +
                                               (run.way == WritingWay::Kind::NewFile
                                                    ? "\" was not created."
                                                    : "\" was not changed.")),
               "a failure before the replacement does not say that the save file is as it was");
    }
    if (files.destinationChanged()) {
        const std::string expected = testing::ReferenceWrap(files.served(), width).output;
        Expect(expected.starts_with(files.destinationContent()),
               "an incomplete destination is not a start of the model's output");
        Expect(run.shown.back().text.ends_with(" The save file \"" + DestinationPath +
                                               "\" is incomplete."),
               "a failure after the destination changed does not say that it is incomplete");
    }
}

// A destination that gets a new copy changes only by the replacement: it holds its old content
// (also none at all) or the whole new one, never a part; and nothing is left beside it.
void CheckOldOrWhole(LineWidth width, const Run& run) {
    const ScriptedFileSystem& files = run.files;
    Expect(!files.copyLeft(), "a new copy was left beside the destination");
    if (!files.newCopyMade()) {
        return;
    }
    const bool whole = files.replaced() && files.destinationContent() ==
                                               testing::ReferenceWrap(files.served(), width).output;
    const bool old = !files.replaced() && files.destinationContent() == files.destinationBefore() &&
                     files.destinationExists() ==
                         (run.way == WritingWay::Kind::NewCopy || files.decisive().superseded);
    Expect(whole || old,
           "a destination replaced by a new copy holds neither its old content "
           "nor the whole new one");
    Expect(files.replaced() == (run.outcome == ConversionOutcome::Converted),
           "the new copy took the destination's place although the conversion failed, or not "
           "although it succeeded");
}

// What the run did, for aiming seed inputs.
void Trace(const Run& run) {
    std::fprintf(stderr, "outcome %d after %zu calls; the destination %s\n",
                 run.outcome ? static_cast<int>(*run.outcome) : -1, run.files.calls(),
                 run.files.destinationChanged() ? "changed" : "unchanged");
    for (const ShownMessage& message : run.shown) {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Request request = RequestFrom(data, size);
    ScriptedFileSystem files(request.script);
    CheckedMessageBox messageBox(files, request.answerNo ? NoAnswer : YesAnswer);
    ConversionRequest conversion{.source = SourcePath, .destination = DestinationPath};
    std::optional<ConversionResult> result;
    if (ui::ConfirmRequest(conversion, request.widthText, messageBox)) {
        result = RunConversion(conversion, {.messageBox = messageBox,
                                            .files = files,
                                            .observer = &files,
                                            .reportSuccess = request.reportSuccess,
                                            .blockSize = request.blockSize,
                                            .writingThread = request.script.writingThread
                                                                 ? WritingThreadChoice::Always
                                                                 : WritingThreadChoice::Never});
    }
    const std::optional<ConversionOutcome> outcome =
        result ? std::optional(result->outcome) : std::nullopt;
    const WritingWay::Kind way = request.script.destinationKind == DestinationKind::Missing
                                     ? WritingWay::Kind::NewFile
                                     : WritingWay::Kind::NewCopy;
    const Run run{outcome, result ? result->overlongLines : 0, way, messageBox.shown(), files};
    static const bool tracing = std::getenv("FOLDWRIGHT_FUZZ_TRACE") != nullptr;
    if (tracing) {
        Trace(run);
    }
    Expect(!files.anyOpen(), "a file was left open");
    const std::optional<Width> width = CheckWidth(request, run);
    if (!width) {
        return 0;
    }
    Expect(outcome.has_value(), "a confirmed width did not reach the conversion");
    CheckReportCount(request, *width, run);
    const bool wide = StartsWithWideMark(files.served());
    const bool mayConvert = !files.decisive().any() && !wide;
    Expect((outcome == ConversionOutcome::Converted) == mayConvert,
           mayConvert ? "not converted although nothing went wrong"
                      : "converted although a fault lost data");
    if (mayConvert) {
        CheckConverted(request, width->lineWidth, run);
    } else {
        CheckNotConverted(width->lineWidth, run, wide);
    }
    CheckOldOrWhole(width->lineWidth, run);
    return 0;
}
