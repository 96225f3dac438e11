/*
 * Draws count_ dots centred in the widget, with the one at the zero-based index current_ bright;
 * an index outside the row leaves them all dim.
 */
#include "OrvoKit/Onboarding/OrvoStepDots.h"

#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QPainter>

#include <algorithm>

namespace orvo::kit {

OrvoStepDots::OrvoStepDots(int count, int current, QWidget* parent)
    : QWidget(parent), count_(std::max(count, 0)), current_(current) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(accessibilityLabel(count_, current_));
}

void OrvoStepDots::setCurrent(int current) {
    current_ = current;
    setAccessibleName(accessibilityLabel(count_, current_));
    update();
}

QString OrvoStepDots::accessibilityLabel(int count, int current) {
    // Steps count from zero inside and from one when read, so index 1 of 4 gives "2/4".
    return QString::number(current + 1) + u'/' + QString::number(count);
}

QSize OrvoStepDots::sizeHint() const {
    // Four dots take 4 * 6 + 3 * 6 = 42 px; with none, the same sum would give -6.
    if (count_ == 0)
        return {0, dotSide};
    return {count_ * dotSide + (count_ - 1) * spacing, dotSide};
}

void OrvoStepDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double left = (width() - sizeHint().width()) / 2.0;
    const double top = (height() - dotSide) / 2.0;
    for (int index = 0; index < count_; ++index) {
        painter.setBrush(index == current_ ? OrvoTheme::textPrimary() : OrvoTheme::surfaceRaised());
        painter.drawEllipse(QRectF(left + index * (dotSide + spacing), top, dotSide, dotSide));
    }
}

} // namespace orvo::kit
