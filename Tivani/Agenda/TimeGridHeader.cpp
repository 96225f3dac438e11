/*
 * Lays out, paints and handles input for the day headers and the all-day chips under them.
 * refresh() copies the visible days and their all-day events from the view model into days_ and
 * allDay_, which share one column index, and the rest works from those copies. Painting, hit
 * testing and accessibility take their geometry from dayRect() and chipRect(), so a chip is
 * pressed where it is drawn. The wheel and revealLine() move allDayScroll_, which chipRect()
 * subtracts from each chip's position.
 */
#include "Tivani/Agenda/TimeGridHeader.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/OrvoBlue.h"
#include "Tivani/Agenda/TimeGridBody.h"
#include "Tivani/MonthGrid/DayAccessibleText.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/DateFormatter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace orvo::app {

using AgendaPainting::pixelFont;
using AgendaPainting::withAlpha;

namespace {

// The step from the top of one chip to the top of the next, gap included; scroll offsets are
// converted to lines with it.
constexpr int lineHeight = EventChipPainter::height + TimeGridHeader::chipSpacing;

QString allDayText() {
    return core::L10n::text(QStringLiteral("dia todo"), QStringLiteral("all-day"));
}

} // namespace

TimeGridHeader::TimeGridHeader(AgendaViewModel& model, AgendaEventCardFactory eventCard,
                               QWidget* parent)
    : QWidget(parent), kit::PaintedItemSource(this), model_(model),
      details_(std::move(eventCard), model), chips_(font()) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One loop can connect these signals because their member pointers have the same type; a
    // signal with other parameters would need its own connect().
    for (auto signal : {&AgendaViewModel::eventsChanged, &AgendaViewModel::anchorChanged,
                        &AgendaViewModel::modeChanged, &AgendaViewModel::searchTextChanged,
                        &AgendaViewModel::calendarChanged, &AgendaViewModel::nowChanged})
        connect(&model_, signal, this, &TimeGridHeader::refresh);
    refresh();
}

void TimeGridHeader::refresh() {
    // In the other modes the old columns stay as they are and only the card closes; modeChanged
    // brings the next refresh.
    if (model_.mode() != AgendaMode::day && model_.mode() != AgendaMode::week) {
        details_.close();
        return;
    }
    auto days = model_.visibleDays();
    // An offset belongs to the days it was scrolled in, so new days start at the top, while a
    // reload of the same days keeps its place.
    if (days != days_) {
        details_.close();
        allDayScroll_ = 0;
    }
    // Must be worked out before days_ is overwritten below. The calendar counts too, since the
    // weekday names depend on it; a plain nowChanged leaves both alone and skips the formatter.
    const bool newPeriod =
        days != days_ || !periodCalendar_ || !(*periodCalendar_ == model_.calendar());
    days_ = std::move(days);
    allDay_.clear();
    const auto& loaded = model_.data();
    for (platform::Date day : days_) {
        std::vector<std::shared_ptr<const core::EventModel>> column;
        // Shared pointers keep the events alive for the chips for as long as allDay_ holds them.
        for (std::size_t index : model_.allDayEventIndexes(day))
            column.push_back(AgendaData::sharedEvent(loaded, index));
        allDay_.push_back(std::move(column));
    }
    if (newPeriod) {
        periodCalendar_ = model_.calendar();
        platform::DateFormatter weekday(model_.calendar());
        weekday.setLocalizedDateFormatFromTemplate(QStringLiteral("EEE"));
        // weekdays_ must end up with one name per entry of days_, because paintEvent() indexes it
        // by column without a check.
        weekdays_.clear();
        for (platform::Date day : days_)
            weekdays_ << weekday.string(day).toUpper();
    }
    // An open card survives a reload if some chip still yields its key; otherwise its event has
    // left the row and the card goes too.
    if (const auto shown = details_.shown()) {
        bool kept = false;
        for (std::size_t column = 0; column < days_.size() && !kept; ++column) {
            for (const auto& event : allDay_[column])
                kept = kept || AgendaCardPresenter::Key::of(*event, days_[column]) == *shown;
        }
        if (!kept)
            details_.close();
    }
    // The number of lines feeds sizeHint(), and the vertical policy is Fixed, so the layout has to
    // ask again for the height.
    updateGeometry();
    itemsChanged();
    update();
}

// Zero or less makes columnWidth() fall back to the widget's own width.
void TimeGridHeader::setColumnsWidth(int viewportWidth) {
    columnsWidth_ = viewportWidth;
    itemsChanged();
    update();
}

// The pane height only sets the cap in allDayHeight(), so an unchanged value needs no new layout.
void TimeGridHeader::setPaneHeight(int height) {
    if (paneHeight_ == height)
        return;
    paneHeight_ = height;
    itemsChanged();
    updateGeometry();
}

