/*
 * Lays out, paints and handles clicks on a month grid of 42 cells. A refresh, run on the model's
 * change signals, copies the visible days, their events and the weekday names; painting, hit
 * testing and accessibility then share that copy and the same rectangle methods, so what is drawn,
 * pressed and read out stays in agreement. Clicks go back to the model as a new anchor, mode or
 * editor request, or open a card. The capacity of a cell decides how many of its events have a
 * chip, and code that indexes events by chip relies on that limit.
 */
#include "Tivani/Agenda/AgendaMonthView.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/MonthGrid/DayAccessibleText.h"
#include "Tivani/MonthGrid/GridColor.h"

#include "RoridoDizi/L10n.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvo::app {

using AgendaPainting::fillInBands;
using AgendaPainting::pixelFont;
using AgendaPainting::withAlpha;

AgendaMonthView::AgendaMonthView(AgendaViewModel& model, AgendaEventCardFactory eventCard,
                                 QWidget* parent)
    : QWidget(parent), kit::PaintedItemSource(this), model_(model),
      details_(std::move(eventCard), model), chips_(font()) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // One slot serves all six signals, because the days, the events and the cell marked as today
    // are rebuilt together. The list compiles as long as the signals share one signature.
    for (auto signal : {&AgendaViewModel::eventsChanged, &AgendaViewModel::anchorChanged,
                        &AgendaViewModel::modeChanged, &AgendaViewModel::searchTextChanged,
                        &AgendaViewModel::calendarChanged, &AgendaViewModel::nowChanged})
        connect(&model_, signal, this, &AgendaMonthView::refresh);
    // The signals report later changes, so the present state is loaded here.
    refresh();
}

AgendaMonthView::~AgendaMonthView() = default;

// Rebuilds the copied state from the model. In another mode it just closes the card and keeps the
// old contents; the mode signal runs it again when the month returns.
void AgendaMonthView::refresh() {
    if (model_.mode() != AgendaMode::month) {
        details_.close();
        return;
    }
    const auto& calendar = model_.calendar();
    auto days = model_.visibleDays();
    // Compared before days_ is overwritten. The card was placed beside a chip, and with other days
    // in the grid that place no longer belongs to its event.
    if (days != days_)
        details_.close();
    days_ = std::move(days);
    events_.clear();
    events_.reserve(days_.size());
    const auto& loaded = model_.data();
    // The model answers with indexes into its loaded data. Holding shared pointers instead keeps
    // the events alive when the model loads again. One entry is added per day, even an empty one,
    // so the same index addresses days_ and events_.
    for (platform::Date day : days_) {
        std::vector<std::shared_ptr<const core::EventModel>> cell;
        for (std::size_t index : model_.eventIndexes(day))
            cell.push_back(AgendaData::sharedEvent(loaded, index));
        events_.push_back(std::move(cell));
    }
    platform::DateFormatter weekday(calendar);
    weekday.setLocalizedDateFormatFromTemplate(QStringLiteral("EEE"));
    weekdays_.clear();
    // The names come from the first row's own dates, so they follow whichever weekday the grid
    // starts on.
    for (std::size_t i = 0; i < std::min<std::size_t>(7, days_.size()); ++i)
        weekdays_ << weekday.string(days_[i]).toUpper();
    time_.emplace(calendar);
    // A card stays open only while its chip is still shown.
    if (const auto shown = details_.shown()) {
        bool found = false;
        for (std::size_t i = 0; i < days_.size() && !found; ++i) {
            // Events beyond the chips that fit are skipped, so one that slipped into the overflow
            // closes its card. The day is part of the key: the same event shown in another cell
            // does not count as a match.
            const auto fits = capacity(i).chips;
            for (std::size_t k = 0; k < fits && !found; ++k)
                found = AgendaCardPresenter::Key::of(*events_[i][k], days_[i]) == *shown;
        }
        if (!found)
            details_.close();
    }
    itemsChanged();
    update();
}

