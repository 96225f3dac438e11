/*
 * Shows the timed events of a day or week as blocks on a scrolling hour grid and turns mouse input
 * into cards, edits and moves. refresh() pulls days and events from the model, and layoutBlocks()
 * turns them into blocks_ and overflows_, which painting, hit tests and the painted items all
 * read. Their rectangles are in content coordinates, so the scroll value is taken off for the
 * viewport and added to pointer positions. Press, drag and menu state refers to blocks and pills
 * by index, so a new layout must renew or drop it.
 */
#include "Tivani/Agenda/TimeGridBody.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "RoridoDizi/Events/EventEditing.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/TimeGridLayout.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orvo::app {

using AgendaPainting::fillInBands;
using AgendaPainting::pixelFont;
using AgendaPainting::withAlpha;

namespace {

using platform::Date;

// The title in at most `lines` lines, the last one elided.
QStringList wrapped(const QString& text, const QFont& font, double width, int lines) {
    // Lets QTextLayout find the break points and copies the text between them. The width is that
    // of the text alone, and the font must be the one it will be painted with, or the breaks will
    // not fit.
    QStringList result;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int consumed = 0;
    while (result.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line takes everything from `consumed` on, not just what fits, so the
        // elision shows that text is missing. With `lines` at 1, `consumed` is still 0 and the
        // whole title is elided into one line.
        if (result.size() == lines - 1) {
            result << QFontMetrics(font).elidedText(text.mid(consumed).simplified(), Qt::ElideRight,
                                                    static_cast<int>(width));
            break;
        }
        result << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return result;
}

// The first minute of the day whose offset from GMT differs from the one before it: where
// the clock jumps. A day that begins with the change (its midnight skipped) jumps at its
// start.
std::optional<Date> clockChange(Date dayStart, std::int64_t minutes,
                                const platform::TimeZone& zone) {
    // The offset one second before the day is the reference, which is how a change right at
    // midnight is noticed. The search below compares offsets at two ends, so it relies on the day
    // having one lasting change.
    const int before = zone.secondsFromGMT(dayStart.addingSeconds(-1));
    if (zone.secondsFromGMT(dayStart) != before)
        return dayStart;
    // The last minute of this day, not the start of the next: a change at the next midnight
    // belongs to the next day.
    const Date last = dayStart.addingSeconds(static_cast<double>(minutes - 1) * 60);
    if (zone.secondsFromGMT(last) == before)
        return std::nullopt;
    std::int64_t low = 0;            // still the old offset
    std::int64_t high = minutes - 1; // already the new one
    // Halves the range until the two ends are neighbours. On a 1380-minute day that jumps at
    // minute 120, the range 0 to 1379 closes in about eleven steps on 119 and 120, and `high` is
    // the answer.
    while (high - low > 1) {
        const std::int64_t middle = (low + high) / 2;
        const Date at = dayStart.addingSeconds(static_cast<double>(middle) * 60);
        (zone.secondsFromGMT(at) == before ? low : high) = middle;
    }
    return dayStart.addingSeconds(static_cast<double>(high) * 60);
}

} // namespace

TimeGridBody::TimeGridBody(AgendaViewModel& model, AgendaEventCardFactory eventCard,
                           QWidget* parent)
    : QAbstractScrollArea(parent), kit::PaintedItemSource(viewport()), model_(model),
      details_(std::move(eventCard), model) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Moves must arrive with no button down too, for the resize cursor over a block's lower edge.
    viewport()->setMouseTracking(true);
    // A click gives the grid the keyboard, which is how Escape reaches it during a drag.
    setFocusPolicy(Qt::ClickFocus);
    // The times in the texts follow the calendar's locale and zone.
    connect(&model_, &AgendaViewModel::calendarChanged, this, [this] { texts_.clear(); });
    // Each of these can change the days, the events or their looks, and refresh() reads all of
    // that anew, so one slot serves the four.
    for (auto signal : {&AgendaViewModel::eventsChanged, &AgendaViewModel::modeChanged,
                        &AgendaViewModel::searchTextChanged, &AgendaViewModel::calendarChanged})
        connect(&model_, signal, this, &TimeGridBody::refresh);
    // Refreshed first, so the scroll target is worked out from the new days and range. If the
    // viewport has no size yet, the pending flag stays set and resizeEvent() does the scrolling.
    connect(&model_, &AgendaViewModel::anchorChanged, this, [this] {
        refresh();
        scrollPending_ = true;
        scrollToWorkday();
    });
    // The minute tick repaints only the band of the now line, where it was and where it goes.
    connect(&model_, &AgendaViewModel::nowChanged, this, [this] {
        // shownNowY_ is where the line was last painted, nowY() where it belongs now. The dot
        // reaches 4 px to each side: for y 300.75 at scroll 100 it covers 196.75 to 204.75, inside
        // the band from 195 to 206.
        const int scroll = verticalScrollBar()->value();
        for (const auto y : {shownNowY_, nowY()}) {
            if (y)
                viewport()->update(
                    QRect(0, static_cast<int>(*y) - 5 - scroll, viewport()->width(), 11));
        }
    });
    refresh();
}

