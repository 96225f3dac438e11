#include "Tivani/Agenda/EventChipPainter.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/MonthGrid/GridColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace orvo::app {

using AgendaPainting::pixelFont;

EventChipPainter::EventChipPainter(const QFont& base)
    : time_(pixelFont(base, 10, QFont::Normal)), title_(pixelFont(base, 11, QFont::Normal)),
      filledTitle_(pixelFont(base, 11, QFont::Medium)) {}

void EventChipPainter::paint(QPainter& painter, const QPalette& palette, QRect rect,
                             const core::EventModel& event, bool filled,
                             const QString& time) const {
    const QColor colour = GridColor::of(event.calendar.colorValue).resolved(palette);
    painter.save();
    painter.setClipRect(rect);
    int left = rect.left() + 4;
    const int right = rect.right() - 4;
    if (filled) {
        QColor tint = colour;
        tint.setAlphaF(0.3F);
        QPainterPath background;
        background.addRoundedRect(QRectF(rect), 3, 3);
        painter.fillPath(background, tint);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(left, rect.center().y() - 2.5, 6, 6));
        painter.setBrush(Qt::NoBrush);
        left += 6 + 4;
        QColor secondary = palette.color(QPalette::WindowText);
        secondary.setAlphaF(0.55F);
        painter.setPen(secondary);
        painter.setFont(time_);
        const int width = QFontMetrics(time_).horizontalAdvance(time);
        painter.drawText(QRect(left, rect.top(), width, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, time);
        left += width + 4;
    }
    const QFont& font = filled ? filledTitle_ : title_;
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    const int width = std::max(0, right - left + 1);
    painter.drawText(QRect(left, rect.top(), width, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(event.title, Qt::ElideRight, width));
    painter.restore();
}

} // namespace orvo::app
