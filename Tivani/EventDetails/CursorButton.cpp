/*
 * Switches the flat state when the pointer enters or leaves, then lets QPushButton handle the
 * event. With no cursor given, the button keeps the inherited one.
 */
#include "Tivani/EventDetails/CursorButton.h"

namespace orvo::app {

CursorButton::CursorButton(std::optional<QCursor> cursor, QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    if (cursor)
        setCursor(*cursor);
}

void CursorButton::enterEvent(QEnterEvent* event) {
    setFlat(false);
    QPushButton::enterEvent(event);
}

void CursorButton::leaveEvent(QEvent* event) {
    setFlat(true);
    QPushButton::leaveEvent(event);
}

} // namespace orvo::app
