#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/FileDialogRequest.h"

namespace foldwright::testing {

// Stands in for the file dialogs: records what each dialog was asked to show and closes it
// the way the test said, one answer per dialog in order.
class FakeFileDialog {
public:
    // The user picks `path`.
    void choose(std::wstring path) {
        answers_.emplace_back([path](const ui::FileDialogRequest&) { return path; });
    }
    // The user cancels.
    void cancel() {
        answers_.emplace_back([](const ui::FileDialogRequest&) { return std::nullopt; });
    }
    // The user clicks OK on the proposed file.
    void acceptProposed() {
        answers_.emplace_back(
            [](const ui::FileDialogRequest& request) { return request.fileName; });
    }

    // While the dialog stands open, `meanwhile` runs; then the user cancels.
    void cancelAfter(std::function<void()> meanwhile) {
        answers_.emplace_back([meanwhile = std::move(meanwhile)](const ui::FileDialogRequest&) {
            meanwhile();
            return std::optional<std::wstring>();
        });
    }

    ui::FileDialogRunner runner() {
        return [this](HWND owner, const ui::FileDialogRequest& request) {
            requests.push_back(request);
            owners.push_back(owner);
            if (answers_.empty()) {
                ADD_FAILURE() << "a file dialog showed that the test did not expect";
                return std::optional<std::wstring>();
            }
            auto answer = std::move(answers_.front());
            answers_.pop_front();
            return answer(request);
        };
    }

    std::vector<ui::FileDialogRequest> requests;
    std::vector<HWND> owners;

private:
    std::deque<std::function<std::optional<std::wstring>(const ui::FileDialogRequest&)>> answers_;
};

}  // namespace foldwright::testing
