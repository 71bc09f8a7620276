#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <stdexcept>
#include <string>

#include "tests/support/RecordingMessageBoxService.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "ui/qt/frmMain.h"

namespace foldwright::testing {

// A fresh window on recorded message boxes and fake file dialogs.
class WindowFixture : public ::testing::Test {
protected:
    template <typename W = QWidget>
    W& control(const char* name) {
        auto* found = window.findChild<W*>(QString::fromUtf8(name));
        if (found == nullptr) {
            throw std::runtime_error(std::string("the window has no control ") + name);
        }
        return *found;
    }

    // Shows the window and waits until it has the keyboard focus.
    void showActive() {
        window.frmMain_Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    RecordingMessageBoxService messages{YesAnswer};
    FakeFileDialog dialogs;
    ui::frmMain window{messages, dialogs.runner()};
};

}  // namespace foldwright::testing
