/*
 * Paints chips while keeping the costly parts between calls: the fonts, the elided and shaped
 * texts, and the rounded backgrounds. paint fetches a chip's texts first, then works from left to
 * right, with the title last. The caches change inside const methods without a lock, so one object
 * must not be used by two threads at once.
 */
#include "Tivani/Agenda/EventChipPainter.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/MonthGrid/GridColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace orvo::app {

using AgendaPainting::pixelFont;

EventChipPainter::EventChipPainter(const QFont& base)
    : time_(pixelFont(base, 10, QFont::Normal)), title_(pixelFont(base, 11, QFont::Normal)),
      filledTitle_(pixelFont(base, 11, QFont::Medium)) {}

// The reference points into the hash and holds only until the next call, which may insert or
// clear. paint is done with it before asking again.
const EventChipPainter::Texts& EventChipPainter::textsOf(const core::EventModel& event, bool filled,
                                                         const QString& time, int width) const {
    // All that decides the layout is in the key, with a separator so that title and time cannot
    // run together. The last letter tells filled chips from dotted ones, whose titles differ in
    // font and room.
    const QString key =
        event.title + u'\x1f' + time + u'\x1f' + QString::number(width) + (filled ? u'f' : u'd');
    if (const auto found = texts_.constFind(key); found != texts_.constEnd())
        return *found;
    // A month of thousands of chips keeps a few screens' worth.
    if (texts_.size() > 4096)
        texts_.clear();
    Texts texts;
    int titleWidth = width;
    if (!filled) {
        texts.timeWidth = QFontMetrics(time_).horizontalAdvance(time);
        texts.time = QStaticText(time);
        texts.time.setTextFormat(Qt::PlainText);
        texts.time.prepare(QTransform(), time_);
        // Dot, gap, time and gap, the same steps by which paint moves `left`. At width 92 with a
        // time 28 wide, the title gets 92 - 42 = 50.
        titleWidth -= 6 + 4 + texts.timeWidth + 4;
    }
    const QFont& font = filled ? filledTitle_ : title_;
    texts.title = QStaticText(
        QFontMetrics(font).elidedText(event.title, Qt::ElideRight, std::max(0, titleWidth)));
    // QStaticText guesses the format by default, and a title with tags in it would be drawn as
    // rich text.
    texts.title.setTextFormat(Qt::PlainText);
    texts.title.prepare(QTransform(), font);
    return *texts_.insert(key, std::move(texts));
}

void EventChipPainter::paint(QPainter& painter, const QPalette& palette, QRect rect,
                             const core::EventModel& event, bool filled,
                             const QString& time) const {
    const QColor colour = GridColor::of(event.calendar.colorValue).resolved(palette);
    const int inner = std::max(0, rect.width() - 8);
    const Texts& texts = textsOf(event, filled, time, inner);
    const auto top = [&rect](const QStaticText& text) {
        return rect.top() + (rect.height() - text.size().height()) / 2.0;
    };
    painter.save();
    // The title is elided to fit, but the dot and time are not: in a very narrow chip they would
    // spill into the neighbouring cell.
    painter.setClipRect(rect);
    double left = rect.left() + 4;
    if (filled) {
        QColor tint = colour;
        tint.setAlphaF(0.3F);
        painter.drawPixmap(rect.topLeft(),
                           backgrounds_.of(QRectF(QPointF(0, 0), QSizeF(rect.size())), 3, tint,
                                           painter.device()->devicePixelRatioF()));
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
        painter.drawStaticText(QPointF(left, top(texts.time)), texts.time);
        left += texts.timeWidth + 4;
    }
    painter.setFont(filled ? filledTitle_ : title_);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawStaticText(QPointF(left, top(texts.title)), texts.title);
    painter.restore();
}

} // namespace orvo::app
