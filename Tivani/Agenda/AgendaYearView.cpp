/*
 * Paints a year as twelve small month grids, with each day tinted by how many events it has and
 * dotted with its busiest calendars. Model signals lead to refresh, which rebuilds the months when
 * the year or calendar changes, then summarises the loaded events per day and updates the scroll
 * range. Painting, hit testing and the painted items share one set of rectangle methods, so what
 * is drawn and what reacts stay aligned. Those rectangles are in content coordinates; the scroll
 * offset is applied only at the edges, through toContent, itemOrigin and the painter's
 * translation. Clicks hand a date and a mode back to the model.
 */
#include "Tivani/Agenda/AgendaYearView.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "platform/foundation/DateFormatter.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace orvo::app {

using AgendaPainting::pixelFont;
using AgendaPainting::withAlpha;

namespace {

using platform::Date;

constexpr int monthPadding = 8;
// Indexed by a day's intensity level, which therefore has to stay within 0 to 3. Entry 0 is not
// painted, as paintDay tints only levels above it.
constexpr float fill[] = {0, 0.14F, 0.28F, 0.45F};

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Decides what the year view counts at all: an event refused here is missing from the tint, the
// dots and the tooltip alike.
bool counted(const core::EventModel& event) {
    return !event.type.isReminder() && event.status() != core::EventStatus::declined;
}

// The calendars of the day's events, busiest first; ties keep the order of first appearance.
std::vector<core::CalendarModel> busiestCalendars(const std::vector<core::EventModel>& events,
                                                  const std::vector<std::size_t>& indexes) {
    // One pointer per event, not per calendar: a calendar with four events that day appears four
    // times, which is what lets it be ranked by how busy it is.
    std::vector<const core::CalendarModel*> perEvent;
    perEvent.reserve(indexes.size());
    for (std::size_t index : indexes)
        perEvent.push_back(&events[index].calendar);
    auto calendars = core::YearDaySummary::busiest(perEvent);
    // Three dots of 4 pixels with gaps of 2 take 16 pixels, which fits under the 20-pixel number.
    if (calendars.size() > 3)
        calendars.resize(3);
    return calendars;
}

} // namespace

AgendaYearView::Month AgendaYearView::monthOf(Date start, QString name,
                                              const platform::Calendar& calendar) {
    Month month{start, std::move(name), core::YearLayout::monthGrid(start, calendar), {}};
    // The weekend flags mirror the grid cell by cell, so paintMonth can read both with the same
    // row and column. An empty cell gets false, which keeps the positions in step.
    for (const auto& week : month.grid) {
        std::vector<bool> weekend;
        for (const auto& day : week)
            weekend.push_back(day && calendar.isDateInWeekend(*day));
        month.weekend.push_back(std::move(weekend));
    }
    return month;
}

AgendaYearView::AgendaYearView(AgendaViewModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), kit::PaintedItemSource(viewport()), model_(model) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    // One slot serves all the signals, because refresh works out for itself what has changed.
    for (auto signal : {&AgendaViewModel::eventsChanged, &AgendaViewModel::anchorChanged,
                        &AgendaViewModel::modeChanged, &AgendaViewModel::searchTextChanged,
                        &AgendaViewModel::calendarChanged, &AgendaViewModel::nowChanged})
        connect(&model_, signal, this, &AgendaYearView::refresh);
    refresh();
}

