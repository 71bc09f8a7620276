#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/qt/FileDialogRequest.h"

namespace foldwright::testing {

// Stands in for the file dialogs: records what each dialog was asked to show and closes it
// the way the test said, one answer per dialog in order.
class FakeFileDialog {
public:
    // The user picks `path`.
    void choose(QString path) {
        answers_.emplace_back([path](const ui::FileDialogRequest&) { return path; });
    }
    // The user cancels.
    void cancel() {
        answers_.emplace_back([](const ui::FileDialogRequest&) { return std::nullopt; });
    }
    // The user clicks OK on the proposed file.
    void acceptProposed() {
        answers_.emplace_back([](const ui::FileDialogRequest& request) {
            return QDir(request.folder).filePath(request.proposedName);
        });
    }

    // While the dialog stands open, `meanwhile` runs; then the user cancels.
    void cancelAfter(std::function<void()> meanwhile) {
        answers_.emplace_back([meanwhile = std::move(meanwhile)](const ui::FileDialogRequest&) {
            meanwhile();
            return std::optional<QString>();
        });
    }

    ui::FileDialogRunner runner() {
        return [this](QWidget*, const ui::FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (answers_.empty()) {
                ADD_FAILURE() << "a file dialog showed that the test did not expect";
                return std::nullopt;
            }
            auto answer = std::move(answers_.front());
            answers_.pop_front();
            return answer(request);
        };
    }

    std::vector<ui::FileDialogRequest> requests;

private:
    std::deque<std::function<std::optional<QString>(const ui::FileDialogRequest&)>> answers_;
};

}  // namespace foldwright::testing
