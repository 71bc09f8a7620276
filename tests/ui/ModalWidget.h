#pragma once

#include <QWidget>
#include <functional>

namespace foldwright::testing {

// Runs `act` on the first widget of type W that becomes the application's active modal widget
// from now on, from inside the event loop that shows it, so that a test can look at a modal
// box or dialog and close it. Fails the test, and closes what stands, when none has shown
// within ten seconds of event processing.
void WhenModalShows(std::function<bool(QWidget&)> act);

template <typename W>
void WhenModalShows(std::function<void(W&)> act) {
    WhenModalShows([act = std::move(act)](QWidget& widget) {
        auto* wanted = qobject_cast<W*>(&widget);
        if (wanted == nullptr) {
            return false;
        }
        act(*wanted);
        return true;
    });
}

}  // namespace foldwright::testing
