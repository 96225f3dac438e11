/*
 * Paints a rounded outline just inside the widget's edge: faint in the palette's text colour, or
 * dashed red while invalid.
 */
#include "Tivani/Controls/InputBorder.h"

#include <QPainter>
#include <QPen>

namespace orvo::app {

InputBorder::InputBorder(QWidget* parent) : QWidget(parent) {}

void InputBorder::setInvalid(bool invalid) {
    if (invalid == isInvalid_)
        return;
    isInvalid_ = invalid;
    update();
}

void InputBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.26f);
    QPen pen(isInvalid_ ? QColor(255, 59, 48) : stroke, 1.0, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Dashes are counted in pen widths, so here 4 pixels are drawn and 2 skipped.
    if (isInvalid_)
        pen.setDashPattern({4, 2});
    painter.setPen(pen);
    // Half a pixel inward keeps the line unclipped: at width 100 it runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}

} // namespace orvo::app
