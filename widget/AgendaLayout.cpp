/*
 * Turns a calendar snapshot, a moment and a widget size into a drawing made of shapes, texts, rows
 * and links. AgendaLayout::make bundles the canvas, the moment and the calendar into a Context,
 * lets the view for the size draw through it, and takes the finished drawing from the canvas.
 * Helpers such as eventRow and eventList return the height they used, and the views add it to y to
 * place what follows. The views deal with the partial note before their lists, because its height
 * decides where the content must end.
 */
#include "widget/AgendaLayout.h"

#include "widget/WidgetCanvas.h"
#include "widget/WidgetText.h"

namespace orvo::widget {
namespace {

using core::AgendaSnapshot;
using platform::Calendar;
using platform::Date;
using Event = AgendaSnapshot::Event;
using Kind = DrawnShape::Kind;

// The language is looked up on each call, so nothing here keeps a text from an earlier language.
QString tr(const char* pt, const char* en) {
    return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Holds references to the canvas and the calendar, so it must not outlive the call to make that
// creates it.
struct Context {
    WidgetCanvas& canvas;
    Date now;
    const Calendar& calendar;
};

// Today's date and the brand dot; returns the height.
qreal dayHeader(Context& c, qreal y, bool compact) {
    const QRectF area = c.canvas.content();
    const qreal size = compact ? 11 : 13;
    const QString text =
        compact ? TimeText::format(c.now, QStringLiteral("EEE d"), c.calendar).toUpper()
                : tr("Hoje", "Today") + QStringLiteral(" · ") +
                      TimeText::format(c.now, QStringLiteral("EEEE d MMMM"), c.calendar);
    // The 12 taken off the width keeps a long date clear of the brand dot, which sits at the right
    // edge at half the height of this line.
    const qreal height = c.canvas.text(QPointF(area.left(), y), area.width() - 12, text, size,
                                       QFont::DemiBold, WidgetTheme::accent());
    c.canvas.brandDot(area.right(), y + height / 2);
    return height;
}

// The bar is at least 22 high even beside shorter text, and its radius of 1.5 is half its width,
// which rounds the ends fully.
void colorBar(Context& c, QPointF at, qreal height, const QString& hex) {
    c.canvas.shape(Kind::roundedRect, QRectF(at, QSizeF(3, std::max<qreal>(height, 22))),
                   WidgetTheme::color(hex), 1.5);
}

qreal nothingLeft(Context& c, QPointF at, qreal width) {
    return c.canvas.checkmarkLine(at, width, tr("Nada mais hoje", "Nothing else today"), 12);
}

// Title line, a gap of 1 and time line, but no less than the 22 of the colour bar: lines of 15 and
// 12 give 28. eventRow draws with this height and eventList counts rows with it, so both must go
// on using the same value.
qreal rowHeight() {
    return std::max<qreal>(22, WidgetCanvas::lineHeight(12, QFont::Medium) + 1 +
                                   WidgetCanvas::lineHeight(10, QFont::Normal));
}

qreal eventRow(Context& c, QPointF at, qreal width, const Event& event) {
    const qreal titleHeight = WidgetCanvas::lineHeight(12, QFont::Medium);
    const qreal timeHeight = WidgetCanvas::lineHeight(10, QFont::Normal);
    const qreal height = rowHeight();
    colorBar(c, at, height, event.colorHex);
    const std::optional<QUrl> meeting = AgendaSnapshot::allowedMeetingURL(event.meetingURL);
    // Room for the 22 wide capsule and a gap of 4, taken only when there is a link to show. In a
    // row 300 wide, the text then gets 300 - 9 - 26 = 265, where 9 is the bar and its gap.
    const qreal trailing = meeting ? 22 + 4 : 0;
    const qreal textLeft = at.x() + 3 + 6;
    const qreal textWidth = width - (textLeft - at.x()) - trailing;
    // Centres the two lines. This moves them only when rowHeight was raised to its minimum: lines
    // of 12 and 7 fill 20 of 22 and start 1 lower.
    const qreal textTop = at.y() + (height - titleHeight - 1 - timeHeight) / 2;
    c.canvas.text(QPointF(textLeft, textTop), textWidth, event.title, 12, QFont::Medium,
                  c.canvas.colors().primary);
    // The start counts and the end does not: an event from 10:00 to 10:30 is green at 10:00 and no
    // longer at 10:30. All-day events stay in the secondary colour.
    const bool inProgress = !event.isAllDay && event.start <= c.now && event.end > c.now;
    const QString time = TimeText::range(event, c.calendar);
    c.canvas.text(QPointF(textLeft, textTop + titleHeight + 1), textWidth, time, 10, QFont::Normal,
                  inProgress ? WidgetTheme::green() : c.canvas.colors().secondary);
    // The row stops before the capsule, so its area and the link's do not overlap.
    c.canvas.row(QRectF(at, QSizeF(width - trailing, height)), event.title, time);
    if (meeting) {
        const QRectF capsule(at.x() + width - 22, at.y() + (height - 18) / 2, 22, 18);
        c.canvas.shape(Kind::roundedRect, capsule, WidgetTheme::accent(), 9);
        c.canvas.symbol(QRectF(capsule.center() - QPointF(5.5, 5.5), QSizeF(11, 11)),
                        QStringLiteral("video.fill"), c.canvas.colors().white);
        c.canvas.link(capsule, *meeting, tr("Entrar na reunião", "Join meeting"));
    }
    return height;
}

// Rows up to `limit` (fewer when they would pass `bottom`), then "+N more"; returns the
// height used.
qreal eventList(Context& c, QPointF at, qreal width, const std::vector<Event>& events,
                std::size_t limit, const std::optional<QString>& emptyText, qreal bottom) {
    // With a text given, an empty list shows that text; without one it shows the checkmark line,
    // whose words are about today only.
    if (events.empty()) {
        if (emptyText)
            return c.canvas.text(at, width, *emptyText, 12, QFont::Normal,
                                 c.canvas.colors().secondary);
        return nothingLeft(c, at, width);
    }
    qreal y = at.y();
    const std::size_t shown = WidgetCanvas::rowsThatFit(
        std::vector<qreal>(events.size(), rowHeight()), limit, bottom - at.y());
    for (std::size_t index = 0; index < shown; ++index) {
        if (index > 0)
            y += 6;
        y += eventRow(c, QPointF(at.x(), y), width, events[index]);
    }
    if (events.size() > shown) {
        // Counts the events left out for either reason, the limit or the lack of room: 7 events
        // with 4 shown give "+3". The check above keeps the unsigned subtraction from wrapping.
        const QString more =
            u'+' + QString::number(events.size() - shown) + tr(" eventos", " more");
        y += 6;
        y += c.canvas.text(QPointF(at.x(), y), width, more, 10, QFont::Normal,
                           c.canvas.colors().secondary);
    }
    return y - at.y();
}

qreal partialNote(Context& c, bool partial) {
    return partial ? c.canvas.footnote(AgendaLayout::partialText()) : 0;
}

// Where the lists must end: above the partial note when there is one, else a little into
// the bottom margin.
qreal listBottom(Context& c, bool partial) {
    // Measuring the note also draws it, so a view must call this once and keep the result.
    const qreal room = partialNote(c, partial);
    return room > 0 ? c.canvas.content().bottom() - room : c.canvas.listFloor();
}

void joinButton(Context& c, const QRectF& rect, const QUrl& url) {
    c.canvas.shape(Kind::roundedRect, rect, WidgetTheme::accent(), rect.height() / 2);
    const QString label = tr("Entrar", "Join");
    const qreal labelWidth = WidgetCanvas::textWidth(label, 12, QFont::DemiBold);
    // Centres icon, gap and label as one block. In a button 130 wide with a label of 28, the block
    // is 44 wide, the icon starts at 43 and the label at 59.
    const qreal left = rect.center().x() - (12 + 4 + labelWidth) / 2;
    c.canvas.symbol(QRectF(left, rect.center().y() - 6, 12, 12), QStringLiteral("video.fill"),
                    c.canvas.colors().white);
    c.canvas.text(QPointF(left + 16, rect.top() + 5), labelWidth, label, 12, QFont::DemiBold,
                  c.canvas.colors().white);
    c.canvas.link(rect, url, label);
}

void smallView(Context& c, const AgendaSnapshot& snapshot, bool partial) {
    const QRectF area = c.canvas.content();
    // Draws the note, if there is one, and ends the content above it.
    const qreal bottom = area.bottom() - partialNote(c, partial);
    qreal y = area.top();
    y += dayHeader(c, y, true) + 6;
    const std::optional<Event> next = snapshot.nextEvent(c.now);
    // An event that began earlier is shown even if that was yesterday, such as one running past
    // midnight. One that starts on a later day is not, and the widget says that nothing is left
    // today.
    const bool show =
        next && (c.calendar.isDateInSameDay(next->start, c.now) || next->start < c.now);
    if (!show) {
        const qreal height = WidgetCanvas::lineHeight(12, QFont::Medium);
        nothingLeft(c, QPointF(area.left(), y + (bottom - y - height) / 2), area.width());
        return;
    }
    const bool started = next->start <= c.now;
    y += c.canvas.text(QPointF(area.left(), y), area.width(),
                       started ? tr("AGORA", "NOW") : tr("PRÓXIMO", "NEXT"), 9, QFont::Bold,
                       started ? WidgetTheme::green() : WidgetTheme::accent());
    y += 6;
    // 9 is the 3 of the colour bar plus a gap of 6, as in eventRow.
    const qreal textLeft = area.left() + 9;
    const qreal titleHeight =
        c.canvas.wrapped(QPointF(textLeft, y), area.right() - textLeft, next->title, 13,
                         QFont::DemiBold, c.canvas.colors().primary, 2);
    const QString time = TimeText::range(*next, c.calendar);
    const qreal timeHeight =
        c.canvas.text(QPointF(textLeft, y + titleHeight + 2), area.right() - textLeft, time, 11,
                      QFont::Normal, c.canvas.colors().secondary);
    // Comes after the texts because the title may take one line or two, and the bar has to span
    // what was really used.
    colorBar(c, QPointF(area.left(), y), titleHeight + 2 + timeHeight, next->colorHex);
    c.canvas.row(QRectF(area.left(), y, area.width(), titleHeight + 2 + timeHeight), next->title,
                 time);
    if (const std::optional<QUrl> meeting = AgendaSnapshot::allowedMeetingURL(next->meetingURL)) {
        // joinButton sets its label 5 below the top, so the extra 10 leaves 5 on either side. The
        // button hangs from the bottom, whatever the height of the text above.
        const qreal height = WidgetCanvas::lineHeight(12, QFont::DemiBold) + 10;
        joinButton(c, QRectF(area.left(), bottom - height, area.width(), height), *meeting);
    }
}

void mediumView(Context& c, const AgendaSnapshot& snapshot, bool partial) {
    const QRectF area = c.canvas.content();
    const qreal bottom = listBottom(c, partial);
    // Without a note the list may run into the bottom margin, but the dot stays inside the content
    // area; with one, it stays above the note.
    const qreal dotBottom = std::min(bottom, area.bottom());
    qreal y = area.top();
    // Long weekdays ("SEGUNDA-FEIRA") break after their hyphen rather than lose their end.
    const QString weekday = TimeText::format(c.now, QStringLiteral("EEEE"), c.calendar).toUpper();
    const qsizetype hyphen = weekday.indexOf(u'-');
    QStringList lines{weekday};
    // The hyphen remains on the first line. A weekday without one, or one that fits into 64, stays
    // whole.
    if (hyphen > 0 && WidgetCanvas::textWidth(weekday, 11, QFont::DemiBold) > 64)
        lines = QStringList{weekday.left(hyphen + 1), weekday.mid(hyphen + 1)};
    // And still too wide ("SEGUNDA-" in some fonts): a smaller size rather than a cut word.
    qreal size = 11;
    // Reads size by reference, so each turn of the loop below measures again with the smaller
    // font.
    const auto widest = [&] {
        qreal width = 0;
        for (const QString& line : lines)
            width = std::max(width, WidgetCanvas::textWidth(line, size, QFont::DemiBold));
        return width;
    };
    // Tries 11, 10, 9 and 8 and stops at 8 even if the line is still too wide.
    while (size > 8 && widest() > 64)
        size -= 1;
    for (const QString& line : lines)
        y += c.canvas.text(QPointF(area.left(), y), 64, line, size, QFont::DemiBold,
                           WidgetTheme::accent());
    y += 2;
    c.canvas.text(QPointF(area.left(), y), 64,
                  TimeText::format(c.now, QStringLiteral("d"), c.calendar), 34, QFont::DemiBold,
                  c.canvas.colors().primary);
    c.canvas.shape(Kind::circle, QRectF(area.left(), dotBottom - 6, 6, 6), WidgetTheme::green());
    // The date column is 64 wide and followed by a gap of 14, so the list starts 78 to the right.
    const qreal listLeft = area.left() + 64 + 14;
    eventList(c, QPointF(listLeft, area.top()), area.right() - listLeft,
              snapshot.remainingToday(c.now, c.calendar), 4, std::nullopt, bottom);
}

void largeView(Context& c, const AgendaSnapshot& snapshot, bool partial) {
    const QRectF area = c.canvas.content();
    const qreal bottom = listBottom(c, partial);
    // Adds a calendar day to the start of today instead of 24 hours to now, so a day of 23 or 25
    // hours still leads to the next date.
    const Date tomorrow =
        c.calendar.dateByAdding(platform::CalendarComponent::day, 1, c.calendar.startOfDay(c.now))
            .value_or(c.now);
    qreal y = area.top();
    y += dayHeader(c, y, false) + 8;
    y += eventList(c, QPointF(area.left(), y), area.width(),
                   snapshot.remainingToday(c.now, c.calendar), 5, std::nullopt, bottom) +
         8;
    c.canvas.shape(Kind::line, QRectF(area.left(), y, area.width(), 0), c.canvas.colors().divider);
    y += 1 + 8;
    const QString heading = tr("Amanhã", "Tomorrow") + QStringLiteral(" · ") +
                            TimeText::format(tomorrow, QStringLiteral("EEE d MMM"), c.calendar);
    y += c.canvas.text(QPointF(area.left(), y), area.width(), heading, 12, QFont::DemiBold,
                       c.canvas.colors().secondary) +
         8;
    // Gets what today's list has left over: y already lies below it while bottom is the same, so a
    // full today can leave room for fewer than four rows here.
    eventList(c, QPointF(area.left(), y), area.width(), snapshot.eventsOn(tomorrow, c.calendar), 4,
              tr("Nada marcado", "Nothing scheduled"), bottom);
}

void emptyView(Context& c) {
    const QRectF area = c.canvas.content();
    c.canvas.symbol(QRectF(area.left(), area.top(), 16, 16), QStringLiteral("calendar"),
                    WidgetTheme::accent());
    c.canvas.brandDot(area.right(), area.top() + 8);
    const QString message = tr("Abra o Orvo Calendar para mostrar sua agenda aqui.",
                               "Open Orvo Calendar to show your calendar here.");
    const qreal lineHeight = WidgetCanvas::lineHeight(12, QFont::Medium);
    // A narrow widget may break the message into four lines, a wider one into two. The height is
    // taken from the lines really needed: three lines of 15 start 45 above the bottom.
    const int lines = area.width() < 200 ? 4 : 2;
    // Pushed to the bottom of the widget.
    const qreal needed =
        lineHeight *
        static_cast<qreal>(
            WidgetCanvas::wrapLines(message, 12, QFont::Medium, area.width(), lines).size());
    // Font, width and line limit must match those given to wrapLines above, or the message would
    // not end at the bottom edge.
    c.canvas.wrapped(QPointF(area.left(), area.bottom() - needed), area.width(), message, 12,
                     QFont::Medium, c.canvas.colors().secondary, lines);
}

} // namespace

WidgetDrawing AgendaLayout::make(WidgetFamily family, const AgendaEntry& entry,
                                 const Calendar& calendar, const WidgetColors& colors) {
    WidgetCanvas canvas(family, colors);
    Context context{canvas, entry.date, calendar};
    // A missing snapshot is different from one without events: the first asks the user to open the
    // application, the second goes on to the normal views.
    if (!entry.snapshot) {
        emptyView(context);
        return canvas.take();
    }
    // The extra large size shares the large view, and since there is no default, a new size needs
    // its own case to draw anything.
    switch (family) {
    case WidgetFamily::small:
        smallView(context, *entry.snapshot, entry.partial);
        break;
    case WidgetFamily::large:
    case WidgetFamily::extraLarge:
        largeView(context, *entry.snapshot, entry.partial);
        break;
    case WidgetFamily::medium:
        mediumView(context, *entry.snapshot, entry.partial);
        break;
    }
    return canvas.take();
}

QString AgendaLayout::partialText() {
    return tr("Eventos do Microsoft 365 aparecem com o Orvo Calendar aberto",
              "Microsoft 365 events appear when Orvo Calendar runs");
}

} // namespace orvo::widget