void AgendaMonthView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cells and the chips that fit follow the size.
    itemsChanged();
}

std::vector<kit::PaintedItem> AgendaMonthView::paintedItems() {
    std::vector<kit::PaintedItem> items;
    // The layout has six rows; index 42 would fall in a seventh, below the widget.
    for (std::size_t i = 0; i < days_.size() && i < 42; ++i)
        cellItems(i, items);
    return items;
}

// Appends the day first, then its chips, then the overflow text, using the rectangles that
// painting uses.
void AgendaMonthView::cellItems(std::size_t index, std::vector<kit::PaintedItem>& items) {
    using core::L10n;
    const auto& calendar = model_.calendar();
    const platform::Date day = days_[index];
    const QString dayName = DayAccessibleText::date(day, calendar);
    kit::PaintedItem cell;
    cell.rect = cellRect(index).toAlignedRect();
    cell.name = dayName;
    cell.description = DayAccessibleText::eventCount(events_[index].size());
    if (calendar.isDateInSameDay(day, model_.now()))
        cell.description.prepend(L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today")) +
                                 QStringLiteral(", "));
    cell.state.selectable = true;
    cell.state.selected = calendar.isDateInSameDay(day, model_.anchor());
    // The day is captured by value, so a press after the grid has changed still goes to the day
    // that was read out.
    cell.press = [this, day] { model_.setAnchor(day); };
    items.push_back(std::move(cell));

    const MonthCellCapacity fits = capacity(index);
    for (std::size_t k = 0; k < fits.chips; ++k) {
        const auto& event = *events_[index][k];
        kit::PaintedItem chip;
        chip.rect = chipRect(index, k).toAlignedRect();
        chip.name = event.title;
        chip.description = event.isAllDay
                               ? L10n::text(QStringLiteral("dia todo"), QStringLiteral("all-day"))
                               : time_->text(event.start);
        // A refresh or resize may come between building the item and pressing it. Positions are
        // captured instead of the event reference, which could dangle, and are checked against the
        // current contents.
        chip.press = [this, index, k] {
            if (index < events_.size() && k < capacity(index).chips)
                openChip(index, k);
        };
        items.push_back(std::move(chip));
    }
    if (fits.hidden > 0) {
        kit::PaintedItem more;
        more.rect = overflowRect(index).toAlignedRect();
        more.name = fits.overflowText();
        more.description = dayName;
        more.press = [this, day] { model_.show(day, AgendaMode::day); };
        items.push_back(std::move(more));
    }
}

// The chip must be below the cell's capacity; nothing is checked here. The card gets the chip's
// rectangle in screen coordinates, which is why the corner is mapped and the size kept.
void AgendaMonthView::openChip(std::size_t index, std::size_t chip) {
    const QRectF rect = chipRect(index, chip);
    details_.open(*events_[index][chip], days_[index],
                  QRectF(mapToGlobal(rect.topLeft()), rect.size()));
}

int AgendaMonthView::weekdayRowHeight() const {
    return QFontMetrics(pixelFont(font(), 11, QFont::Medium)).height() + 12;
}

// A height of 631 with a weekday row of 30 gives (631 - 30 - 1) / 6 = 100. The floor of 1 keeps
// the division in cellAt valid when the widget is lower than its weekday row.
double AgendaMonthView::rowHeight() const {
    return std::max(1.0, (height() - weekdayRowHeight() - 1) / 6.0);
}

// Index 16 is column 16 % 7 = 2 and row 16 / 7 = 2. With cells of 100 by 100 and a weekday row of
// 30, its corner is at (200, 231). The row must be an integer division, done before the cast.
QRectF AgendaMonthView::cellRect(std::size_t index) const {
    const double cellWidth = std::max(1.0, width() / 7.0);
    const double h = rowHeight();
    return {static_cast<double>(index % 7) * cellWidth,
            weekdayRowHeight() + 1 + static_cast<double>(index / 7) * h, cellWidth, h};
}

