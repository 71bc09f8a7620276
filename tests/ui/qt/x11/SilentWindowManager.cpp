// Stands in for a window manager that announces itself by the desktop conventions and never
// answers a frame request: it names a check window on the root window and waits until it is
// ended. Windows stay unframed and unmanaged.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void NameCheckWindow(xcb_connection_t* connection, xcb_window_t on, xcb_window_t check) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, on,
                        Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                        &check);
}

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "silent-window-manager: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    NameCheckWindow(connection, check, check);
    NameCheckWindow(connection, screen->root, check);
    const xcb_atom_t supported[] = {Atom(connection, "_NET_REQUEST_FRAME_EXTENTS"),
                                    Atom(connection, "_NET_FRAME_EXTENTS")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root,
                        Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2, supported);
    xcb_flush(connection);
    pause();
    return 0;
}