void AgendaYearView::refresh() {
    // In another mode the view is left as it was; modeChanged brings it here again when the year
    // returns.
    if (model_.mode() != AgendaMode::year)
        return;
    const auto& calendar = model_.calendar();
    const auto starts = core::YearLayout::months(model_.anchor(), calendar);
    // The grids, names and weekend days follow the calendar's first weekday and locale too.
    const bool newMonths = months_.empty() || months_.front().start != starts.front() ||
                           weekdays_.isEmpty() || !monthsCalendar_ ||
                           !(*monthsCalendar_ == calendar);
    if (newMonths) {
        monthsCalendar_ = calendar;
        const auto names = platform::DateFormatter::fromTemplate(QStringLiteral("MMMM"), calendar);
        months_.clear();
        for (Date start : starts)
            months_.push_back(monthOf(start, capitalised(names.string(start)), calendar));
        weekdays_ = core::YearLayout::weekdaySymbols(calendar);
        // The hovered day may not exist in the new year, so the outline waits for the next mouse
        // move.
        hovered_.reset();
    }
    // The old key is copied before summarise() replaces it; comparing the two afterwards tells
    // whether the days were summarised anew.
    const Source summarised = source_;
    summarise();
    updateScrollRange();
    // The minute's tick changes no item.
    if (newMonths || !(source_ == summarised))
        itemsChanged();
    viewport()->update();
}

void AgendaYearView::summarise() {
    // The key to the summary: the loaded data object, the search text and the first month. While
    // all three are equal the days are kept, so a tick of the clock costs only a repaint. Reading
    // the first month requires months_ to be filled, which refresh sees to beforehand.
    const Source source{model_.data().get(), model_.searchText(), months_.front().start};
    if (source == source_)
        return;
    // Stored before the check for data, so a model with nothing loaded leaves an empty summary and
    // is not examined again until the key changes.
    source_ = source;
    days_.clear();
    const auto& loaded = model_.data();
    if (!loaded)
        return;
    const auto& events = loaded->events();
    // Whether each event matches the search, looked up once per day it touches.
    std::vector<bool> shown(events.size(), false);
    // Indexed like the loaded events. With three events of which 0 and 2 match the search and 2 is
    // declined, the flags become true, false, false.
    for (std::size_t index : model_.matchingIndexes())
        shown[index] = counted(events[index]);
    for (const Month& month : months_) {
        for (const auto& week : month.grid) {
            for (const auto& cell : week) {
                if (cell)
                    summariseDay(*cell, *loaded, shown);
            }
        }
    }
}

void AgendaYearView::summariseDay(Date day, const AgendaData& loaded,
                                  const std::vector<bool>& shown) {
    const auto& events = loaded.events();
    const auto* onDay = loaded.eventsOnDay(day);
    if (!onDay)
        return;
    Day facts;
    for (std::size_t index : *onDay) {
        if (shown[index])
            facts.indexes.push_back(index);
    }
    // A day left with no events gets no entry, so a null result from day() means there is nothing
    // to tint, dot or list.
    if (facts.indexes.empty())
        return;
    facts.count = facts.indexes.size();
    facts.calendars = busiestCalendars(events, facts.indexes);
    days_.emplace(day, std::move(facts));
}

const AgendaYearView::Day* AgendaYearView::day(Date start) const {
    const auto found = days_.find(start);
    // The pointer leads into days_ and is good only until the next summarise() clears it.
    return found == days_.end() ? nullptr : &found->second;
}

QString AgendaYearView::tooltipHtml(Date start) const {
    // Tooltips read rich text; the titles come from outside and must show as typed.
    return Qt::convertFromPlainText(tooltipText(start), Qt::WhiteSpaceNormal);
}

QString AgendaYearView::tooltipText(Date start) const {
    std::optional<core::YearDaySummary> summary;
    if (const Day* facts = day(start); facts && model_.data()) {
        summary.emplace();
        // The tooltip names the first three events and counts the rest.
        for (std::size_t i = 0; i < std::min<std::size_t>(3, facts->indexes.size()); ++i)
            summary->events.push_back(model_.data()->events()[facts->indexes[i]]);
        // Growing the list to the full count carries the number without copying every event. For
        // five events, three real ones are followed by two default-made ones, so only the first
        // three entries may be read for their contents; for two events the size is already right.
        summary->events.resize(facts->count);
    }
    return core::YearLayout::tooltip(start, summary ? &*summary : nullptr, model_.calendar());
}

