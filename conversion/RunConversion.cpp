#include "conversion/RunConversion.h"

#include <memory>
#include <new>
#include <optional>
#include <variant>

#include "conversion/Messages.h"
#include "conversion/ProgressMeter.h"
#include "conversion/files/ComparedWithSource.h"
#include "conversion/files/DestinationFile.h"
#include "conversion/files/DestinationHeldOpen.h"
#include "conversion/files/DestinationSuperseded.h"
#include "conversion/files/FileError.h"
#include "conversion/files/SourceChanged.h"
#include "conversion/files/SourceFile.h"
#include "conversion/output/InterleavedSource.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/ByteOrderMark.h"
#include "conversion/wrapping/FirstLineEnding.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright {

namespace {

// An end of the conversion before anything was changed, with the report that says why.
struct Refusal {
    ConversionOutcome outcome;
    std::string text;
};

Refusal Failure(std::string text) {
    return {ConversionOutcome::Failed, std::move(text)};
}

// One conversion's files and what it says about them, from the opening of the source on.
class IncompleteDestination;

class Conversion {
public:
    Conversion(const ConversionRequest& request, const ConversionServices& services)
        : request_(request),
          services_(services),
          shownSource_(services.showName(SourceNameInMessages(request.source))),
          shownDestination_(services.showName(DestinationNameInMessages(request.destination))),
          lineEnding_(request.lineEnding) {}

    ConversionResult run();

private:
    std::optional<Refusal> openSource();
    std::optional<Refusal> openDestination();
    std::unique_ptr<OutputBuffers> openOutput();
    std::variant<WrapResult, std::string> startAndWrite(std::unique_ptr<OutputBuffers> output,
                                                        const IncompleteDestination& incomplete);
    ConversionResult convert();
    bool isSource(const DestinationFile& destination) const;
    std::optional<Refusal> checkReplaceable();
    bool leaveUnchanged();

    ConversionOutcome report(ConversionOutcome outcome, std::string_view text) {
        services_.messageBox.ShowMessage(std::string(text), ReportStyle);
        return outcome;
    }
    ConversionOutcome fail(std::string_view text) {
        return report(ConversionOutcome::Failed, text);
    }
    // Closes whatever is still open, destination first, before a message shows.
    void closeAll() {
        destination_.reset();
        if (source_) {
            source_->close();
        }
    }

