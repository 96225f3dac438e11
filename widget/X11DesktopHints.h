#pragma once

class QWidget;

namespace orvo::widget {

// What an X11 window manager needs to treat a widget window as part of the desktop: below
// other windows, on every workspace, and in neither the task bar nor the pager (EWMH). Does
// nothing on other platforms.
class X11DesktopHints {
public:
    X11DesktopHints() = delete;

    static bool isX11();
    // Before the window is first shown.
    static void apply(QWidget* window);
    // A compositing manager draws translucent windows; without one they stay opaque.
    static bool hasCompositor();
};

} // namespace orvo::widget