std::vector<kit::PaintedItem> AgendaYearView::paintedItems() {
    std::vector<kit::PaintedItem> items;
    for (int month = 0; month < static_cast<int>(months_.size()); ++month)
        monthItems(month, items);
    return items;
}

void AgendaYearView::monthItems(int month, std::vector<kit::PaintedItem>& items) const {
    const Month& shown = months_[static_cast<std::size_t>(month)];
    kit::PaintedItem name;
    name.rect = monthNameRect(month);
    name.name = shown.name;
    name.description = core::L10n::text(QStringLiteral("Abrir na visão Mês"),
                                        QStringLiteral("Open in Month view"));
    // The start date is captured by value, because months_ may be rebuilt while the item is still
    // held; a reference to the month would then dangle.
    name.press = [this, start = shown.start] { model_.show(start, AgendaMode::month); };
    items.push_back(std::move(name));
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const auto day =
                shown.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (!day)
                continue;
            // The tooltip's first line names the day (and its count); the rest describes it.
            const QString tip = tooltipText(*day);
            // Without a line break this is -1, for which left() returns the whole text, so a
            // one-line tooltip becomes the name and the description stays empty.
            const qsizetype lineEnd = tip.indexOf(u'\n');
            kit::PaintedItem cell;
            cell.rect = cellRect(month, row, column);
            cell.name = tip.left(lineEnd);
            cell.description = lineEnd < 0 ? QString() : tip.mid(lineEnd + 1);
            cell.press = [this, start = *day] { model_.show(start, AgendaMode::day); };
            items.push_back(std::move(cell));
        }
    }
}

QPoint AgendaYearView::itemOrigin() const {
    // Item rectangles ignore scrolling, so this offset moves them into the viewport: scrolled down
    // by 120, the origin is (0, -120).
    return {0, -verticalScrollBar()->value()};
}

int AgendaYearView::columns() const {
    return core::YearLayout::columns(viewport()->width());
}

int AgendaYearView::monthHeight() const {
    // Relies on a column count that divides 12, as 3 columns give 4 rows. A count such as 5 would
    // yield 2 rows and leave two months outside the computed height.
    const int rows = 12 / columns();
    // The months share the height left after margins and gaps, rounded down, but do not shrink
    // below the minimum; from that point on the view scrolls.
    return std::max(minimumMonthHeight,
                    (viewport()->height() - 2 * margin - spacing * (rows - 1)) / rows);
}

QRect AgendaYearView::monthRect(int month) const {
    const int count = columns();
    const int width =
        std::max(10, (viewport()->width() - 2 * margin - spacing * (count - 1)) / count);
    const int height = monthHeight();
    // Months fill the rows from left to right: with 4 columns, month 7 (counted from 0) lands in
    // column 3 of row 1.
    return {margin + (month % count) * (width + spacing),
            margin + (month / count) * (height + spacing), width, height};
}

QRect AgendaYearView::monthNameRect(int month) const {
    const QRect area =
        monthRect(month).adjusted(monthPadding, monthPadding, -monthPadding, -monthPadding);
    return {area.left(), area.top(), area.width(),
            QFontMetrics(pixelFont(font(), 14, QFont::DemiBold)).height()};
}

QRect AgendaYearView::daysArea(int month) const {
    const QRect area =
        monthRect(month).adjusted(monthPadding, monthPadding, -monthPadding, -monthPadding);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Then come a gap of 4,
    // the weekday line and another gap of 4; paintMonth places its weekday line by the same sums,
    // so the two have to change together.
    const int top = monthNameRect(month).bottom() + 1 + 4 +
                    QFontMetrics(pixelFont(font(), 10, QFont::Medium)).height() + 4;
    // The floor of 6 leaves the six rows a positive height even when the month is too short for
    // its headings.
    return {area.left(), top, area.width(), std::max(6, area.bottom() + 1 - top)};
}

