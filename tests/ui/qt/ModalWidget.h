#pragma once

#include <QWidget>
#include <functional>

namespace foldwright::testing {

// Runs `act` on the first widget of type W that becomes the application's active modal widget
// from now on, from inside the event loop that shows it, so that a test can look at a modal
// box or dialog and close it. Fails the test, and closes what stands, when none has shown
// within ten seconds of event processing.
// A test that leaves the widget open fails too, and the widget is closed, so that no test hangs.
void WhenModalShows(std::function<bool(QWidget&)> matches, std::function<void(QWidget&)> act);

template <typename W>
void WhenModalShows(std::function<void(W&)> act) {
    WhenModalShows([](QWidget& widget) { return qobject_cast<W*>(&widget) != nullptr; },
                   [act = std::move(act)](QWidget& widget) { act(*qobject_cast<W*>(&widget)); });
}

}  // namespace foldwright::testing