// Chips are spaced by chipHeight but are as tall as the painter's height, so the two constants
// have to be changed together. A chip number one past the last is valid and gives the overflow
// text's place.
QRectF AgendaMonthView::chipRect(std::size_t index, std::size_t chip) const {
    const QRectF cell = cellRect(index);
    return {cell.left() + cellPadding,
            cell.top() + MonthCellCapacity::headerHeight +
                static_cast<double>(chip) * MonthCellCapacity::chipHeight,
            std::max(1.0, cell.width() - 2 * cellPadding),
            static_cast<double>(EventChipPainter::height)};
}

// Takes the slot after the last chip and is as wide as the text, so a click to the right of it
// selects the day. The font must match the one paintCell uses for this text.
QRectF AgendaMonthView::overflowRect(std::size_t index) const {
    const QRectF chip = chipRect(index, capacity(index).chips);
    const QFontMetrics metrics(pixelFont(font(), 10, QFont::Medium));
    const QString text = capacity(index).overflowText();
    return {chip.left() + 4, chip.top(), static_cast<double>(metrics.horizontalAdvance(text)),
            static_cast<double>(metrics.height())};
}

// An index without loaded events counts as an empty cell.
MonthCellCapacity AgendaMonthView::capacity(std::size_t index) const {
    return MonthCellCapacity::of(rowHeight(), index < events_.size() ? events_[index].size() : 0);
}

std::optional<std::size_t> AgendaMonthView::cellAt(QPointF point) const {
    const double top = weekdayRowHeight() + 1;
    // Negative positions are rejected before the casts, which would round -0.5 up to column 0.
    // Requiring 42 days lets callers index days_ with the result unchecked.
    if (point.y() < top || point.x() < 0 || days_.size() < 42)
        return std::nullopt;
    // In a widget 700 wide with rows of 100 and a weekday row of 30, the point (250, 240) gives
    // column 2 and row 209 / 100 = 2, so cell 16. At x = 700 the column is 7 and is refused below.
    const auto column = static_cast<std::size_t>(point.x() / std::max(1.0, width() / 7.0));
    const auto row = static_cast<std::size_t>((point.y() - top) / rowHeight());
    if (column > 6 || row > 5)
        return std::nullopt;
    return row * 7 + column;
}

void AgendaMonthView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont weekdayFont = pixelFont(font(), 11, QFont::Medium);
    const QColor secondary = withAlpha(palette().color(QPalette::WindowText), 0.55F);
    painter.setFont(weekdayFont);
    painter.setPen(secondary);
    // This is one column's width and hides the widget's width(), hence this->width() for the lines
    // across the grid.
    const double width = std::max(1.0, this->width() / 7.0);
    for (int i = 0; i < weekdays_.size(); ++i)
        painter.drawText(QRectF(i * width, 0, width, weekdayRowHeight()), Qt::AlignCenter,
                         weekdays_[i]);
    const QColor separator = withAlpha(palette().color(QPalette::Mid), 0.6F);
    painter.fillRect(QRectF(0, weekdayRowHeight(), this->width(), 1), separator);
    for (std::size_t i = 0; i < days_.size() && i < 42; ++i)
        paintCell(painter, i);
    // Drawn after the cells, so that weekend shading does not cover the lines.
    for (std::size_t row = 0; row < 6; ++row) {
        const QRectF cell = cellRect(row * 7);
        painter.fillRect(QRectF(0, cell.bottom() - 1, this->width(), 1), separator);
    }
}

