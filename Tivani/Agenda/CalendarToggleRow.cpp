/*
 * Paints a check box and an elided title by hand on a checkable button whose own toggling is
 * switched off. A click only runs the callback; the box changes when the owner calls setOn, so the
 * row shows the owner's state and not the click's.
 */
#include "Tivani/Agenda/CalendarToggleRow.h"

#include "Tivani/MonthGrid/GridColor.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {

CalendarToggleRow::CalendarToggleRow(core::CalendarModel calendar, bool isOn,
                                     std::function<void()> toggle, QWidget* parent)
    : QAbstractButton(parent), calendar_(std::move(calendar)) {
    setCheckable(true);
    setChecked(isOn);
    setText(calendar_.title);
    setAccessibleName(calendar_.title);
    QFont text = font();
    text.setPixelSize(12);
    setFont(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The callback lives in the connection, and an empty one makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
        if (toggle)
            toggle();
    });
}

QSize CalendarToggleRow::sizeHint() const {
    // 13 for the box and 8 for the gap, the same offset at which paintEvent starts the title.
    return {13 + 8 + QFontMetrics(font()).horizontalAdvance(text()),
            std::max(18, QFontMetrics(font()).height() + 2)};
}

void CalendarToggleRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = GridColor::of(calendar_.colorValue).resolved(palette());
    // A stroke is centred on its path, so the 1.5 wide outline needs an inset of 0.75: 11.5 + 1.5
    // fills the 13 pixels kept for the box.
    const QRectF box(0.75, (height() - 13) / 2.0 + 0.75, 11.5, 11.5);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    if (isOn())
        painter.fillPath(path, color);
    painter.setPen(QPen(color, 1.5));
    painter.drawPath(path);
    if (isOn()) {
        const QPixmap check = kit::OrvoSymbols::pixmap(QStringLiteral("checkmark"), QSize(10, 10),
                                                       Qt::white, devicePixelRatioF());
        painter.drawPixmap(QPointF(box.center().x() - 5, box.center().y() - 5), check);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect textRect = rect().adjusted(13 + 8, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace orvo::app
