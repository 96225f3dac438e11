/*
 * Draws an application icon with a dot over its top-right corner, whose size and opacity follow
 * one spring value: 0 for hidden, 1 for shown. setGreeting just gives the spring a new target; a
 * change of value asks for a repaint, and paintEvent reads the value then.
 */
#include "OrvoKit/Family/OrvoFamilyIconButton.h"

#include "OrvoKit/Motion/OrvoSpringAnimation.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QPainter>

#include <algorithm>

namespace orvo::kit {

OrvoFamilyIconButton::OrvoFamilyIconButton(const QIcon& icon, int iconSize, QWidget* parent)
    : QAbstractButton(parent), iconSize_(iconSize), greeting_(new OrvoSpringAnimation(0, this)) {
    setIcon(icon);
    setFixedSize(iconSize, iconSize);
    setCursor(Qt::PointingHandCursor);
    connect(greeting_, &OrvoSpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void OrvoFamilyIconButton::setGreeting(bool shown, std::optional<OrvoSpring> animation,
                                       double delaySeconds) {
    greeting_->animateTo(shown ? 1 : 0, animation, delaySeconds);
}

double OrvoFamilyIconButton::greetingPresence() const {
    return greeting_->value();
}

bool OrvoFamilyIconButton::isGreetingAnimating() const {
    return greeting_->isRunning();
}

QSize OrvoFamilyIconButton::sizeHint() const {
    return {iconSize_, iconSize_};
}

void OrvoFamilyIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    icon().paint(&painter, rect());

    const double presence = greeting_->value();
    if (presence <= 0)
        return;
    const double diameter = 0.32 * iconSize_;
    const double scale = 0.01 + (1 - 0.01) * presence;
    // The centre stays put while the dot grows. For an icon of 50 the full diameter is 16, centred
    // at (42, 8), so at presence 1 it touches the top and right edges.
    const QPointF center(width() - diameter / 2, diameter / 2);
    // The radius follows a value above 1, but opacity must stay within 0 to 1.
    painter.setOpacity(std::clamp(presence, 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(OrvoTheme::lively().resolve(palette()));
    painter.drawEllipse(center, diameter / 2 * scale, diameter / 2 * scale);
}

} // namespace orvo::kit