void AgendaMonthView::paintCell(QPainter& painter, std::size_t index) {
    const auto& calendar = model_.calendar();
    const platform::Date day = days_[index];
    const QRectF cell = cellRect(index);
    const QColor text = palette().color(QPalette::WindowText);
    if (calendar.isDateInWeekend(day))
        fillInBands(painter, cell,
                    withAlpha(GridColor::quaternaryLabel().resolved(palette()), 0.08F));
    fillInBands(painter, QRectF(cell.right() - 0.5, cell.top(), 0.5, cell.height()),
                withAlpha(palette().color(QPalette::Mid), 0.6F));

    const bool today = calendar.isDateInSameDay(day, model_.now());
    const bool inMonth = calendar.isDate(day, model_.anchor(), platform::CalendarComponent::month);
    const QRectF number(cell.right() - cellPadding - dayNumberSize, cell.top() + cellPadding,
                        dayNumberSize, dayNumberSize);
    painter.setRenderHint(QPainter::Antialiasing);
    if (today) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(orvoBlue());
        painter.drawEllipse(number);
        painter.setBrush(Qt::NoBrush);
    }
    painter.setFont(pixelFont(font(), 12, today ? QFont::Bold : QFont::Normal));
    // Today is tested first because its number stands on the filled disc. Days outside the
    // anchor's month get an alpha of 0.55 * 0.5 = 0.275.
    painter.setPen(today ? QColor(Qt::white) : inMonth ? text : withAlpha(text, 0.55F * 0.5F));
    painter.drawText(number, Qt::AlignCenter,
                     QString::number(calendar.component(platform::CalendarComponent::day, day)));

    const MonthCellCapacity fits = capacity(index);
    for (std::size_t k = 0; k < fits.chips; ++k) {
        const auto& event = *events_[index][k];
        chips_.paint(painter, palette(), chipRect(index, k).toRect(), event, event.isAllDay,
                     event.isAllDay ? QString() : time_->text(event.start));
    }
    if (fits.hidden > 0) {
        painter.setFont(pixelFont(font(), 10, QFont::Medium));
        painter.setPen(withAlpha(text, 0.55F));
        painter.drawText(overflowRect(index), Qt::AlignLeft | Qt::AlignVCenter,
                         fits.overflowText());
    }
}

void AgendaMonthView::mousePressEvent(QMouseEvent* event) {
    // Both are cleared first, so a press with another button or outside the cells leaves no
    // earlier cell for the release or double click to act on.
    pressCell_.reset();
    pressDay_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    pressCell_ = cellAt(event->position());
    if (pressCell_)
        pressDay_ = days_[*pressCell_];
}

void AgendaMonthView::mouseReleaseEvent(QMouseEvent* event) {
    // Acts when press and release fall in the same cell. The pressed cell is kept afterwards,
    // because a double click arrives after this first release and still needs it.
    if (event->button() != Qt::LeftButton || !pressCell_ || cellAt(event->position()) != pressCell_)
        return;
    const std::size_t index = *pressCell_;
    const QPointF point = event->position();
    const MonthCellCapacity fits = capacity(index);
    // Chips and the overflow text lie inside the cell, so they are tried before the click counts
    // as one on the day.
    for (std::size_t k = 0; k < fits.chips; ++k) {
        if (chipRect(index, k).contains(point)) {
            openChip(index, k);
            return;
        }
    }
    if (fits.hidden > 0 && overflowRect(index).contains(point)) {
        model_.show(days_[index], AgendaMode::day);
        return;
    }
    model_.setAnchor(days_[index]);
}

void AgendaMonthView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressDay_)
        return;
    // On an event, as in the time grid, the double click opens it in the editor.
    if (pressCell_) {
        const std::size_t index = *pressCell_;
        for (std::size_t k = 0; k < capacity(index).chips; ++k)
            if (chipRect(index, k).contains(event->position())) {
                // Without the reset, the second release would open the card again, just after the
                // one from the first click is closed.
                pressCell_.reset();
                details_.close();
                model_.openEditor(*events_[index][k]);
                return;
            }
    }
    const platform::Date day = *pressDay_;
    // The release that follows must not move the anchor to what now lies under the pointer.
    pressCell_.reset();
    // If the calendar cannot form 09:00 on that day, the event starts at the day's own value.
    model_.newEvent(model_.calendar().dateBySettingTime(9, 0, 0, day).value_or(day));
}

} // namespace orvo::app
