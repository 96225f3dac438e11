/*
 * Hosts the alert's view as the sole content of a top-level window. present() clears modal dialogs
 * first, then sizes and shows the window, and takes the focus last.
 */
#include "Tivani/NextEvent/EventFullScreenWindow.h"

#include "Tivani/Popover/Popover.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace orvo::app {

EventFullScreenWindow::EventFullScreenWindow(EventFullScreenView* view)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      view_(view) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Owned by whoever presented it (EventFullScreenPresenter), which deletes it once dismissed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setTranslucentBackdrop(Popover::systemEnvironment().hasCompositor());
}

int EventFullScreenWindow::rejectModalDialogs() {
    int rejected = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // Hidden and non-modal dialogs are left as they are and are not counted.
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
            ++rejected;
        }
    }
    return rejected;
}

void EventFullScreenWindow::present(QScreen* screen) {
    // A modal dialog blocks input to the application's other windows, so it has to go before the
    // alert can take clicks and keys.
    rejectModalDialogs();
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        if (QWindow* handle = windowHandle())
            handle->setScreen(screen);
        showFullScreen();
    } else {
        setGeometry(screen->availableGeometry());
        show();
    }
    raise();
    activateWindow();
    // The focus goes to the view, not the window, because the view handles Escape and Return.
    view_->setFocus();
}

} // namespace orvo::app
