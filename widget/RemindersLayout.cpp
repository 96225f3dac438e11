/*
 * Draws the reminders of one entry onto a canvas, from top to bottom, and returns the finished
 * drawing. The entry point picks a view by widget family; the medium and large views share one
 * header and one list routine, while the small view places its own few lines. Helpers that draw
 * return the height they used, and the caller adds it to its running y together with the gap, so a
 * changed height moves everything below it. The canvas, the entry's date and the calendar travel
 * together in one context.
 */
#include "widget/RemindersLayout.h"

#include "widget/WidgetCanvas.h"
#include "widget/WidgetText.h"

namespace orvo::widget {
namespace {

using core::AgendaSnapshot;
using platform::Calendar;
using platform::Date;
using Reminder = AgendaSnapshot::Reminder;
using Kind = DrawnShape::Kind;

QString tr(const char* pt, const char* en) {
    return WidgetLanguage::text(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Holds the canvas and calendar by reference, so it must not outlive the call that builds it.
struct Context {
    WidgetCanvas& canvas;
    Date now;
    const Calendar& calendar;

    bool overdue(const Reminder& reminder) const {
        return AgendaSnapshot::isOverdue(reminder, now, calendar);
    }
};

qreal allDone(Context& c, QPointF at, qreal width) {
    return c.canvas.checkmarkLine(at, width, tr("Nada pendente hoje", "Nothing due today"), 12);
}

// Returns the title's height alone; the count and the dot sit beside the title and add nothing to
// it. The 12 taken off the right edge keeps both texts clear of the dot.
qreal header(Context& c, qreal y, int count) {
    const QRectF area = c.canvas.content();
    const QString title = tr("Lembretes", "Reminders");
    const qreal height = c.canvas.text(QPointF(area.left(), y), area.width() - 12, title, 13,
                                       QFont::DemiBold, WidgetTheme::accent());
    if (count > 0) {
        // The count starts 6 after the measured title, so the size and weight given here must
        // match those the title is drawn with, or the two would overlap or drift apart.
        const qreal left = area.left() + WidgetCanvas::textWidth(title, 13, QFont::DemiBold) + 6;
        c.canvas.text(QPointF(left, y), area.right() - 12 - left, QString::number(count), 11,
                      QFont::DemiBold, c.canvas.colors().secondary);
    }
    c.canvas.brandDot(area.right(), y + height / 2);
    return height;
}

// The ring takes 12 and its gap 7; a flag takes another 10 and a gap of 4. A row 300 wide leaves
// 281 for text, or 267 when flagged. The title uses this width too.
qreal dueTextWidth(qreal width, const Reminder& reminder) {
    return width - 12 - 7 - (reminder.isFlagged ? 4 + 10 : 0);
}

// The due text wraps onto a second line when it must.
QStringList dueLinesOf(Context& c, qreal width, const Reminder& reminder) {
    return WidgetCanvas::wrapLines(ReminderText::due(reminder, c.now, c.calendar), 10,
                                   QFont::Normal, dueTextWidth(width, reminder), 2);
}

// Must add up exactly what reminderRow stacks: one title line, a gap of 1, then the due lines. The
// list uses it to decide how many rows fit before any is drawn.
qreal heightOf(const QStringList& dueLines) {
    return WidgetCanvas::lineHeight(12, QFont::Medium) + 1 +
           WidgetCanvas::lineHeight(10, QFont::Normal) * static_cast<qreal>(dueLines.size());
}

qreal reminderRow(Context& c, QPointF at, qreal width, const Reminder& reminder) {
    const qreal titleHeight = WidgetCanvas::lineHeight(12, QFont::Medium);
    const qreal textLeft = at.x() + 12 + 7;
    const qreal textWidth = dueTextWidth(width, reminder);
    const QStringList dueLines = dueLinesOf(c, width, reminder);
    const qreal rowHeight = heightOf(dueLines);
    // The ring is centred on the whole row, not on the title: in a row 30 high it starts 9 below
    // the top.
    c.canvas.shape(Kind::ring, QRectF(at.x(), at.y() + (rowHeight - 12) / 2, 12, 12),
                   WidgetTheme::color(reminder.colorHex), 6, 1.5);
    c.canvas.text(QPointF(textLeft, at.y()), textWidth, reminder.title, 12, QFont::Medium,
                  c.canvas.colors().primary);
    qreal y = at.y() + titleHeight + 1;
    const QColor dueColor =
        c.overdue(reminder) ? c.canvas.colors().red : c.canvas.colors().secondary;
    for (const QString& line : dueLines)
        y += c.canvas.text(QPointF(textLeft, y), textWidth, line, 10, QFont::Normal, dueColor);
    // The description takes the due text before wrapping, so a text cut to two lines on the canvas
    // is still passed whole.
    QStringList description{ReminderText::due(reminder, c.now, c.calendar)};
    if (reminder.isFlagged) {
        c.canvas.symbol(QRectF(at.x() + width - 10, at.y() + (rowHeight - 10) / 2, 10, 10),
                        QStringLiteral("flag.fill"), c.canvas.colors().orange);
        description << tr("Sinalizado", "Flagged");
    }
    c.canvas.row(QRectF(at, QSizeF(width, rowHeight)), reminder.title,
                 description.join(QStringLiteral(", ")));
    return rowHeight;
}

// Returns the height used, without a trailing gap. An empty list draws the given text when there
// is one and the all-done line otherwise, which is how the large view words its two lists
// differently.
qreal reminderList(Context& c, QPointF at, qreal width, const std::vector<Reminder>& reminders,
                   std::size_t limit, const std::optional<QString>& emptyText) {
    const qreal bottom = c.canvas.listFloor();
    if (reminders.empty()) {
        if (emptyText)
            return c.canvas.text(at, width, *emptyText, 12, QFont::Normal,
                                 c.canvas.colors().secondary);
        return allDone(c, at, width);
    }
    qreal y = at.y();
    std::vector<qreal> heights;
    heights.reserve(reminders.size());
    // Rows are measured one by one because a due text may take one line or two, so heights differ.
    // Nothing is drawn until the number of rows is settled.
    for (const Reminder& reminder : reminders)
        heights.push_back(heightOf(dueLinesOf(c, width, reminder)));
    const std::size_t shown = WidgetCanvas::rowsThatFit(heights, limit, bottom - at.y());
    for (std::size_t index = 0; index < shown; ++index) {
        // The gap goes before each row except the first, so the returned height ends at the last
        // thing drawn.
        if (index > 0)
            y += 6;
        y += reminderRow(c, QPointF(at.x(), y), width, reminders[index]);
    }
    // Counts what was left out, whether by the limit or by lack of room: 9 reminders with 4 shown
    // give "+5 more".
    if (reminders.size() > shown) {
        const QString more =
            u'+' + QString::number(reminders.size() - shown) + tr(" lembretes", " more");
        y += 6;
        y += c.canvas.text(QPointF(at.x(), y), width, more, 10, QFont::Normal,
                           c.canvas.colors().secondary);
    }
    return y - at.y();
}

void smallView(Context& c, const std::vector<Reminder>& today) {
    const QRectF area = c.canvas.content();
    const qreal bottom = area.bottom();
    qreal y = area.top();
    c.canvas.symbol(QRectF(area.left(), y, 14, 14), QStringLiteral("checklist"),
                    WidgetTheme::accent());
    c.canvas.brandDot(area.right(), y + 7);
    y += 14 + 6;
    if (today.empty()) {
        const qreal height = WidgetCanvas::lineHeight(12, QFont::Medium);
        allDone(c, QPointF(area.left(), y + (bottom - y - height) / 2), area.width());
        return;
    }
    // The big number counts all of today's reminders, though at most two titles follow it.
    y += c.canvas.text(QPointF(area.left(), y), area.width(), QString::number(today.size()), 30,
                       QFont::DemiBold, c.canvas.colors().primary);
    y += c.canvas.text(QPointF(area.left(), y), area.width(), tr("para hoje", "due today"), 11,
                       QFont::Normal, c.canvas.colors().secondary) +
         6;
    for (std::size_t index = 0; index < std::min<std::size_t>(2, today.size()); ++index) {
        const Reminder& reminder = today[index];
        const qreal height =
            c.canvas.text(QPointF(area.left(), y), area.width(), reminder.title, 11, QFont::Medium,
                          c.overdue(reminder) ? c.canvas.colors().red : c.canvas.colors().primary);
        // The due text is not drawn in this view; it goes only into the row's description, and an
        // overdue reminder shows by its red title.
        c.canvas.row(QRectF(area.left(), y, area.width(), height), reminder.title,
                     ReminderText::due(reminder, c.now, c.calendar));
        y += height + 6;
    }
}

void mediumView(Context& c, const std::vector<Reminder>& today) {
    const QRectF area = c.canvas.content();
    qreal y = area.top();
    y += header(c, y, static_cast<int>(today.size())) + 8;
    reminderList(c, QPointF(area.left(), y), area.width(), today, 4, std::nullopt);
}

void largeView(Context& c, const std::vector<Reminder>& today,
               const std::vector<Reminder>& upcoming) {
    const QRectF area = c.canvas.content();
    qreal y = area.top();
    y += header(c, y, static_cast<int>(today.size())) + 8;
    // The first list's height decides where the divider and the second list begin, so a long list
    // for today leaves less room for the next days.
    y += reminderList(c, QPointF(area.left(), y), area.width(), today, 6, std::nullopt) + 8;
    // The rectangle has no height of its own, so the step below adds 1 for the line before the gap
    // of 8.
    c.canvas.shape(Kind::line, QRectF(area.left(), y, area.width(), 0), c.canvas.colors().divider);
    y += 1 + 8;
    y += c.canvas.text(QPointF(area.left(), y), area.width(), tr("Próximos dias", "Next days"), 12,
                       QFont::DemiBold, c.canvas.colors().secondary) +
         8;
    reminderList(c, QPointF(area.left(), y), area.width(), upcoming, 4,
                 tr("Nada marcado", "Nothing scheduled"));
}

void emptyView(Context& c) {
    const QRectF area = c.canvas.content();
    c.canvas.symbol(QRectF(area.left(), area.top(), 16, 16), QStringLiteral("checklist"),
                    WidgetTheme::accent());
    c.canvas.brandDot(area.right(), area.top() + 8);
    c.canvas.wrapped(QPointF(area.left(), area.top() + 16 + 6), area.width(),
                     tr("Abra o Orvo Calendar e libere os Lembretes para mostrá-los aqui.",
                        "Open Orvo Calendar and allow Reminders to show them here."),
                     12, QFont::Medium, c.canvas.colors().secondary, 5);
}

} // namespace

WidgetDrawing RemindersLayout::make(WidgetFamily family, const RemindersEntry& entry,
                                    const Calendar& calendar, const WidgetColors& colors) {
    WidgetCanvas canvas(family, colors);
    Context context{canvas, entry.date, calendar};
    // Reminders that are absent differ from a list that is present but empty: the first brings the
    // invitation, the second goes on to the views and their all-done line.
    if (!entry.snapshot || !entry.snapshot->reminders) {
        emptyView(context);
        return canvas.take();
    }
    const std::vector<Reminder> today = entry.snapshot->remindersDueToday(entry.date, calendar);
    switch (family) {
    case WidgetFamily::small:
        smallView(context, today);
        break;
    case WidgetFamily::large:
    case WidgetFamily::extraLarge:
        largeView(context, today, entry.snapshot->upcomingReminders(entry.date, calendar));
        break;
    case WidgetFamily::medium:
        mediumView(context, today);
        break;
    }
    return canvas.take();
}

} // namespace orvo::widget