QRect AgendaYearView::cellRect(int month, int row, int column) const {
    return cellIn(daysArea(month), row, column);
}

QRect AgendaYearView::cellIn(QRect area, int row, int column) {
    // Seven columns have six gaps of one pixel between them, and six rows have five.
    const double width = (area.width() - 6) / 7.0;
    const double height = (area.height() - 5) / 6.0;
    const int left = area.left() + static_cast<int>(column * (width + 1));
    const int top = area.top() + static_cast<int>(row * (height + 1));
    // Each edge is truncated from its own exact position, so rounding does not add up across the
    // row. In an area 150 wide a column is 20.57: column 0 covers pixels 0 to 19 and column 1
    // covers 21 to 41, with pixel 20 as the gap.
    const int right = area.left() + static_cast<int>(column * (width + 1) + width);
    const int bottom = area.top() + static_cast<int>(row * (height + 1) + height);
    // A QRect made from two points includes both, so the last pixel is one before the edge. The
    // max() keeps a cell at least one pixel in size when the area is very narrow.
    return {QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1))};
}

QRect AgendaYearView::dayRect(Date start) const {
    for (int month = 0; month < static_cast<int>(months_.size()); ++month) {
        const auto& grid = months_[static_cast<std::size_t>(month)].grid;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                // An empty cell holds no date and so never equals the one sought. A date outside
                // the shown months ends in the null rectangle below.
                if (grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == start)
                    return cellRect(month, row, column);
            }
        }
    }
    return {};
}

std::optional<Date> AgendaYearView::dayAt(QPoint point) const {
    for (int month = 0; month < static_cast<int>(months_.size()); ++month) {
        // Skips a month with one test, so the 42 cells are checked only where the point lies among
        // the days.
        if (!daysArea(month).contains(point))
            continue;
        const auto& grid = months_[static_cast<std::size_t>(month)].grid;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (cellRect(month, row, column).contains(point))
                    return grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            }
        }
    }
    return std::nullopt;
}

std::optional<int> AgendaYearView::monthNameAt(QPoint point) const {
    for (int month = 0; month < static_cast<int>(months_.size()); ++month) {
        if (monthNameRect(month).contains(point))
            return month;
    }
    return std::nullopt;
}

QPoint AgendaYearView::toContent(QPoint viewportPoint) const {
    return viewportPoint + QPoint(0, verticalScrollBar()->value());
}

void AgendaYearView::updateScrollRange() {
    const int rows = 12 / columns();
    const int content = 2 * margin + rows * monthHeight() + (rows - 1) * spacing;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(24);
    // When the months fit, the rounding in monthHeight keeps the content no taller than the
    // viewport and the range collapses to 0.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void AgendaYearView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    // Every item rectangle is derived from the viewport's size, so the items are out of date after
    // a resize even though the days are the same.
    itemsChanged();
}

void AgendaYearView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int scroll = verticalScrollBar()->value();
    painter.translate(0, -scroll);
    // The painter is shifted into content coordinates, so the visible part is expressed there too
    // and months scrolled out of sight are skipped.
    const QRect visible(0, scroll, viewport()->width(), viewport()->height());
    for (int month = 0; month < static_cast<int>(months_.size()); ++month) {
        if (monthRect(month).intersects(visible))
            paintMonth(painter, month);
    }
}

