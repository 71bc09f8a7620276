#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "conversion/MessageBoxService.h"

namespace foldwright::testing {

struct ShownMessage {
    std::string text;
    int style;
    bool operator==(const ShownMessage&) const = default;
};

// A report as the command shows it: the text with the report style.
inline ShownMessage Report(std::string text) {
    return {std::move(text), ReportStyle};
}

inline void PrintTo(const ShownMessage& message, std::ostream* os) {
    *os << "style " << message.style << ": \"" << message.text << "\"";
}

// Records every message box it is asked to show and answers questions with a chosen button.
class RecordingMessageBoxService final : public MessageBoxService {
public:
    explicit RecordingMessageBoxService(int questionAnswer = YesAnswer) : answer_(questionAnswer) {}

    int ShowMessage(const std::string& text, int style) override {
        shown.push_back({text, style});
        if (whileShown) {
            whileShown();
        }
        return style == QuestionStyle ? answer_ : OkAnswer;
    }

    std::vector<ShownMessage> shown;
    // What happens while a box stands open, before it is answered.
    std::function<void()> whileShown;

private:
    int answer_;
};

}  // namespace foldwright::testing
