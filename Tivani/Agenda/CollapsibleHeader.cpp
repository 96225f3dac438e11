/*
 * Draws a title and a chevron whose angle follows the folded state, eased by an animation or set
 * at once under reduced motion. Clicks and callers both go through setExpanded, which updates the
 * state, the tooltip and the chevron and then signals the change. No list is folded here; that is
 * left to the signal's receivers.
 */
#include "Tivani/Agenda/CollapsibleHeader.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Motion/OrvoMotion.h"
#include "RoridoDizi/L10n.h"

#include <QFontMetrics>
#include <QPainter>

namespace orvo::app {

CollapsibleHeader::CollapsibleHeader(const QString& title, bool isExpanded, QWidget* parent)
    : QAbstractButton(parent), isExpanded_(isExpanded), angle_(isExpanded ? 90 : 0) {
    turn_.setDuration(200);
    turn_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toDouble();
        update();
    });
    setText(title);
    setAccessibleName(title);
    QFont header = font();
    header.setPixelSize(11);
    header.setWeight(QFont::DemiBold);
    setFont(header);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateTooltip();
    connect(this, &QAbstractButton::clicked, this, [this] { setExpanded(!isExpanded_); });
}

void CollapsibleHeader::setExpanded(bool expanded) {
    // Setting the present state again emits nothing, so a receiver may pass the value back without
    // starting a loop.
    if (expanded == isExpanded_)
        return;
    isExpanded_ = expanded;
    updateTooltip();
    const double target = expanded ? 90 : 0;
    // Stopped in both cases: a turn still running would overwrite an angle set directly.
    turn_.stop();
    if (kit::OrvoMotion::reduceMotion()) {
        angle_ = target;
    } else {
        // Starts from the angle now drawn, so a click during a turn reverses it without a jump:
        // folding at 40° runs from 40 to 0.
        turn_.setStartValue(angle_);
        turn_.setEndValue(target);
        turn_.start();
    }
    update();
    Q_EMIT expandedChanged(expanded);
}

void CollapsibleHeader::updateTooltip() {
    using core::L10n;
    setToolTip(isExpanded_ ? L10n::text(QStringLiteral("Recolher calendários"),
                                        QStringLiteral("Collapse calendars"))
                           : L10n::text(QStringLiteral("Mostrar calendários"),
                                        QStringLiteral("Show calendars")));
}

QSize CollapsibleHeader::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 24, QFontMetrics(font()).height() + 4};
}

void CollapsibleHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(0, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 16));
    QColor chevronColor = palette().color(QPalette::WindowText);
    chevronColor.setAlphaF(0.55F);
    const QPixmap chevron = kit::OrvoSymbols::pixmap(QStringLiteral("chevron.forward"), QSize(9, 9),
                                                     chevronColor, devicePixelRatioF());
    // The origin moves to the chevron's centre, so it turns in place.
    painter.translate(width() - 6.5, height() / 2.0);
    painter.rotate(angle_);
    painter.drawPixmap(QPointF(-4.5, -4.5), chevron);
}

} // namespace orvo::app
