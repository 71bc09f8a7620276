/*
 * Polls from a timer, since a modal widget's own event loop blocks the test code that opened it.
 * The call returns at once, so it must come before the step that opens the widget.
 */
#include "tests/ui/ModalWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace foldwright::testing {

void WhenModalShows(std::function<bool(QWidget&)> act) {
    auto* poll = new QTimer(qApp);
    // Shared with the callback, which outlives this call.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            // Stopped first: acting may open a further modal widget and block here.
            poll->stop();
            if (act(*modal)) {
                poll->deleteLater();
                return;
            }
            // The widget was refused, so polling goes on until another shows or the time is up.
            poll->start();
        }
        if (waited->elapsed() > 10'000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal widget of the expected kind showed";
            if (modal != nullptr) {
                modal->close();
            }
        }
    });
    poll->start(10);
}

}  // namespace foldwright::testing
