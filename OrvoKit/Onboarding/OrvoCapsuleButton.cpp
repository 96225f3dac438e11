/*
 * Paints a text button as a capsule and derives its preferred size from the text. Setters that
 * affect only the look request a repaint, while those that affect the size tell the layout to ask
 * for `sizeHint` again.
 */
#include "OrvoKit/Onboarding/OrvoCapsuleButton.h"

#include <QPainter>

#include <algorithm>

namespace orvo::kit {

OrvoCapsuleButton::OrvoCapsuleButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void OrvoCapsuleButton::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void OrvoCapsuleButton::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void OrvoCapsuleButton::setHorizontalPadding(int padding) {
    horizontalPadding_ = padding;
    updateGeometry();
}

void OrvoCapsuleButton::setMinimumCapsuleSize(QSize size) {
    minimumCapsuleSize_ = size;
    updateGeometry();
}

void OrvoCapsuleButton::setDisabledOpacity(double opacity) {
    disabledOpacity_ = opacity;
    update();
}

// The minimum applies to width and height separately: text 60 wide with padding 10 needs 80, and a
// minimum of 120 × 32 raises that to 120. The default, an invalid size, raises nothing.
QSize OrvoCapsuleButton::sizeHint() const {
    const QSize text(fontMetrics().horizontalAdvance(this->text()) + 2 * horizontalPadding_,
                     fontMetrics().height());
    return text.expandedTo(minimumCapsuleSize_);
}

void OrvoCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity covers fill and text alike, and being disabled takes precedence over being
    // pressed.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity_);
    else if (isDown())
        painter.setOpacity(0.8);
    const QRectF capsule(rect());
    // Half the height as radius makes the ends full semicircles as long as the button is at least
    // as wide as tall.
    const double radius = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(capsule, radius, radius);
    // Text is drawn with the pen, which was switched off to keep the capsule free of an outline.
    painter.setPen(textColor_);
    painter.setFont(font());
    painter.drawText(rect().adjusted(horizontalPadding_, 0, -horizontalPadding_, 0),
                     Qt::AlignCenter, text());
}

} // namespace orvo::kit