std::vector<kit::PaintedItem> TimeGridHeader::paintedItems() {
    using core::L10n;
    const auto& calendar = model_.calendar();
    std::vector<kit::PaintedItem> items;
    for (std::size_t column = 0; column < days_.size(); ++column) {
        const platform::Date day = days_[column];
        kit::PaintedItem header;
        header.rect = dayRect(column).toAlignedRect();
        header.role = QAccessible::ColumnHeader;
        header.name = DayAccessibleText::date(day, calendar);
        if (calendar.isDateInSameDay(day, model_.now()))
            header.description = L10n::text(QStringLiteral("Hoje"), QStringLiteral("Today"));
        // The day is captured by value, so the press opens the day that was announced even if
        // days_ has changed since.
        header.press = [this, day] { model_.show(day, AgendaMode::day); };
        items.push_back(std::move(header));
    }
    const int bandBottom = dayRowHeight + allDayHeight();
    for (std::size_t column = 0; column < days_.size(); ++column) {
        for (std::size_t line = 0; line < allDay_[column].size(); ++line) {
            kit::PaintedItem chip;
            const QRectF rect = chipRect(column, line);
            chip.rect = rect.toAlignedRect();
            chip.name = allDay_[column][line]->title;
            chip.description = allDayText();
            // Lines scrolled out of the all-day band are listed but not shown.
            chip.state.offscreen = rect.top() < dayRowHeight || rect.bottom() > bandBottom;
            // Only the indexes are captured. A refresh between listing and pressing can shorten
            // allDay_, hence the bounds check before they are used.
            chip.press = [this, column, line] {
                if (column >= allDay_.size() || line >= allDay_[column].size())
                    return;
                // Scroll first: openChip() anchors the card to chipRect(), which moves with the
                // scroll offset.
                revealLine(line);
                openChip(column, line);
            };
            items.push_back(std::move(chip));
        }
    }
    return items;
}

// Does nothing when the whole chip is already inside the band. Otherwise the line goes to the top
// of the band, or as near to it as the end of the content allows.
void TimeGridHeader::revealLine(std::size_t line) {
    const int top = static_cast<int>(line) * lineHeight;
    const int band = allDayHeight();
    if (top >= allDayScroll_ && top + EventChipPainter::height <= allDayScroll_ + band)
        return;
    const int hidden = static_cast<int>(allDayLines()) * lineHeight + 4 - band;
    // std::clamp needs an upper bound no lower than the lower one, so a negative overflow is
    // raised to 0.
    allDayScroll_ = std::clamp(top, 0, std::max(0, hidden));
    itemsChanged();
    update();
}

// The caller must pass valid indexes. The card is placed in screen coordinates, hence
// mapToGlobal().
void TimeGridHeader::openChip(std::size_t column, std::size_t line) {
    const QRectF chip = chipRect(column, line);
    details_.open(*allDay_[column][line], days_[column],
                  QRectF(mapToGlobal(chip.topLeft()), chip.size()));
}

std::size_t TimeGridHeader::allDayLines() const {
    std::size_t lines = 0;
    for (const auto& events : allDay_)
        lines = std::max(lines, events.size());
    return lines;
}

// Zero without all-day events, so the widget shrinks to the day row. With a pane of 800 the cap is
// 200, provided one line fits in that; before setPaneHeight() the cap is a single line.
int TimeGridHeader::allDayHeight() const {
    const auto lines = static_cast<int>(allDayLines());
    if (lines == 0)
        return 0;
    const int full = lines * lineHeight + 4;
    // About a quarter of the pane, never less than one line; the rest scrolls.
    const int cap = std::max(lineHeight + 4, paneHeight_ / 4);
    return std::min(full, cap);
}

QSize TimeGridHeader::sizeHint() const {
    return {400, dayRowHeight + allDayHeight()};
}

// The division is in floating point, so rounding does not add up across the columns. The lower
// bounds of 1 avoid dividing by zero without days and a negative width in a very narrow widget.
double TimeGridHeader::columnWidth() const {
    const int width = columnsWidth_ > 0 ? columnsWidth_ : this->width();
    return std::max(1.0, (width - TimeGridBody::gutter) /
                             std::max<double>(1, static_cast<double>(days_.size())));
}

QRectF TimeGridHeader::dayRect(std::size_t column) const {
    return {TimeGridBody::gutter + static_cast<double>(column) * columnWidth(), 0, columnWidth(),
            static_cast<double>(dayRowHeight)};
}

QRectF TimeGridHeader::chipRect(std::size_t column, std::size_t line) const {
    const QRectF day = dayRect(column);
    return {day.left() + 2, dayRowHeight + static_cast<double>(line) * lineHeight - allDayScroll_,
            std::max(1.0, day.width() - 4), static_cast<double>(EventChipPainter::height)};
}

void TimeGridHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& calendar = model_.calendar();
    const QColor text = palette().color(QPalette::WindowText);
    const QFont weekdayFont = pixelFont(font(), 11, QFont::Medium);
    for (std::size_t column = 0; column < days_.size(); ++column) {
        const QRectF cell = dayRect(column);
        const bool today = calendar.isDateInSameDay(days_[column], model_.now());
        const QString number =
            QString::number(calendar.component(platform::CalendarComponent::day, days_[column]));
        // Chosen before measuring, because bold digits can be wider than normal ones.
        const QFont numberFont = pixelFont(font(), 17, today ? QFont::Bold : QFont::Normal);
        const double weekdayWidth =
            QFontMetricsF(weekdayFont).horizontalAdvance(weekdays_[static_cast<qsizetype>(column)]);
        const double numberWidth =
            std::max(28.0, QFontMetricsF(numberFont).horizontalAdvance(number));
        // Centres weekday, gap and number as one group. With a centre of 100, a weekday 24 wide
        // and a number 28 wide, the group takes 58: it starts at 71 and the number at 101.
        const double left = cell.center().x() - (weekdayWidth + 6 + numberWidth) / 2;
        painter.setFont(weekdayFont);
        painter.setPen(today ? orvoBlue() : withAlpha(text, 0.55F));
        painter.drawText(QRectF(left, cell.top(), weekdayWidth, cell.height()), Qt::AlignCenter,
                         weekdays_[static_cast<qsizetype>(column)]);
        const QRectF circle(left + weekdayWidth + 6, cell.center().y() - 14, numberWidth, 28);
        if (today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(orvoBlue());
            // The circle stays 28 across even if the number's rectangle is wider; both share one
            // centre.
            painter.drawEllipse(QRectF(circle.center().x() - 14, circle.top(), 28, 28));
            painter.setBrush(Qt::NoBrush);
        }
        painter.setFont(numberFont);
        painter.setPen(today ? QColor(Qt::white) : text);
        painter.drawText(circle, Qt::AlignCenter, number);
    }
    if (allDayLines() == 0)
        return;
    painter.setFont(pixelFont(font(), 9, QFont::Normal));
    painter.setPen(withAlpha(text, 0.55F));
    painter.drawText(QRectF(0, dayRowHeight, TimeGridBody::gutter - 6, EventChipPainter::height),
                     Qt::AlignRight | Qt::AlignVCenter, allDayText());
    // Keeps half-scrolled chips from painting over the day headers. It is set after the headers
    // and the label, which lie outside this area.
    painter.setClipRect(
        QRect(TimeGridBody::gutter, dayRowHeight, width() - TimeGridBody::gutter, allDayHeight()));
    // Only the lines inside the row: the rest is scrolled out of sight.
    const auto firstLine = static_cast<std::size_t>(allDayScroll_ / lineHeight);
    const auto endLine =
        static_cast<std::size_t>((allDayScroll_ + allDayHeight()) / lineHeight + 1);
    for (std::size_t column = 0; column < days_.size(); ++column) {
        for (std::size_t line = firstLine; line < std::min(endLine, allDay_[column].size()); ++line)
            chips_.paint(painter, palette(), chipRect(column, line).toRect(),
                         *allDay_[column][line], true, {});
    }
}

// The visible part of a chip cut by the upper edge still opens it; one that reaches past the lower
// edge does not respond.
void TimeGridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->position().y() < dayRowHeight)
        return;
    for (std::size_t column = 0; column < days_.size(); ++column) {
        for (std::size_t line = 0; line < allDay_[column].size(); ++line) {
            const QRectF chip = chipRect(column, line);
            if (chip.contains(event->position()) &&
                chip.bottom() <= dayRowHeight + allDayHeight()) {
                openChip(column, line);
                return;
            }
        }
    }
}

// Takes just the positions that the chip handler rejects, so the two areas never overlap. A double
// click in the gutter matches no column.
void TimeGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->position().y() >= dayRowHeight)
        return;
    for (std::size_t column = 0; column < days_.size(); ++column) {
        if (dayRect(column).contains(event->position())) {
            model_.show(days_[column], AgendaMode::day);
            return;
        }
    }
}

void TimeGridHeader::wheelEvent(QWheelEvent* event) {
    const int hidden = static_cast<int>(allDayLines()) * lineHeight + 4 - allDayHeight();
    // An ignored wheel event goes on to the parent widget, so scrolling over the headers, or over
    // a row that fits, is not swallowed here.
    if (hidden <= 0 || event->position().y() < dayRowHeight) {
        event->ignore();
        return;
    }
    // A usual wheel notch is 120 units, which moves the row by 30 pixels; a positive delta scrolls
    // back towards the first line.
    allDayScroll_ = std::clamp(allDayScroll_ - event->angleDelta().y() / 4, 0, hidden);
    itemsChanged();
    update();
}

} // namespace orvo::app
