/*
 * Runs the checks before a conversion in order, each stopping at its first failure with one
 * message shown, and fills in the request's width fields once the width text has been read.
 */
#include "ui/Confirmation.h"

#include <optional>
#include <string>
#include <variant>

#include "conversion/Messages.h"
#include "ui/WidthText.h"

namespace foldwright::ui {

namespace {

void Report(MessageBoxService& messageBox, std::string_view text) {
    messageBox.ShowMessage(std::string(text), ReportStyle);
}

// The width text's number, or nothing once its fault has been reported.
std::optional<Width> ReadWidth(std::string_view widthText, MessageBoxService& messageBox) {
    const auto parsed = ParseWidthText(widthText);
    if (const auto* error = std::get_if<WidthTextError>(&parsed)) {
        Report(messageBox, *error == WidthTextError::NotANumber ? messages::WidthNotANumber
                                                                : messages::WidthOutOfRange);
        return std::nullopt;
    }
    return std::get<Width>(parsed);
}

}  // namespace

bool ConfirmRequest(ConversionRequest& request, std::string_view widthText,
                    MessageBoxService& messageBox) {
    if (SpelledAlike(request.source, request.destination)) {
        // Qualified in full because plain `messages` means ui::messages here, which hides the
        // outer namespace.
        Report(messageBox, foldwright::messages::SameFile);
        return false;
    }
    const std::optional<Width> width = ReadWidth(widthText, messageBox);
    if (!width) {
        return false;
    }
    // Stored before the question, so a No leaves the new width in the request; callers must go by
    // the return value.
    request.width = width->lineWidth;
    request.narrowWidthConfirmed = false;
    if (width->value < SuggestedMinimumWidth) {
        // Only NoAnswer stops the conversion; any other answer counts as consent.
        if (messageBox.ShowMessage(std::string(messages::WidthQuestion), QuestionStyle) ==
            NoAnswer) {
            return false;
        }
        request.narrowWidthConfirmed = true;
    }
    return true;
}

}  // namespace foldwright::ui
