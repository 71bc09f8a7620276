#include "ui/qt/x11/X11FrameExtents.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace foldwright::ui {

namespace {

// xcb's replies are malloc'ed.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property, when it has one of `type` with `count` values.
template <std::size_t count>
std::optional<std::array<std::uint32_t, count>> Property(xcb_connection_t* connection,
                                                         xcb_window_t window, xcb_atom_t name,
                                                         xcb_atom_t type) {
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, count), nullptr));
    if (reply == nullptr || reply->type != type || reply->format != 32 ||
        reply->value_len != count) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    std::array<std::uint32_t, count> result{};
    for (std::size_t i = 0; i < count; ++i) {
        result[i] = values[i];
    }
    return result;
}

// A window manager that follows the desktop conventions names a check window on the root, and
// that window names itself; a name left over from a window manager that has gone names a window
// that no longer exists.
bool HasWindowManager(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto named = Property<1>(connection, root, check, XCB_ATOM_WINDOW);
    if (!named) {
        return false;
    }
    const auto itself = Property<1>(connection, (*named)[0], check, XCB_ATOM_WINDOW);
    return itself && (*itself)[0] == (*named)[0];
}

void RequestFrameExtents(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

// Qt reads the connection's events on a thread of its own, so the answer is awaited by reading
// the property until it is there rather than by waiting for its change event.
std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                          std::chrono::milliseconds timeout) {
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // Left, right, top, bottom.
        if (const auto frame = Property<4>(connection, window, extents, XCB_ATOM_CARDINAL)) {
            const auto [left, right, top, bottom] = *frame;
            return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                            static_cast<int>(bottom));
        }
        if (clock.hasExpired(timeout.count())) {
            return std::nullopt;
        }
        QThread::msleep(2);
    }
}

// The frame in device-independent pixels, as the window's geometry is given.
QMargins Unscaled(const QMargins& frame, qreal ratio) {
    const auto scale = [ratio](int value) { return qRound(value / ratio); };
    return {scale(frame.left()), scale(frame.top()), scale(frame.right()), scale(frame.bottom())};
}

}  // namespace

QMargins X11FrameBeforeShow(QWidget& window, std::chrono::milliseconds timeout) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    const auto native = static_cast<xcb_window_t>(window.winId());
    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, native), nullptr));
    if (geometry == nullptr || !HasWindowManager(connection, geometry->root)) {
        return {};
    }
    RequestFrameExtents(connection, geometry->root, native);
    const auto frame = AwaitFrameExtents(connection, native, timeout);
    return frame ? Unscaled(*frame, window.devicePixelRatioF()) : QMargins();
}

}  // namespace foldwright::ui