// Rebuilds the grid from the model. The order matters: days, then their lengths and labels, then
// the event positions, then the blocks, and last the state that points at blocks. In modes other
// than day and week it closes the card and leaves the rest as it was, until modeChanged brings it
// back here.
void TimeGridBody::refresh() {
    if (model_.mode() != AgendaMode::day && model_.mode() != AgendaMode::week) {
        details_.close();
        return;
    }
    const auto& calendar = model_.calendar();
    auto days = model_.visibleDays();
    // Card and drag belong to a column of the old days, which may now stand for another date.
    if (days != days_) {
        details_.close();
        drag_.reset();
    }
    // The day lengths, hour labels and clock jumps depend on the days and the calendar alone.
    const bool newPeriod = days != days_ || !periodCalendar_ || !(*periodCalendar_ == calendar);
    // Replaced just now, because both comparisons above need the old list.
    days_ = std::move(days);
    // A reload may move or drop the dragged event; the drag then ends without a write.
    std::optional<AgendaCardPresenter::Key> dragged;
    // The old blocks are read with the new days_ here. That fits, because a drag that is still
    // alive at this point means the two lists are equal.
    if (drag_ && drag_->block < blocks_.size())
        dragged = AgendaCardPresenter::Key::of(*blocks_[drag_->block].event,
                                               days_[blocks_[drag_->block].column]);
    // makeLabels() and findClockJumps() read both dayMinutes_ and time_, so these are filled
    // first. A day is 1440 minutes long, or for instance 1380 or 1500 when the clock moves by an
    // hour.
    if (newPeriod) {
        periodCalendar_ = calendar;
        dayMinutes_.clear();
        for (Date day : days_)
            dayMinutes_.push_back(core::timegrid::minutesBetween(
                day, core::CalendarPeriod::nextDayStart(day, calendar)));
        time_.emplace(calendar);
        time_->setTimeStyle(platform::DateStyle::short_);
        makeLabels();
        findClockJumps();
    }
    // timed_ holds positions in the load's event list, so it is renewed together with data_; a
    // position from one load could name another event in the next.
    timed_.clear();
    data_ = model_.data();
    for (Date day : days_)
        timed_.push_back(model_.timedEventIndexes(day));
    layoutBlocks();
    if (drag_) {
        // The block's index may have changed, so the drag is found again by event and day and
        // keeps its kind and distance. Without a match drag_ stays empty.
        const Drag previous = *drag_;
        drag_.reset();
        for (std::size_t i = 0; dragged && i < blocks_.size(); ++i) {
            const Block& block = blocks_[i];
            if (AgendaCardPresenter::Key::of(*block.event, days_[block.column]) == *dragged)
                drag_ = Drag{i, previous.kind, previous.translation};
        }
    }
    // A press refers to a block of the old layout.
    pressBlock_ = drag_ ? std::optional(drag_->block) : std::nullopt;
    if (const auto shown = details_.shown()) {
        if (!listsEvent(*shown))
            details_.close();
    }
    // Day lengths may differ from before, and with them the content height.
    updateScrollRange();
    viewport()->update();
}

void TimeGridBody::makeLabels() {
    // The gutter labels one ordinary day of the shown ones (in day mode the shown day), so a
    // week with a daylight-saving change keeps 24 labels.
    labels_.clear();
    if (days_.empty())
        return;
    std::size_t labelled = 0;
    // With lengths 1380, 1440, 1440 and so on, the second day is the one labelled. If no shown day
    // has 1440 minutes, the first is used.
    if (days_.size() > 1) {
        const auto ordinary = std::find(dayMinutes_.begin(), dayMinutes_.end(), 1440);
        if (ordinary != dayMinutes_.end())
            labelled = static_cast<std::size_t>(ordinary - dayMinutes_.begin());
    }
    // 1440 / 60 = 24 gives labels for hours 1 to 23; the top line gets none. In day mode a
    // 1380-minute day gives 1 to 22, and since each text is made from elapsed time, the skipped
    // hour is missing among them.
    const auto hours = dayMinutes_[labelled] / 60;
    for (std::int64_t hour = 1; hour < hours; ++hour)
        labels_.emplace_back(
            yOf(static_cast<double>(hour * 60)),
            time_->string(days_[labelled].addingSeconds(static_cast<double>(hour) * 3600)));
}

void TimeGridBody::findClockJumps() {
    // One entry per column even when nothing jumps, so a column number can index the list.
    jumps_.assign(days_.size(), std::nullopt);
    // A single day needs no mark: its own gutter labels already show the jump.
    if (days_.size() < 2)
        return;
    const auto& zone = model_.calendar().timeZone();
    for (std::size_t column = 0; column < days_.size(); ++column) {
        // An offset change makes the day longer or shorter, so a day of 1440 minutes is not
        // searched.
        if (dayMinutes_[column] == 1440)
            continue;
        // The text is the clock time after the jump: going from 2:00 to 3:00 puts the line at
        // minute 120 with the label for 3:00.
        if (const auto change = clockChange(days_[column], dayMinutes_[column], zone))
            jumps_[column] = ClockJump{
                yOf(static_cast<double>(core::timegrid::minutesBetween(days_[column], *change))),
                time_->string(*change)};
    }
}

bool TimeGridBody::canDrag(std::size_t block) const {
    // Asked only of blocks under the pointer: the day test behind it costs too much to make
    // for every block of a busy week at each layout.
    if (block >= blocks_.size())
        return false;
    // Empty means not asked yet. layoutBlocks() empties the answers again, since they are kept by
    // block index.
    if (!canDrag_[block])
        canDrag_[block] = core::EventEditing::canDrag(*blocks_[block].event, model_.calendar());
    return *canDrag_[block];
}

std::optional<TimeGridBody::ClockJump> TimeGridBody::clockJump(std::size_t column) const {
    return column < jumps_.size() ? jumps_[column] : std::nullopt;
}

// At least 1, because columnAt() divides by it; an empty list of days counts as one column.
double TimeGridBody::columnWidth() const {
    return std::max(1.0, (viewport()->width() - gutter) /
                             std::max<double>(1, static_cast<double>(days_.size())));
}

// The longest shown day sets the height, so a week holding a 1500-minute day is 25 hours tall and
// its other columns end sooner.
int TimeGridBody::contentHeight() const {
    const auto longest =
        dayMinutes_.empty() ? 1440 : *std::max_element(dayMinutes_.begin(), dayMinutes_.end());
    return static_cast<int>(std::ceil(yOf(static_cast<double>(longest))));
}

