/*
 * Sets up a flat tool button; the fixed policy holds it at its size hint in a layout.
 */
#include "Tivani/Controls/ImageButton.h"

namespace orvo::app {

ImageButton::ImageButton(const QIcon& image, const QCursor& cursor, QWidget* parent)
    : QToolButton(parent) {
    setIcon(image);
    setAutoRaise(true);
    setCursor(cursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace orvo::app