void AgendaYearView::paintMonth(QPainter& painter, int month) {
    const Month& shown = months_[static_cast<std::size_t>(month)];
    const auto& calendar = model_.calendar();
    const bool current =
        calendar.isDate(shown.start, model_.now(), platform::CalendarComponent::month);
    const QRect name = monthNameRect(month);
    painter.setFont(pixelFont(font(), 14, QFont::DemiBold));
    painter.setPen(current ? orvoBlue() : palette().color(QPalette::WindowText));
    const QFontMetrics nameMetrics(painter.font());
    painter.drawText(name.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(shown.name, Qt::ElideRight, name.width() - 4));

    const QFont weekdayFont = pixelFont(font(), 10, QFont::Medium);
    painter.setFont(weekdayFont);
    painter.setPen(withAlpha(palette().color(QPalette::WindowText), 0.55F));
    const QRect days = daysArea(month);
    const int headerTop = name.bottom() + 1 + 4;
    // A plain seventh of the width ignores the cell gaps, but stays within a pixel of the cells:
    // at a width of 150 the last column begins at 128.6 here and at 129.4 for its cells.
    const double share = days.width() / 7.0;
    // Marks over capitals (Ú, Č) rise above the font's ascent at this size: the text is not
    // clipped to its line.
    for (int i = 0; i < weekdays_.size(); ++i)
        painter.drawText(
            QRectF(days.left() + i * share, headerTop, share, QFontMetrics(weekdayFont).height()),
            Qt::AlignCenter | Qt::TextDontClip, weekdays_[i]);
    // The grid lists the month's days in order, so counting them gives each day's number.
    int dayOfMonth = 0;
    const Date today = calendar.startOfDay(model_.now());
    for (std::size_t row = 0; row < 6; ++row) {
        for (std::size_t column = 0; column < 7; ++column) {
            // The number is raised only for cells that hold a day, so blanks before the first do
            // not shift it.
            if (const auto day = shown.grid[row][column])
                paintDay(painter, cellIn(days, static_cast<int>(row), static_cast<int>(column)),
                         *day, ++dayOfMonth, shown.weekend[row][column], today);
        }
    }
}

const QStaticText& AgendaYearView::dayNumberText(int dayOfMonth, bool bold) const {
    auto& texts = bold ? boldNumbers_ : numbers_;
    // Each weight is laid out once, on first use, and then drawn from the prepared texts. The font
    // must match the one paintDay sets, since a static text prepared for another font is laid out
    // again when drawn.
    if (texts.empty()) {
        const QFont number = pixelFont(font(), 11, bold ? QFont::Bold : QFont::Normal);
        for (int day = 1; day <= 31; ++day) {
            QStaticText text(QString::number(day));
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), number);
            texts.push_back(text);
        }
    }
    // Day 1 sits at index 0; the clamp keeps a number outside 1 to 31 within the list.
    return texts[static_cast<std::size_t>(std::clamp(dayOfMonth, 1, 31) - 1)];
}