// Turns timed_ into rectangles for the current width. It runs on each refresh and each resize, and
// because it renumbers blocks and pills, callers must not carry an index across it unless they
// find the block again.
void TimeGridBody::layoutBlocks() {
    blocks_.clear();
    // The load the columns' positions refer to, kept until the next refresh.
    if (!data_)
        return;
    const auto& events = data_->events();
    // A resize lays out the same load again and reuses its looks. A new load starts with an empty
    // entry per event, filled when a block first needs it.
    if (looksOf_ != data_) {
        looks_.assign(events.size(), std::nullopt);
        looksOf_ = data_;
    }
    const double width = columnWidth();
    const auto startOf = [&events](std::size_t i) { return events[i].start; };
    const auto endOf = [&events](std::size_t i) { return events[i].end; };
    // The marker's list names events of the old layout.
    if (overflowMenu_)
        overflowMenu_->close();
    overflows_.clear();
    // A block is drawn 2 narrower than its slot, so a slot needs the minimum block width plus 2.
    // Events beyond this number of columns come back as overflows and go into the "+N" pills.
    const auto maximumColumns = core::timegrid::maximumColumns(width - 4, minimumBlockWidth + 2);
    for (std::size_t column = 0; column < days_.size(); ++column) {
        // The core's column layout over positions in the load, so each block takes the
        // meeting link found when the load was prepared.
        const auto day = core::timeGridDayLayout<std::size_t>(
            timed_[column], days_[column], model_.calendar(), startOf, endOf, maximumColumns);
        for (const auto& slot : day.slots) {
            const core::EventModel& event = events[slot.item];
            // The day keeps 4 points back. In a column 104 wide with two slots, each is 50: the
            // first block runs from 2 to 50, the second from 52 to 100.
            const double sub = (width - 4) / static_cast<double>(slot.columns);
            const double top = yOf(static_cast<double>(slot.startMinute));
            // yOf() measures a duration here, which works as long as it maps minute 0 to 0 in a
            // straight line. The floor of 18 keeps short events clickable, and the block is drawn
            // 1 shorter, so events that follow each other stay apart.
            const double height =
                std::max(18.0, yOf(static_cast<double>(slot.endMinute - slot.startMinute)));
            Block block;
            // A shared pointer, so the event lives on for a block copied out of blocks_, as a drag
            // preview is.
            block.event = AgendaData::sharedEvent(data_, slot.item);
            block.column = column;
            // Its slot less a gap of two points each side: never wider, so a block stays
            // inside its day's column.
            block.rect = QRectF(gutter + static_cast<double>(column) * width +
                                    sub * static_cast<double>(slot.column) + 2,
                                top, std::max(0.0, sub - 2), height - 1);
            block.compact = EventBlockLook::isCompact(height);
            auto& look = looks_[slot.item];
            if (!look)
                look = EventBlockLook::of(event, data_->meetingLink(slot.item));
            block.look = *look;
            blocks_.push_back(std::move(block));
        }
        for (const auto& overflow : day.overflows)
            addOverflow(overflow, column, (width - 4) / static_cast<double>(overflow.columns));
    }
    canDrag_.assign(blocks_.size(), std::nullopt);
    // Texts of events no longer shown go; those still shown at the same width stay.
    if (static_cast<std::size_t>(texts_.size()) > 4 * blocks_.size() + 256)
        texts_.clear();
    // Called last, when blocks_ and overflows_ are complete, since paintedItems() reads both.
    itemsChanged();
}

// Whether the new layout still shows the card's event, as a block or in a "+N" list.
bool TimeGridBody::listsEvent(const AgendaCardPresenter::Key& key) const {
    // The key is made with the day of the event's column, the same day openCard() hands to the
    // card.
    const auto isShown = [&](const core::EventModel& event, std::size_t column) {
        return AgendaCardPresenter::Key::of(event, days_[column]) == key;
    };
    for (const Block& block : blocks_)
        if (isShown(*block.event, block.column))
            return true;
    for (const Overflow& overflow : overflows_)
        for (const auto& event : overflow.hidden)
            if (isShown(*event, overflow.column))
                return true;
    return false;
}

void TimeGridBody::addOverflow(const core::TimeGridOverflow<std::size_t>& overflow,
                               std::size_t column, double sub) {
    Overflow marker;
    marker.column = column;
    // The positions become shared events here, so the menu made from this list does not depend on
    // the load's numbering.
    for (const std::size_t item : overflow.hidden)
        marker.hidden.push_back(AgendaData::sharedEvent(data_, item));
    // A pill at the group's top, in the right of its last visible slot, over the block there.
    const double slotLeft = gutter + static_cast<double>(column) * columnWidth() +
                            sub * static_cast<double>(overflow.column) + 2;
    const double slotWidth = std::max(0.0, sub - 2);
    const QFontMetricsF metrics(pixelFont(font(), 10, QFont::DemiBold));
    // As wide as its text plus 5 on each side, but held within the slot: a 14-wide text in a slot
    // of 48 gives a pill of 24 that starts 24 into the slot.
    const double pillWidth =
        std::min(slotWidth, std::ceil(metrics.horizontalAdvance(overflowText(marker))) + 10);
    marker.rect = QRectF(slotLeft + slotWidth - pillWidth,
                         yOf(static_cast<double>(overflow.startMinute)) + 2, pillWidth, 16);
    overflows_.push_back(std::move(marker));
}

QString TimeGridBody::overflowText(const Overflow& overflow) {
    return QStringLiteral("+") + QString::number(overflow.hidden.size());
}

// Takes a content point, as blockAt() does. Callers ask here first, because a pill lies over a
// block.
std::optional<std::size_t> TimeGridBody::overflowAt(QPointF point) const {
    for (std::size_t i = 0; i < overflows_.size(); ++i) {
        if (overflows_[i].rect.contains(point))
            return i;
    }
    return std::nullopt;
}

void TimeGridBody::openOverflow(std::size_t index) {
    if (index >= overflows_.size())
        return;
    if (overflowMenu_)
        overflowMenu_->close();
    const Overflow& overflow = overflows_[index];
    auto* menu = new QMenu(this);
    menu->setAccessibleName(overflowText(overflow));
    // Goes once it hides, however it was closed; the chosen action's signal is delivered
    // before the deferred deletion.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Copied for the actions, which run after this method has returned; a reference into
    // overflows_ would not outlive the next layout. The event is captured as a shared pointer for
    // the same reason.
    const QRectF anchor = overflow.rect;
    const std::size_t column = overflow.column;
    for (const auto& event : overflow.hidden) {
        QString text = time_->string(event->start) + QStringLiteral(" \u2013 ") +
                       time_->string(event->end) + QStringLiteral("  ") + event->title;
        // An ampersand in a title is text, not a shortcut mark.
        text.replace(u'&', QStringLiteral("&&"));
        QAction* action = menu->addAction(text);
        connect(action, &QAction::triggered, this,
                [this, event, column, anchor] { openCard(*event, column, anchor); });
    }
    overflowMenu_ = menu;
    // The pill's rectangle is in content coordinates, so the scroll value comes off before it is
    // mapped to the screen.
    const QPointF below = anchor.bottomLeft() - QPointF(0, verticalScrollBar()->value());
    menu->popup(viewport()->mapToGlobal(below.toPoint()));
}

