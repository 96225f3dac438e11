#pragma once

namespace orvo::app {

// The application's modal window, when one is on screen.
class ModalWindow {
public:
    ModalWindow() = delete;

    // Closes the modal window on screen, a dialog as its Cancel button would; true when there
    // was one. Main thread only.
    static bool dismiss();
};

} // namespace orvo::app
