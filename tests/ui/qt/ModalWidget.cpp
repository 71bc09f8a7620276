/*
 * Polls for the application's active modal widget from a timer, because a test that opens a modal
 * box is blocked inside that box's own event loop. When a widget matches, polling ends, a second
 * timer begins to watch that it closes, and only then does the caller's action run. Both timers
 * belong to qApp, so a QApplication must exist first.
 */
#include "tests/ui/qt/ModalWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace foldwright::testing {

namespace {

// Applies separately to the wait for a matching widget and to the wait for it to close.
constexpr int PatienceMilliseconds = 10'000;

// Closes whatever modal widgets stand, so that a test that went wrong ends instead of hanging.
void CloseEveryModalWidget() {
    // Closing one widget can uncover the modal one beneath it, and a widget may refuse to close,
    // so the number of attempts is bounded.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        modal->close();
    }
}

// Fails the test when `acted` still stands long after the test acted on it.
void WatchThatItCloses(QWidget& acted) {
    auto* watch = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // The QPointer turns null when the widget is destroyed, so a deleted widget counts as closed.
    QObject::connect(watch, &QTimer::timeout, watch, [watch, waited, widget = QPointer(&acted)] {
        if (widget == nullptr || !widget->isVisible()) {
            watch->stop();
            watch->deleteLater();
        } else if (waited->elapsed() > PatienceMilliseconds) {
            watch->stop();
            watch->deleteLater();
            ADD_FAILURE() << "a modal widget stayed open after the test acted on it";
            CloseEveryModalWidget();
        }
    });
    watch->start(50);
}

}  // namespace

void WhenModalShows(std::function<bool(QWidget&)> matches, std::function<void(QWidget&)> act) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, waited, matches = std::move(matches), act = std::move(act)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         // A modal widget that does not match is left alone until the patience
                         // runs out.
                         if (modal != nullptr && modal->isVisible() && matches(*modal)) {
                             // Done with first: acting may open a further modal widget and block
                             // here.
                             poll->stop();
                             poll->deleteLater();
                             WatchThatItCloses(*modal);
                             act(*modal);
                             return;
                         }
                         if (waited->elapsed() > PatienceMilliseconds) {
                             poll->stop();
                             poll->deleteLater();
                             ADD_FAILURE() << "no modal widget of the expected kind showed";
                             CloseEveryModalWidget();
                         }
                     });
    poll->start(10);
}

}  // namespace foldwright::testing
