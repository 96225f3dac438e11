#pragma once

#include "Tivani/NextEvent/EventFullScreenView.h"

#include <QWidget>

class QScreen;

namespace orvo::app {

// A frameless window that stays on top and covers a screen's free area with the alert. Where
// the window system cannot place windows or keep them on top (native Wayland) it goes full
// screen instead.
class EventFullScreenWindow final : public QWidget {
    Q_OBJECT

public:
    explicit EventFullScreenWindow(EventFullScreenView* view);

    EventFullScreenView* view() const { return view_; }

    // Answers every modal dialog of the application with Cancel, then covers the screen and
    // takes the keyboard.
    void present(QScreen* screen);

    // The open modal dialogs, each rejected.
    static int rejectModalDialogs();

private:
    EventFullScreenView* view_;
};

} // namespace orvo::app
