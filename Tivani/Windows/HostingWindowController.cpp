/*
 * Wraps one page in a margin-free dialog and puts the same question to the delegate whether the
 * close comes through reject() or closeEvent(); without a delegate the answer is yes.
 */
#include "Tivani/Windows/HostingWindowController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace orvo::app {

HostingWindowController::HostingWindowController(QWidget* rootView, QWidget* parent)
    : QDialog(parent), rootView_(rootView) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (rootView_ != nullptr)
        layout->addWidget(rootView_);
}

void HostingWindowController::present() {
    open();
}

bool HostingWindowController::windowShouldClose() const {
    return delegate_ == nullptr || delegate_->requestWindowClose();
}

void HostingWindowController::reject() {
    if (windowShouldClose())
        QDialog::reject();
}

void HostingWindowController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
}

void HostingWindowController::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isFirstLayout_)
        return;
    // Cleared first, because fixing the size below can resize the window again, and that nested
    // event must return early instead of centring twice.
    isFirstLayout_ = false;
    centreOnScreen();
    // A window the user cannot resize takes the size of its page, growing and shrinking with
    // it as rows come and go.
    if (!isResizable_)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void HostingWindowController::closeEvent(QCloseEvent* event) {
    if (!windowShouldClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void HostingWindowController::centreOnScreen() {
    const QScreen* target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (target == nullptr)
        return;
    // The frame includes the title bar, and move() takes the frame's corner. A 400x300 frame in an
    // available area of 1920x1040 at the origin goes to (760, 370).
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace orvo::app