// Describes the painted blocks and pills as items, with blocks first. The rectangles are content
// coordinates that itemOrigin() shifts, so scrolling alone does not make the list stale.
std::vector<kit::PaintedItem> TimeGridBody::paintedItems() {
    std::vector<kit::PaintedItem> items;
    items.reserve(blocks_.size() + overflows_.size());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        kit::PaintedItem item;
        item.rect = block.rect.toAlignedRect();
        item.name = block.event->title;
        item.description = time_->string(block.event->start) + QStringLiteral(" \u2013 ") +
                           time_->string(block.event->end);
        if (!block.look.place.isEmpty())
            item.description += QStringLiteral(", ") + block.look.place;
        // The closure holds an index, not the block, and a later layout may have fewer blocks;
        // hence the test at the time of the press.
        item.press = [this, i] {
            if (i >= blocks_.size())
                return;
            // Scrolled first, because openCard() places the card by the scroll value at that
            // moment.
            reveal(i);
            openDetails(i);
        };
        items.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < overflows_.size(); ++i) {
        const Overflow& overflow = overflows_[i];
        const QString count = QString::number(overflow.hidden.size());
        kit::PaintedItem item;
        item.rect = overflow.rect.toAlignedRect();
        item.name = overflowText(overflow);
        item.description =
            core::L10n::text(QStringLiteral("mais ") + count + QStringLiteral(" eventos"),
                             count + QStringLiteral(" more events"));
        item.press = [this, i] {
            if (i >= overflows_.size())
                return;
            // Copied before scrolling, and scrolled before opening, since the menu's position is
            // taken from the scroll value.
            const QRectF rect = overflows_[i].rect;
            const int top = verticalScrollBar()->value();
            if (rect.top() < top || rect.bottom() > top + viewport()->height())
                verticalScrollBar()->setValue(static_cast<int>(rect.top() - hourHeight / 2));
            openOverflow(i);
        };
        items.push_back(std::move(item));
    }
    return items;
}

QPoint TimeGridBody::itemOrigin() const {
    return {0, -verticalScrollBar()->value()};
}

void TimeGridBody::reveal(std::size_t block) {
    const QRectF rect = blocks_[block].rect;
    const int top = verticalScrollBar()->value();
    // Scrolls when either edge is outside the view and leaves half an hour above the block. A
    // block taller than the viewport is brought to its top. The scroll bar itself limits the value
    // to its range.
    if (rect.top() < top || rect.bottom() > top + viewport()->height())
        verticalScrollBar()->setValue(static_cast<int>(rect.top() - hourHeight / 2));
}

void TimeGridBody::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(static_cast<int>(hourHeight / 2));
    // Content of 1200 in a viewport of 500 gives 0 to 700; content that fits gives 0 to 0.
    // Narrowing the range also pulls the current value back into it.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

int TimeGridBody::scrollTarget() const {
    const auto& calendar = model_.calendar();
    // 7:00 is the choice when today is not among the days.
    double minutes = 7 * 60;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        if (calendar.isDateInSameDay(days_[i], model_.now())) {
            // Two whole hours before now: at 14:20 the hour is 14 and the target 12:00, while at
            // 1:30 it would be -1 and is held at 0.
            const auto hour = core::timegrid::minutesBetween(days_[i], model_.now()) / 60;
            minutes = static_cast<double>(std::max<std::int64_t>(0, hour - 2) * 60);
            break;
        }
    }
    // The hour's label is centred on its line: the top keeps room for its upper half.
    return std::max(0, static_cast<int>(yOf(minutes)) - hourLabelHalfHeight - 2);
}

void TimeGridBody::scrollToWorkday() {
    // As soon as the viewport has its size; before that the range is not known.
    if (!scrollPending_ || viewport()->height() <= 1)
        return;
    // Cleared before scrolling, so later resizes leave the user's own scroll position alone.
    scrollPending_ = false;
    verticalScrollBar()->setValue(scrollTarget());
}

void TimeGridBody::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Widths depend on the viewport, so the blocks come first. The range must be set before the
    // pending scroll, because the scroll bar would cut a target that lies outside its old range.
    layoutBlocks();
    updateScrollRange();
    scrollToWorkday();
    Q_EMIT viewportWidthChanged(viewport()->width());
}

QPointF TimeGridBody::toContent(QPointF viewportPoint) const {
    // Mouse positions are relative to the viewport: y 100 at scroll 400 is content y 500, which is
    // what the hit tests expect.
    return viewportPoint + QPointF(0, verticalScrollBar()->value());
}

std::optional<std::size_t> TimeGridBody::columnAt(double x) const {
    // Tested before the cast, as a negative number must not be turned into an unsigned one.
    if (x < gutter || days_.empty())
        return std::nullopt;
    // With columns 100 wide, a point 250 past the gutter falls in column 2. Past the last column
    // there is no day.
    const auto column = static_cast<std::size_t>((x - gutter) / columnWidth());
    return column < days_.size() ? std::optional(column) : std::nullopt;
}

std::optional<std::size_t> TimeGridBody::blockAt(QPointF point) const {
    // Later blocks are drawn over earlier ones.
    for (std::size_t i = blocks_.size(); i-- > 0;) {
        if (blocks_[i].rect.contains(point))
            return i;
    }
    return std::nullopt;
}

