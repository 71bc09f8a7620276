#include "conversion/RunConversion.h"

#include <optional>
#include <variant>

#include "conversion/ByteOrderMark.h"
#include "conversion/DestinationFile.h"
#include "conversion/FileError.h"
#include "conversion/Messages.h"
#include "conversion/SourceFile.h"
#include "conversion/TextWriter.h"
#include "conversion/WidthText.h"
#include "conversion/WrapLines.h"

namespace foldwright {

namespace {

struct Request {
    const std::string& sourcePath;
    const std::string& destinationPath;
    LineWidth width;
};

void Report(MessageBoxService& messageBox, std::string_view text) {
    messageBox.ShowMessage(std::string(text), ReportStyle);
}

ConversionOutcome Fail(MessageBoxService& messageBox, const std::string& text) {
    Report(messageBox, text);
    return ConversionOutcome::Failed;
}

// Opens the destination once the source is open and known to be convertible, then wraps. The
// files close in reverse order of opening, destination first, before any message shows.
ConversionOutcome ConvertFiles(const Request& request, MessageBoxService& messageBox,
                               SystemCalls& system, std::size_t blockSize) {
    std::optional<SourceFile> source;
    try {
        source.emplace(request.sourcePath, system);
    } catch (const FileError& error) {
        return Fail(messageBox, messages::CannotOpenSource(request.sourcePath, error));
    }
    TextReader reader(*source, blockSize);
    try {
        if (StartsWithUtf16ByteOrderMark(reader)) {
            source->close();
            return Fail(messageBox, messages::Utf16Source(request.sourcePath));
        }
    } catch (const FileError& error) {
        source->close();
        return Fail(messageBox, messages::CannotReadSource(request.sourcePath, error));
    }

    std::optional<DestinationFile> destination;
    try {
        destination.emplace(request.destinationPath, system);
        if (destination->isSameFileAs(source->status())) {
            destination.reset();
            source->close();
            Report(messageBox, messages::SameFile);
            return ConversionOutcome::SameFile;
        }
        destination->empty();
    } catch (const FileError& error) {
        destination.reset();
        source->close();
        return Fail(messageBox, messages::CannotOpenDestination(request.destinationPath, error));
    }

    std::optional<FileError> failure;
    WrapResult result;
    try {
        TextWriter writer(*destination, blockSize);
        result = WrapLines(reader, writer, request.width);
        writer.flush();
        destination->close();
    } catch (const FileError& error) {
        failure = error;
    }
    destination.reset();
    source->close();
    if (failure) {
        return Fail(messageBox, messages::ConversionFailed(request.sourcePath,
                                                           request.destinationPath, *failure));
    }
    Report(messageBox, messages::Completion(result.overlongLines, request.width));
    return ConversionOutcome::Converted;
}

}  // namespace

ConversionOutcome RunConversion(const std::string& sourcePath, const std::string& destinationPath,
                                const std::string& widthText, MessageBoxService& messageBox) {
    SystemCalls system;
    return RunConversion(sourcePath, destinationPath, widthText, messageBox, system);
}

ConversionOutcome RunConversion(const std::string& sourcePath, const std::string& destinationPath,
                                const std::string& widthText, MessageBoxService& messageBox,
                                SystemCalls& system, std::size_t blockSize) {
    if (sourcePath == NoFileMarker || destinationPath == NoFileMarker) {
        Report(messageBox, messages::NotSet);
        return ConversionOutcome::NotSet;
    }
    if (sourcePath == destinationPath) {
        Report(messageBox, messages::SameFile);
        return ConversionOutcome::SameFile;
    }
    // The whole text is checked, range included, before the question, so that a Yes is never
    // followed by a refusal.
    const auto parsed = ParseWidthText(widthText);
    if (const auto* error = std::get_if<WidthTextError>(&parsed)) {
        Report(messageBox, *error == WidthTextError::NotANumber ? messages::WidthNotANumber
                                                                : messages::WidthOutOfRange);
        return ConversionOutcome::InvalidWidth;
    }
    const Width width = std::get<Width>(parsed);
    if (width.value < SuggestedMinimumWidth &&
        messageBox.ShowMessage(std::string(messages::WidthQuestion), QuestionStyle) == IDNO) {
        return ConversionOutcome::Declined;
    }
    return ConvertFiles({sourcePath, destinationPath, width.lineWidth}, messageBox, system,
                        blockSize);
}

}  // namespace foldwright