    const ConversionRequest& request_;
    const ConversionServices& services_;
    const std::string shownSource_;
    const std::string shownDestination_;
    LineEnding lineEnding_;
    bool unchanged_ = false;  // in place, with nothing that would change
    std::optional<SourceFile> source_;
    std::optional<ProgressMeter> meter_;
    std::optional<InterleavedSource> interleaved_;
    std::optional<TextReader> reader_;
    std::optional<DestinationFile> destination_;
    std::optional<ComparedWithSource> compared_;  // in place: what is written against the file
};

ConversionResult Conversion::run() {
    std::optional<Refusal> refusal = openSource();
    if (!refusal) {
        refusal = openDestination();
    }
    if (!refusal) {
        return convert();
    }
    closeAll();
    return {report(refusal->outcome, refusal->text)};
}

// Opens the source, claims it for reading and makes sure it is text that can be cut at blanks,
// all before the destination is touched.
std::optional<Refusal> Conversion::openSource() {
    try {
        source_.emplace(request_.source, services_.files);
    } catch (const FileError& error) {
        return Failure(messages::CannotOpenSource(shownSource_, error));
    }
    try {
        if (!source_->lockForReading()) {
            return Refusal{ConversionOutcome::InUse, messages::SourceInUse(shownSource_)};
        }
        meter_.emplace(*source_, services_.observer);
        interleaved_.emplace(meter_->source(), !source_->factsWhenOpened().isRegular);
        reader_.emplace(*interleaved_, services_.blockSize);
        switch (DetectWideText(*reader_)) {
            case WideText::Utf16:
                return Failure(messages::Utf16Source(shownSource_));
            case WideText::Utf32:
                return Failure(messages::Utf32Source(shownSource_));
            case WideText::None:
                break;
        }
        if (request_.lineEndingFromSource) {
            lineEnding_ = FirstLineEnding(*reader_).value_or(request_.lineEnding);
        }
    } catch (const FileError& error) {
        return Failure(messages::CannotReadSource(shownSource_, error));
    } catch (const SourceChanged&) {
        return Failure(messages::CannotReadSource(
            shownSource_, FileError(FileRole::Source, "read", "it became shorter")));
    }
    return std::nullopt;
}

// Opens the destination without changing it, makes sure it is neither the source nor held by
// another conversion, and only then decides how it is written.
std::optional<Refusal> Conversion::openDestination() {
    try {
        destination_.emplace(request_.destination, services_.files);
        if (request_.inPlace != isSource(*destination_)) {
            return request_.inPlace
                       ? Failure(messages::ReplacedWhileOpening(shownDestination_))
                       : Refusal{ConversionOutcome::SameFile, std::string(messages::SameFile)};
        }
        // In place the source's shared lock keeps out every conversion that would write the
        // file, and nothing is written to the file itself: its new copy replaces it. An exclusive
        // lock of its own would conflict with that one, and on Windows keep the source's handle
        // from reading.
        if (!request_.inPlace && !destination_->lockForWriting()) {
            return Refusal{ConversionOutcome::InUse, messages::DestinationInUse(shownDestination_)};
        }
        destination_->chooseWay();
    } catch (const FileError& error) {
        return Failure(messages::CannotOpenDestination(shownDestination_, error));
    }
    return checkReplaceable();
}

// In place, writing where the file stands would destroy what is still to be read: only a new
// copy may replace it, and this is known before anything is written.
std::optional<Refusal> Conversion::checkReplaceable() {
    const WritingWay& way = destination_->way();
    if (!request_.inPlace || way.kind == WritingWay::Kind::NewCopy) {
        return std::nullopt;
    }
    return Refusal{ConversionOutcome::NotReplaceable,
                   messages::NotReplaceable(shownDestination_, way.inPlaceBecause)};
}

// Opening the destination for writing can itself make a new file of the source: a layered file
// system copies a file up before it may be written, and then the source's identity taken at its
// opening no longer matches. So both identities are taken again now that both files are open.
bool Conversion::isSource(const DestinationFile& destination) const {
    const FileFacts& written = destination.factsWhenOpened();
    return SameStoredFile(written, source_->factsWhenOpened()) ||
           SameStoredFile(written, source_->facts());
}

// Tells the observer, if there is one, for as long as the destination is being written.
class IncompleteDestination {
public:
    IncompleteDestination(ConversionObserver* observer, const WritingWay& way)
        : observer_(observer) {
        if (observer_ != nullptr) {
            observer_->destinationWriting(way);
        }
    }
    void replacing() const {
        if (observer_ != nullptr) {
            observer_->destinationReplacing();
        }
    }
    ~IncompleteDestination() {
        if (observer_ != nullptr) {
            observer_->destinationReleased();
        }
    }
    IncompleteDestination(const IncompleteDestination&) = delete;
    IncompleteDestination& operator=(const IncompleteDestination&) = delete;

private:
    ConversionObserver* observer_;
};

// The buffers and the writing thread are had before the destination is started (emptied, or
// its new copy made), so that a lack of them leaves it as it was. The thread writes only what is
// handed over to it, and nothing is before the start.
std::unique_ptr<OutputBuffers> Conversion::openOutput() {
    const FileFacts& sourceFacts = source_->factsWhenOpened();
    ByteSink* written = &*destination_;
    if (request_.inPlace) {
        written = &compared_.emplace(*destination_, request_.source, services_.files);
    }
    ByteSink& sink = meter_->startWriting(*written, sourceFacts.size);
    return OpenOutput(sink, services_.blockSize,
                      UsesWritingThread(services_.writingThread, sourceFacts),
                      services_.outputResources);
}

// Starts the destination (a new copy beside it, or the destination itself emptied) and writes
// the wrapped source through `output`, which has made its last write when this returns; then
// puts the new copy in the destination's place. What was wrapped, or the failure's message.
std::variant<WrapResult, std::string> Conversion::startAndWrite(
    std::unique_ptr<OutputBuffers> output, const IncompleteDestination& incomplete) {
    const WritingWay::Kind way = destination_->way().kind;
    try {
        destination_->startWriting();
    } catch (const FileError& error) {
        return messages::CannotOpenDestination(shownDestination_, error);
    }
    try {
        TextWriter writer(*output, lineEnding_);
        InterleavedSource::Writing writing(*interleaved_, writer, *output);
        const WrapResult result = writing.wrap(*reader_, request_.width, request_.measure);
        writer.flush();
        output->finish();
        if (leaveUnchanged()) {
            return result;
        }
        incomplete.replacing();
        destination_->finish(services_.durable);
        return result;
    } catch (const FileError& error) {
        return messages::ConversionFailed(shownSource_, shownDestination_, error, way);
    } catch (const SourceChanged&) {
        return messages::SourceChangedWhileConverting(shownSource_, shownDestination_, way);
    } catch (const DestinationSuperseded&) {
        return messages::SaveFileSuperseded(shownDestination_, way);
    } catch (const DestinationHeldOpen&) {
        return messages::SaveFileHeldOpen(shownDestination_);
    } catch (const std::bad_alloc&) {
        return messages::OutOfMemory(shownSource_, shownDestination_, way, true);
    }
}

// In place, once everything is written: whether the file needs no change, and its new copy is
// to be dropped. Both other handles on the file close first: Windows replaces no file that a
// handle without delete sharing holds open.
bool Conversion::leaveUnchanged() {
    if (!compared_) {
        return false;
    }
    unchanged_ = compared_->sameAsSource();
    source_->close();
    return unchanged_;
}

ConversionResult Conversion::convert() {
    std::unique_ptr<OutputBuffers> output;
    try {
        output = openOutput();
    } catch (const std::bad_alloc&) {
        const WritingWay::Kind way = destination_->way().kind;
        closeAll();
        return {fail(messages::OutOfMemory(shownSource_, shownDestination_, way, false))};
    }
    std::variant<WrapResult, std::string> written;
    {
        const IncompleteDestination incomplete(services_.observer, destination_->way());
        written = startAndWrite(std::move(output), incomplete);
        destination_.reset();
    }
    closeAll();
    if (const auto* failure = std::get_if<std::string>(&written)) {
        return {fail(*failure)};
    }
    const WrapResult result = std::get<WrapResult>(written);
    if (services_.reportSuccess) {
        report(ConversionOutcome::Converted,
               messages::Completion(result.overlongLines, request_.width, request_.measure.count));
    }
    return {ConversionOutcome::Converted, result.overlongLines, request_.width, unchanged_};
}

}  // namespace

ConversionResult RunConversion(const ConversionRequest& request,
                               const ConversionServices& services) {
    if (request.inPlace && request.source.isStandardStream()) {
        services.messageBox.ShowMessage(std::string(messages::StandardInputInPlace), ReportStyle);
        return {ConversionOutcome::NotReplaceable};
    }
    if (!request.inPlace && SpelledAlike(request.source, request.destination)) {
        services.messageBox.ShowMessage(std::string(messages::SameFile), ReportStyle);
        return {ConversionOutcome::SameFile};
    }
    // The question is the front end's to ask; a front end that did not ask has a bug, which must
    // not cost the user a destination full of one-word lines.
    if (request.width < SuggestedMinimumWidth && !request.narrowWidthConfirmed) {
        services.messageBox.ShowMessage(messages::UnconfirmedWidth(request.width), ReportStyle);
        return {ConversionOutcome::Unconfirmed};
    }
    return Conversion(request, services).run();
}

}  // namespace foldwright