std::optional<Date> TimeGridBody::newEventStart(QPointF point) const {
    const auto column = columnAt(point.x());
    if (!column || point.y() < 0)
        return std::nullopt;
    auto minutes = static_cast<std::int64_t>(point.y() / hourHeight * 60);
    // Integer division rounds down to the half hour: minute 587 (9:47) becomes 570 (9:30).
    minutes = minutes / 30 * 30;
    // Measured against this day's own length, so the space under a short day beside a longer one
    // starts nothing.
    if (minutes >= dayMinutes_[*column])
        return std::nullopt;
    return days_[*column].addingSeconds(static_cast<double>(minutes) * 60);
}

// Empty when today is not shown. The height comes from the minutes elapsed since the day began,
// the same measure the blocks use.
std::optional<double> TimeGridBody::nowY() const {
    const auto& calendar = model_.calendar();
    for (Date day : days_) {
        if (calendar.isDateInSameDay(day, model_.now()))
            return yOf(static_cast<double>(core::timegrid::minutesBetween(day, model_.now())));
    }
    return std::nullopt;
}

// Paints from back to front in content coordinates: weekend tint and column lines, hour lines and
// labels, clock labels, blocks, pills, jump lines, the dragged block and the now line. Moving a
// step changes what covers what.
void TimeGridBody::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    painter.translate(0, -scroll);
    // Only what the repaint asks for: a drag move repaints two small areas.
    const QRectF visible = QRectF(event->rect()).translated(0, scroll);
    const double width = columnWidth();
    const auto& calendar = model_.calendar();
    const QColor separator = withAlpha(palette().color(QPalette::Mid), 0.6);

    for (std::size_t column = 0; column < days_.size(); ++column) {
        // Only the shown part of the column, so its fills stay small.
        const QRectF area = QRectF(gutter + static_cast<double>(column) * width, 0, width,
                                   yOf(static_cast<double>(dayMinutes_[column])))
                                .intersected(visible);
        if (area.isEmpty())
            continue;
        if (calendar.isDateInWeekend(days_[column]))
            fillInBands(painter, area,
                        withAlpha(GridColor::quaternaryLabel().resolved(palette()), 0.08));
        fillInBands(
            painter,
            QRectF(gutter + static_cast<double>(column) * width, area.top(), 1, area.height()),
            separator);
    }
    // Runs to the content height and not to a fixed 24, so a longer day gets its extra line. The
    // lines cross the full width, past the end of shorter days too.
    for (std::int64_t hour = 0; yOf(static_cast<double>(hour * 60)) < contentHeight(); ++hour)
        painter.fillRect(
            QRectF(gutter, yOf(static_cast<double>(hour * 60)), viewport()->width() - gutter, 1),
            separator);
    painter.setFont(pixelFont(font(), 10, QFont::Normal));
    painter.setPen(withAlpha(palette().color(QPalette::WindowText), 0.55));
    for (const auto& [y, text] : labels_)
        painter.drawText(QRectF(0, y - hourLabelHalfHeight, gutter - 8, 2 * hourLabelHalfHeight),
                         Qt::AlignRight | Qt::AlignVCenter, text);

    // Under the blocks, so an event's title is never covered by the new clock time.
    paintClockJumpLabels(painter);
    // Turned on after the grid lines, which are filled as plain rectangles without smoothing.
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<const Block*> shown;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // The dragged block is left out at its old place; its preview is painted further down.
        if (drag_ && drag_->block == i)
            continue;
        if (blocks_[i].rect.intersects(visible))
            shown.push_back(&blocks_[i]);
    }
    paintBlocks(painter, shown);
    paintOverflows(painter, visible);
    // Above the blocks: an event across the jump shows where its hours were skipped or
    // repeated.
    paintClockJumpLines(painter);
    // Worked out from drag_ on each paint, so no stored preview can lag behind a refresh.
    if (const auto preview = dragPreview()) {
        // Lifted above every column by a soft shadow.
        QPainterPath shadow;
        shadow.addRoundedRect(preview->rect.translated(0, 2).adjusted(-1, -1, 1, 1), 7, 7);
        painter.fillPath(shadow, QColor(0, 0, 0, 40));
        // An opaque base, so the blocks it passes over do not show through its tint.
        QPainterPath base;
        base.addRoundedRect(preview->rect, 6, 6);
        painter.fillPath(base, palette().color(QPalette::Base));
        paintBlocks(painter, {&*preview});
    }
    // Noted at the moment of painting, so the next minute tick can erase the line exactly where it
    // stands.
    shownNowY_ = nowY();
    if (const auto y = shownNowY_) {
        for (std::size_t column = 0; column < days_.size(); ++column) {
            // The line is drawn in today's column alone, though its height would fit them all.
            if (!calendar.isDateInSameDay(days_[column], model_.now()))
                continue;
            const double left = gutter + static_cast<double>(column) * width;
            // Without this the dot would get an outline in whichever pen was used last.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(Qt::red));
            painter.drawEllipse(QRectF(left - 4, *y - 4, 8, 8));
            painter.fillRect(QRectF(left, *y - 0.75, width, 1.5), QColor(Qt::red));
            painter.setBrush(Qt::NoBrush);
        }
    }
    QAbstractScrollArea::paintEvent(event);
}

// An opaque pill, so the block under it does not show through its count.
void TimeGridBody::paintOverflows(QPainter& painter, const QRectF& visible) const {
    const QFont countFont = pixelFont(font(), 10, QFont::DemiBold);
    painter.setFont(countFont);
    for (const Overflow& overflow : overflows_) {
        if (!overflow.rect.intersects(visible))
            continue;
        // Drawn half a pixel inward, so the 1 px outline stays within the pill's rectangle.
        const QRectF rect = overflow.rect.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(withAlpha(palette().color(QPalette::WindowText), 0.3), 1));
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawRoundedRect(rect, 8, 8);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect, Qt::AlignCenter, overflowText(overflow));
    }
}

