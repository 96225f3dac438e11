/*
 * Draws the popover's panel and turns its window events into calls on three hooks that its owner
 * fills in. Escape and performClose ask shouldClose and then call close, which arrives in
 * closeEvent, where willClose runs. Losing activation is merely reported through didResignActive;
 * the owner decides whether that closes the panel.
 */
#include "Tivani/Popover/PopoverWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace orvo::app {

PopoverWindow::PopoverWindow(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint) {
    // Leaves the corners outside the rounded shape see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Owned by its Popover, which lets it go on the turn after it closed; never by closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window's size to the content's size hint, so growing content resizes the panel;
    // Popover listens for that resize to place it again.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (content != nullptr)
        layout->addWidget(content);
}

void PopoverWindow::setBackgroundOpacity(qreal opacity) {
    backgroundOpacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

void PopoverWindow::performClose() {
    if (shouldClose && !shouldClose())
        return;
    close();
}

void PopoverWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = palette().color(QPalette::Window);
    // The alpha applies to this fill alone, so the content keeps its own opacity.
    background.setAlphaF(float(backgroundOpacity_));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, background);
}

void PopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The visibility test drops activation changes that arrive once the panel is hidden, as after
    // a close.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        didResignActive)
        didResignActive();
}

void PopoverWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close button or shortcut asks like every other close request.
    if (event->spontaneous() && shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    // A close made in code is not asked about here: performClose has already asked, and a direct
    // close is meant to be forced.
    if (willClose)
        willClose();
    event->accept();
}

qreal popoverBackgroundOpacity(int transparencyLevel, bool hasCompositor) {
    if (!hasCompositor)
        return 1.0;
    static constexpr std::array<qreal, 6> opacityByLevel{1.0, 0.96, 0.92, 0.88, 0.84, 0.78};
    // Level 2 gives 0.92; level 9 clamps to 5 and gives 0.78.
    return opacityByLevel[std::size_t(std::clamp(transparencyLevel, 0, 5))];
}

} // namespace orvo::app
