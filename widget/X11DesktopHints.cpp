/*
 * Writes window-manager properties straight onto a widget's X11 window, over the connection Qt
 * already holds. That connection is null when Qt runs on another platform: isX11() is then false,
 * apply() returns early and hasCompositor() answers true. Names become atoms through atom(), at
 * the cost of a server round trip each.
 */
#include "widget/X11DesktopHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace orvo::widget {
namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Creates the atom if the server lacks it, so XCB_ATOM_NONE means the request failed.
xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

} // namespace

bool X11DesktopHints::isX11() {
    return connection() != nullptr;
}

void X11DesktopHints::apply(QWidget* window) {
    xcb_connection_t* x = connection();
    if (!x || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::array<xcb_atom_t, 4> states{
        atom(x, "_NET_WM_STATE_BELOW"), atom(x, "_NET_WM_STATE_STICKY"),
        atom(x, "_NET_WM_STATE_SKIP_TASKBAR"), atom(x, "_NET_WM_STATE_SKIP_PAGER")};
    // Replaces the whole state list, which the window manager reads on mapping; for a mapped
    // window EWMH expects client messages instead.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL,
                        32, 1, &allDesktops);
    // xcb only buffers the requests above; flushing sends them.
    xcb_flush(x);
}

bool X11DesktopHints::hasCompositor() {
    xcb_connection_t* x = connection();
    if (!x)
        return true; // Wayland compositors always composite.
    const xcb_get_selection_owner_cookie_t cookie =
        xcb_get_selection_owner(x, atom(x, "_NET_WM_CM_S0"));
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(x, cookie, nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

} // namespace orvo::widget