void TimeGridBody::paintClockJumpLines(QPainter& painter) const {
    const double width = columnWidth();
    QPen dashed(jumpColour(), 1, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths; with a pen of 1 that is 4 px drawn and 3 px left out.
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    for (std::size_t column = 0; column < jumps_.size(); ++column) {
        if (!jumps_[column])
            continue;
        const double left = gutter + static_cast<double>(column) * width;
        // Centres the 1 px pen on a pixel row, so y 120.3 becomes 120.5. The label uses the same
        // rounding and stays in step with its line.
        const double y = std::floor(jumps_[column]->y) + 0.5;
        painter.drawLine(QPointF(left + 1, y), QPointF(left + width, y));
    }
}

// The new clock time just below the line at the column's end, on an opaque patch so the
// hour lines do not cross its digits.
void TimeGridBody::paintClockJumpLabels(QPainter& painter) const {
    const double width = columnWidth();
    const QFont labelFont = pixelFont(font(), 9, QFont::Medium);
    const QFontMetricsF metrics(labelFont);
    painter.setFont(labelFont);
    for (std::size_t column = 0; column < jumps_.size(); ++column) {
        if (!jumps_[column])
            continue;
        const double left = gutter + static_cast<double>(column) * width;
        const double y = std::floor(jumps_[column]->y) + 0.5;
        const QString& label = jumps_[column]->label;
        const double labelWidth = metrics.horizontalAdvance(label) + 4;
        // Ends 3 before the column's right edge: in a column of 100, a text 20 wide gets a patch
        // of 24 from 73 to 97. It begins 1 below the line's centre.
        const QRectF patch(left + width - labelWidth - 3, y + 1, labelWidth, metrics.height());
        painter.fillRect(patch, palette().color(QPalette::Base));
        painter.setPen(jumpColour());
        painter.drawText(patch, Qt::AlignCenter, label);
    }
}

QColor TimeGridBody::jumpColour() const {
    return withAlpha(palette().color(QPalette::WindowText), 0.55);
}

// Makes the wrapped title and elided details for one block. `width` is the title's width, already
// less the badge. A compact block gets one title line and no details, others up to two lines, the
// time and, if there is one, the place.
TimeGridBody::Texts TimeGridBody::textsOf(const Block& block, const QFont& title,
                                          double width) const {
    Texts texts;
    texts.title = wrapped(block.event->title, title, width, block.compact ? 1 : 2);
    if (!block.compact) {
        // The detail lines start under the badge, so they have its width too.
        const double detailWidth = width + (block.look.teamsBadge ? 11 : 0);
        const QFontMetricsF metrics(pixelFont(font(), 10, QFont::Normal));
        // With a text area of 100 and a badge, the title gets 89 and the details 89 + 11 = 100.
        QStringList details{time_->string(block.event->start) + QStringLiteral(" \u2013 ") +
                            time_->string(block.event->end)};
        if (!block.look.place.isEmpty())
            details << block.look.place;
        for (const QString& detail : details)
            texts.details << metrics.elidedText(detail, Qt::ElideRight, detailWidth);
    }
    return texts;
}

// Returns the stored texts for a block, making them on first use. Font, locale and zone are not
// part of the key, so whatever changes one of them must clear texts_, as changeEvent() and the
// calendarChanged slot do. Use the reference before the next lookup, which may insert and move
// entries.
const TimeGridBody::Texts& TimeGridBody::cachedTexts(const Block& block, const QFont& title,
                                                     double width) const {
    // Keyed by what the texts are made of, so a reload or a new search that shows the same
    // block again finds its wrapped lines.
    const QString key = block.event->title + u'\x1f' + block.look.place + u'\x1f' +
                        QString::number(block.event->start.secondsSince1970(), 'f', 0) + u'\x1f' +
                        QString::number(block.event->end.secondsSince1970(), 'f', 0) + u'\x1f' +
                        QString::number(std::lround(width * 4)) + (block.compact ? u'c' : u'r') +
                        (block.look.struckTitle ? u's' : u'-');
    // The width enters the key in quarter points: 83.3 * 4 rounds to 333, so widths that differ by
    // a hair share an entry.
    auto found = texts_.find(key);
    if (found == texts_.end())
        found = texts_.insert(key, textsOf(block, title, width));
    return *found;
}

const QImage& TimeGridBody::narrowBlock(QSize size, const QColor& colour, double fillOpacity,
                                        qreal pixelRatio) const {
    // Packs width, height and pixel ratio into one number: a 10 by 48 block at ratio 2 is 10 << 40
    // | 48 << 16 | 200. The fields stay apart while the height is below 2^24 and the ratio below
    // 655. An opacity of 0.25 counts as 250.
    const NarrowKey key{(static_cast<quint64>(size.width()) << 40) |
                            (static_cast<quint64>(size.height()) << 16) |
                            static_cast<quint64>(std::lround(pixelRatio * 100)),
                        colour.rgba64(), std::lround(fillOpacity * 1000)};
    if (const auto found = narrowBlocks_.find(key); found != narrowBlocks_.end())
        return found->second;
    // Blocks of a few dozen heights in a few calendar colours.
    if (narrowBlocks_.size() > 2048)
        narrowBlocks_.clear();
    // Allocated in device pixels; the ratio set next lets the painter below work in the block's
    // own units.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size), withAlpha(colour, fillOpacity));
    painter.fillRect(QRect(0, 0, 2, size.height()), colour);
    // The painter must let go of the image before the image is moved into the map.
    painter.end();
    return narrowBlocks_.emplace(key, std::move(image)).first->second;
}

void TimeGridBody::paintBlocks(QPainter& painter, const std::vector<const Block*>& shown) const {
    for (const Block* block : shown) {
        const QColor colour = GridColor::of(block->event->calendar.colorValue).resolved(palette());
        const QRectF rect = block->rect;
        // The same limit as in paintBlockTexts(). Such a block gets neither dashes nor rounded
        // corners.
        if (rect.width() < 24) {
            // A block too narrow for text (hundreds side by side): a plain rectangle and its
            // bar, copied from an image as a whole, which costs a fraction of filling them
            // row by row.
            const QRect pixels = rect.toAlignedRect();
            painter.drawImage(pixels.topLeft(),
                              narrowBlock(pixels.size(), colour, block->look.fillOpacity,
                                          painter.device()->devicePixelRatioF()));
            continue;
        }
        QPainterPath shape;
        shape.addRoundedRect(rect, 6, 6);
        painter.fillPath(shape, withAlpha(colour, block->look.fillOpacity));
        QPainterPath bar;
        bar.addRoundedRect(QRectF(rect.left(), rect.top(), 3, rect.height()), 1.5, 1.5);
        painter.fillPath(bar, colour);
        if (block->look.dashedBorder) {
            QPen dashed(colour, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            dashed.setDashPattern({3, 2});
            painter.setPen(dashed);
            // Inset by half the pen, so the dashes stay inside the fill and the next block's gap.
            painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.setPen(Qt::NoPen);
        }
        paintBlockTexts(painter, *block);
    }
}

// Draws the badge, title and details into one block. The texts come from cachedTexts(), while
// positions are worked out on each paint, so a block that moves without changing width wraps
// nothing again.
void TimeGridBody::paintBlockTexts(QPainter& painter, const Block& block) const {
    const QRectF rect = block.rect;
    // Text only where it can be read.
    if (rect.width() < 24)
        return;
    painter.save();
    // A clip rectangle, not the rounded path: clipping by a path costs too much with
    // hundreds of blocks on screen.
    painter.setClipRect(rect);
    const QColor text = block.look.secondaryText
                            ? withAlpha(palette().color(QPalette::WindowText), 0.55)
                            : palette().color(QPalette::WindowText);
    // 3 for the colour bar and 4 of space. With 4 more kept at the right, a block 60 wide leaves
    // 49 for text.
    double left = rect.left() + 3 + 4;
    const double textWidth = std::max(0.0, rect.right() - 4 - left);
    QFont title = pixelFont(font(), 11, QFont::DemiBold);
    title.setStrikeOut(block.look.struckTitle);
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF detailMetrics(pixelFont(font(), 10, QFont::Normal));
    // The badge is 5.5 + 2.5 = 8 wide and has 3 of space after it.
    const double titleWidth = textWidth - (block.look.teamsBadge ? 11 : 0);
    const Texts& made = cachedTexts(block, title, titleWidth);
    const Texts* texts = &made;
    const QStringList& titleLines = texts->title;
    const QStringList& details = texts->details;
    // Counts at least one title line, so an event with an empty title keeps its row.
    const double contentHeight =
        static_cast<double>(std::max<qsizetype>(1, titleLines.size())) * titleMetrics.height() +
        static_cast<double>(details.size()) * (detailMetrics.height() + 1);
    // Centred, but no higher than 2 below the top edge. In a block 60 tall, content of 40 starts
    // at 10; content of 70 would start at -5 and starts at 2, so the clip cuts its end and not its
    // title.
    double y = std::max(rect.top() + 2, rect.center().y() - contentHeight / 2);
    if (block.look.teamsBadge) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(text);
        const QRectF body(left, y + titleMetrics.height() / 2 - 2.5, 5.5, 5);
        painter.drawRoundedRect(body, 1, 1);
        painter.drawPolygon(QPolygonF({QPointF(body.right(), body.center().y()),
                                       QPointF(body.right() + 2.5, body.top()),
                                       QPointF(body.right() + 2.5, body.bottom())}));
        painter.setBrush(Qt::NoBrush);
        // Moves the title alone; the details go back to the bar's edge through detailLeft.
        left += 11;
    }
    painter.setPen(text);
    painter.setFont(title);
    for (const QString& line : titleLines) {
        painter.drawText(QRectF(left, y, textWidth, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleMetrics.height();
    }
    const QFont detailFont = pixelFont(font(), 10, QFont::Normal);
    painter.setFont(detailFont);
    const double detailLeft = rect.left() + 3 + 4;
    const double detailWidth = std::max(0.0, rect.right() - 4 - detailLeft);
    for (qsizetype i = 0; i < details.size(); ++i) {
        painter.setPen(withAlpha(text, i == 0 ? 0.8 : 0.7));
        painter.drawText(QRectF(detailLeft, y + 1, detailWidth, detailMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, details[i]);
        y += detailMetrics.height() + 1;
    }
    // Lifts the clip; otherwise the pills and lines painted later would be cut to this block.
    painter.restore();
}

// Forgets the previous press first, so pressing another button during a drag ends it without a
// write. The press records what was hit; opening and moving wait for the later events.
void TimeGridBody::mousePressEvent(QMouseEvent* event) {
    pressBlock_.reset();
    pressOverflow_.reset();
    drag_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    pressPoint_ = toContent(event->position());
    // The marker lies over a block: it takes the press.
    pressOverflow_ = overflowAt(pressPoint_);
    if (pressOverflow_)
        return;
    // Set for blocks that cannot be dragged as well, because a click must still open their card.
    pressBlock_ = blockAt(pressPoint_);
    if (pressBlock_) {
        const QRectF rect = blocks_[*pressBlock_].rect;
        // Decided once, at the press, so a drag keeps its kind wherever the pointer goes.
        pressKind_ = pressPoint_.y() >= rect.bottom() - resizeStrip ? core::EventDragKind::resize
                                                                    : core::EventDragKind::move;
    }
}

void TimeGridBody::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = toContent(event->position());
    // With no block held, a move just picks the cursor, and canDrag() keeps the resize cursor away
    // from blocks that cannot change.
    if (!(event->buttons() & Qt::LeftButton) || !pressBlock_) {
        const auto over = blockAt(point);
        const bool onStrip =
            over && canDrag(*over) && point.y() >= blocks_[*over].rect.bottom() - resizeStrip;
        viewport()->setCursor(onStrip ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    if (!canDrag(*pressBlock_))
        return;
    const QPointF translation = point - pressPoint_;
    // The threshold applies until the drag starts. After that small distances count too, so a
    // block can be brought back to where it was.
    if (!drag_ && std::hypot(translation.x(), translation.y()) < dragThreshold)
        return;
    // Taken before drag_ changes, so the area the preview is leaving gets repainted.
    const auto old = dragPreview();
    drag_ = Drag{*pressBlock_, pressKind_, translation};
    updatePreview(old);
}

void TimeGridBody::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressOverflow_) {
        const std::size_t pressed = *pressOverflow_;
        pressOverflow_.reset();
        // Opens on release, and only over the pill that was pressed; sliding off it takes the
        // click back.
        if (overflowAt(toContent(event->position())) == pressed)
            openOverflow(pressed);
        return;
    }
    if (event->button() != Qt::LeftButton || !pressBlock_)
        return;
    const std::size_t pressed = *pressBlock_;
    pressBlock_.reset();
    if (drag_) {
        // The release position is the final one, as it may differ from the last move seen.
        drag_->translation = toContent(event->position()) - pressPoint_;
        const auto [start, end] = dragResult(*drag_);
        // Shared, so it outlives a reload the write may cause.
        const auto dragged = blocks_[drag_->block].event;
        // Ended before the write: if rescheduling makes the model report new events at once,
        // refresh() must not find a drag to carry on.
        drag_.reset();
        viewport()->update();
        model_.reschedule(*dragged, start, end);
        return;
    }
    if (blockAt(toContent(event->position())) != pressed)
        return;
    openDetails(pressed);
}

// The index must be valid; callers test it first.
void TimeGridBody::openDetails(std::size_t index) {
    const Block& block = blocks_[index];
    openCard(*block.event, block.column, block.rect);
}

// Shared by blocks and menu entries. The rectangle comes in content coordinates and goes to the
// card in screen coordinates; `column` must be one of the shown days.
void TimeGridBody::openCard(const core::EventModel& event, std::size_t column, QRectF contentRect) {
    const QRectF shown = contentRect.translated(0, -verticalScrollBar()->value());
    details_.open(event, days_[column],
                  QRectF(viewport()->mapToGlobal(shown.topLeft()), shown.size()));
}

// Both the preview and the final write take their times from here, so the block lands where it was
// shown.
std::pair<Date, Date> TimeGridBody::dragResult(const Drag& drag) const {
    const Block& block = blocks_[drag.block];
    return core::EventDragMath::result(drag.kind, block.event->start, block.event->end,
                                       {drag.translation.x(), drag.translation.y()}, hourHeight,
                                       columnWidth(), static_cast<std::int64_t>(block.column),
                                       static_cast<std::int64_t>(days_.size()), model_.calendar());
}

std::optional<TimeGridBody::Block> TimeGridBody::dragPreview() const {
    if (!drag_ || drag_->block >= blocks_.size())
        return std::nullopt;
    const auto& calendar = model_.calendar();
    const Block& from = blocks_[drag_->block];
    const auto [start, end] = dragResult(*drag_);
    const Date landingDay = calendar.startOfDay(start);
    // Counted by the calendar and not in seconds, so a 23-hour day is still one day. A block
    // dragged from column 2 to column 4 gives 2 and shifts by two column widths; to the left the
    // number is negative.
    const auto offset =
        calendar.dateComponents({platform::CalendarComponent::day}, days_[from.column], landingDay)
            .day.value_or(0);
    // The preview sits at the resulting start time, not under the pointer.
    const double top = yOf(static_cast<double>(core::timegrid::minutesBetween(landingDay, start)));
    const double minutes =
        std::max<double>(15, static_cast<double>(core::timegrid::minutesBetween(start, end)));
    const double height = std::max(18.0, yOf(minutes));
    Block preview = from;
    // A copy with the new times, so the preview's time line shows them while the real event stays
    // as it is until the release.
    preview.event = std::make_shared<const core::EventModel>(from.event->rescheduled(start, end));
    preview.rect =
        QRectF(from.rect.left() + columnWidth() * offset, top, from.rect.width(), height - 1);
    preview.compact = EventBlockLook::isCompact(height);
    return preview;
}

void TimeGridBody::updatePreview(const std::optional<Block>& old) {
    const int scroll = verticalScrollBar()->value();
    const auto repaint = [&](const Block& block) {
        // The shadow reaches a few points beyond the block.
        viewport()->update(
            block.rect.adjusted(-6, -6, 6, 8).translated(0, -scroll).toAlignedRect());
    };
    if (old)
        repaint(*old);
    if (const auto now = dragPreview())
        repaint(*now);
    // On the first step of a drag there is no old preview, but the block itself now vanishes from
    // its place.
    if (drag_ && !old)
        repaint(blocks_[drag_->block]);
}

void TimeGridBody::cancelDrag() {
    if (!drag_)
        return;
    drag_.reset();
    // Forgotten too: with the button still down, the next move would otherwise start the drag
    // again, and the release would open the card.
    pressBlock_.reset();
    viewport()->update();
}

void TimeGridBody::keyPressEvent(QKeyEvent* event) {
    // Escape is taken just while dragging; at other times it goes on to the base class.
    if (event->key() == Qt::Key_Escape && drag_) {
        cancelDrag();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TimeGridBody::focusOutEvent(QFocusEvent* event) {
    // Without the keyboard Escape could no longer stop the drag.
    cancelDrag();
    QAbstractScrollArea::focusOutEvent(event);
}

void TimeGridBody::changeEvent(QEvent* event) {
    // The stored lines were broken for the old font, which their key does not mention.
    if (event->type() == QEvent::FontChange)
        texts_.clear();
    QAbstractScrollArea::changeEvent(event);
}

bool TimeGridBody::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Leave) {
        // Once the mouse grab is lost the release may not arrive, and the drag would hang. Leaving
        // the viewport does not cancel, since a held button keeps the moves coming.
        if (event->type() == QEvent::UngrabMouse)
            cancelDrag();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Qt sends this in place of the second press, so pressBlock_ stays empty and the release that
// follows opens no second card.
void TimeGridBody::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = toContent(event->position());
    // A pill covers a block, and a double click on it should not open the editor for the event
    // underneath.
    if (overflowAt(point))
        return;
    if (const auto block = blockAt(point)) {
        // The first click of the pair has already opened the card.
        details_.close();
        model_.openEditor(*blocks_[*block].event);
        return;
    }
    // Empty for points in the gutter or below the day's end, where a double click does nothing.
    if (const auto start = newEventStart(point))
        model_.newEvent(*start);
}

} // namespace orvo::app
