/*
 * Draws an on/off switch on top of QAbstractButton, which handles the clicks, keys and checked
 * state. The painting derives everything from the fixed switch size and the checked state, so the
 * knob moves from side to side without an animation.
 */
#include "OrvoKit/Settings/OrvoToggle.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvo::kit {

namespace {

constexpr QSize switchSize(32, 18);
constexpr double knobInset = 2;

} // namespace

OrvoToggle::OrvoToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QSize OrvoToggle::sizeHint() const {
    return switchSize;
}

void OrvoToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the drawing starts, so it fades the track, shadow and knob alike.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Centres the switch in a larger widget: in one 40 by 30, the track starts at (4, 6).
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(switchSize))
                             .translated((width() - switchSize.width()) / 2.0,
                                         (height() - switchSize.height()) / 2.0);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? OrvoTheme::controlAccent(palette())
                                 : OrvoSettingsMetrics::switchOffTrack().resolve(palette()));
    painter.drawRoundedRect(track, radius, radius);

    // An 18-high track leaves a knob of 18 - 4 = 14. Measured from the track's left edge, it sits
    // at 2 when off and at 32 - 2 - 14 = 16 when on.
    const double knobDiameter = track.height() - 2 * knobInset;
    const double knobX =
        isChecked() ? track.right() - knobInset - knobDiameter : track.left() + knobInset;
    const QRectF knob(knobX, track.top() + knobInset, knobDiameter, knobDiameter);
    // The shadow goes first, half a pixel lower, so the knob covers all but its lower rim.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(knob.translated(0, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

} // namespace orvo::kit