void AgendaYearView::paintDay(QPainter& painter, QRect cell, Date start, int dayOfMonth,
                              bool weekend, Date todayStart) {
    const Day* facts = day(start);
    // A day without an entry is passed as 0 events and has to come back as level 0, because the
    // tinting below reads facts without a null check.
    const int level = core::YearLayout::intensity(facts ? static_cast<long long>(facts->count) : 0);
    const bool today = start == todayStart;
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    if (level > 0) {
        const QColor tint =
            facts->calendars.empty()
                ? orvoBlue()
                : GridColor::of(facts->calendars.front().colorValue).resolved(palette());
        // The shape starts at (0, 0) and not at the cell's position, so cells of equal size and
        // tint ask for the same stamp.
        painter.drawPixmap(cell.topLeft(), stamps_.of(QRectF(QPointF(0, 0), QSizeF(cell.size())), 6,
                                                      withAlpha(tint, fill[level]), pixelRatio));
    } else if (weekend) {
        painter.drawPixmap(
            cell.topLeft(),
            stamps_.of(QRectF(QPointF(0, 0), QSizeF(cell.size())), 6,
                       withAlpha(GridColor::quaternaryLabel().resolved(palette()), 0.1F),
                       pixelRatio));
    }
    if (hovered_ == start) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(cell), 6, 6);
        painter.setPen(QPen(withAlpha(orvoBlue(), 0.7F), 1));
        painter.drawPath(outline);
    }

    const QFont number = pixelFont(font(), 11, today || level >= 2 ? QFont::Bold : QFont::Normal);
    const int dotsHeight = 4;
    const int stackHeight = 18 + 1 + dotsHeight;
    // The number (18), a gap (1) and the dots (4) are centred as one stack of 23, whether or not
    // there are dots, so numbers line up along a row. For a cell centred on y 50 the top is 39 and
    // the dots start at 58.
    const int top = cell.center().y() - stackHeight / 2;
    // QRect::center() names a pixel; the added 0.5 aims at that pixel's middle.
    const QRectF numberRect(cell.center().x() - 10 + 0.5, top, 20, 18);
    if (today) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(orvoBlue());
        const double side = std::min(numberRect.width(), numberRect.height());
        painter.drawEllipse(QRectF(numberRect.center().x() - side / 2,
                                   numberRect.center().y() - side / 2, side, side));
        // The painter goes on to other cells, and a brush left set would fill the next hover
        // outline.
        painter.setBrush(Qt::NoBrush);
    }
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(today ? QColor(Qt::white) : weekend ? withAlpha(text, 0.55F) : text);
    painter.setFont(number);
    const QStaticText& digits = dayNumberText(dayOfMonth, today || level >= 2);
    painter.drawStaticText(
        numberRect.center() - QPointF(digits.size().width(), digits.size().height()) / 2, digits);
    if (!facts)
        return;
    const auto dots = static_cast<int>(facts->calendars.size());
    // Each dot is 4 wide with 2 between. Three dots take 16, so with the centre at pixel 9 the
    // first starts at 9.5 - 8 = 1.5, the others at 7.5 and 13.5.
    double x = cell.center().x() + 0.5 - (dots * 4 + (dots - 1) * 2) / 2.0;
    for (const auto& owner : facts->calendars) {
        // The pixmap goes to a whole pixel and the remainder moves into the shape: a start of 1.5
        // becomes pixel 1 with the dot drawn 0.5 further in. Steps of 6 leave that remainder equal
        // for all dots of a day.
        const double left = std::floor(x);
        painter.drawPixmap(QPoint(static_cast<int>(left), top + 19),
                           stamps_.of(QRectF(x - left, 0, 4, 4), 2,
                                      GridColor::of(owner.colorValue).resolved(palette()),
                                      pixelRatio));
        x += 6;
    }
}

void AgendaYearView::setHovered(std::optional<Date> day) {
    // Mouse moves within one day end here, so the viewport repaints only when the outline moves.
    if (hovered_ == day)
        return;
    hovered_ = day;
    viewport()->update();
}

void AgendaYearView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(dayAt(toContent(event->position().toPoint())));
}

void AgendaYearView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    setHovered(std::nullopt);
}

void AgendaYearView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = toContent(event->position().toPoint());
    // Only the place of release matters; where the button went down is not looked at.
    if (const auto month = monthNameAt(point)) {
        model_.show(months_[static_cast<std::size_t>(*month)].start, AgendaMode::month);
        return;
    }
    if (const auto day = dayAt(point))
        model_.show(*day, AgendaMode::day);
}

bool AgendaYearView::viewportEvent(QEvent* event) {
    // Moving onto the scroll bar leaves the viewport but not this widget, so leaveEvent alone
    // would keep the outline there.
    if (event->type() == QEvent::Leave)
        setHovered(std::nullopt);
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint point = toContent(help->pos());
        if (const auto day = dayAt(point)) {
            // Taken back to viewport coordinates, which showText expects with the viewport as its
            // widget. The tip hides once the cursor leaves this rectangle, so the next day can
            // show its own.
            const QRect cell = dayRect(*day).translated(0, -verticalScrollBar()->value());
            QToolTip::showText(help->globalPos(), tooltipHtml(*day), viewport(), cell);
        } else if (monthNameAt(point)) {
            QToolTip::showText(help->globalPos(),
                               core::L10n::text(QStringLiteral("Abrir na visão Mês"),
                                                QStringLiteral("Open in Month view")),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace orvo::app
