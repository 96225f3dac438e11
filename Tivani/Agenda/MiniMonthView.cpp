/*
 * Paints a month grid by hand and turns clicks back into dates. `days` gives the dates and
 * `cellRect` their places, and painting and hit testing both go through these two, so an index
 * means the same day in each. The month shown is kept apart from the model's anchor: the arrows
 * change only the former, a click sets only the latter, and the anchor's change signal brings the
 * two together again. The calendar, the current time and the anchor are read from the model at
 * each paint, so a change of calendar or time needs no more than a repaint.
 */
#include "Tivani/Agenda/MiniMonthView.h"

#include "Tivani/Agenda/AgendaPainting.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/OrvoBlue.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/YearLayout.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextCase.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace orvo::app {

using AgendaPainting::pixelFont;

namespace {

using platform::CalendarComponent;
using platform::Date;

// The button is made without a parent; the constructor must give it one, which then owns it. It
// shows only an icon, so the name serves screen readers and the tooltip.
QToolButton* arrow(const QString& symbol, const QString& name, const QColor& color) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(kit::OrvoSymbols::icon(symbol, color));
    button->setIconSize(QSize(10, 10));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(20, 20);
    return button;
}

// Five rows are not enough for every month: 31 days starting in the last column need 6 + 31 = 37
// cells, more than 35. A constant count also keeps the height the same from month to month.
constexpr int weeks = 6;

} // namespace

// The month is held as some moment inside it, here the anchor itself; `days` reduces it to the
// first day when needed.
MiniMonthView::MiniMonthView(AgendaViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), month_(model.anchor()) {
    using core::L10n;
    const QColor text = palette().color(QPalette::WindowText);
    previous_ =
        arrow(QStringLiteral("chevron.backward"),
              L10n::text(QStringLiteral("Mês anterior"), QStringLiteral("Previous month")), text);
    next_ = arrow(QStringLiteral("chevron.forward"),
                  L10n::text(QStringLiteral("Próximo mês"), QStringLiteral("Next month")), text);
    previous_->setParent(this);
    next_->setParent(this);
    connect(previous_, &QToolButton::clicked, this, [this] { shift(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { shift(1); });
    // Discards any browsing with the arrows and returns to the month of the new anchor.
    connect(&model_, &AgendaViewModel::anchorChanged, this, [this] {
        month_ = model_.anchor();
        update();
    });
    connect(&model_, &AgendaViewModel::calendarChanged, this, qOverload<>(&QWidget::update));
    connect(&model_, &AgendaViewModel::nowChanged, this, qOverload<>(&QWidget::update));
    // The fixed vertical policy holds the height at `sizeHint`; extra width is shared among the
    // columns.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Negative values go back. If the calendar cannot compute the new date, the month stays as it is.
void MiniMonthView::shift(int months) {
    month_ =
        model_.calendar().dateByAdding(CalendarComponent::month, months, month_).value_or(month_);
    update();
}

// The template leaves the order of month and year to the locale. Some languages, Portuguese among
// them, write month names in lower case, hence the capital for a title.
QString MiniMonthView::monthTitle() const {
    const auto& calendar = model_.calendar();
    return platform::uppercasingFirstCharacter(
        platform::DateFormatter::fromTemplate(QStringLiteral("MMMMyyyy"), calendar).string(month_),
        calendar.locale());
}

QStringList MiniMonthView::weekdaySymbols() const {
    return core::YearLayout::weekdaySymbols(model_.calendar());
}

// Goes back from the first of the month to the start of its week, then counts forward. If the
// month starts on a Wednesday and weeks on Monday, the grid starts two days earlier and index 2 is
// the first of the month.
std::vector<Date> MiniMonthView::days() const {
    const auto& calendar = model_.calendar();
    const Date first = calendar.startOf(CalendarComponent::month, month_).value_or(month_);
    const Date start = core::CalendarPeriod::startOfWeek(first, calendar);
    std::vector<Date> days;
    days.reserve(weeks * 7);
    for (int i = 0; i < weeks * 7; ++i) {
        // Adding calendar days rather than spans of 24 hours keeps one cell per day across clock
        // changes.
        if (const auto day = calendar.dateByAdding(CalendarComponent::day, i, start))
            days.push_back(calendar.startOfDay(*day));
    }
    return days;
}

double MiniMonthView::columnWidth() const {
    // The floor keeps columns usable in a very narrow widget. The width stays fractional so that
    // rounding does not add up across the seven columns.
    return std::max(10.0, width() / 7.0);
}

// Centres a cell of fixed size in its column. At a width of 168 the columns are 24 wide, so index
// 9 falls in row 2, column 2, with left 48 and top 28 + 2 * 24 = 76.
QRect MiniMonthView::cellRect(int index) const {
    // Row 0 holds the weekday letters; the days start on row 1.
    const int row = index / 7 + 1;
    const int column = index % 7;
    const double left = column * columnWidth() + (columnWidth() - cellSize.width()) / 2.0;
    const int top = gridTop() + row * (cellSize.height() + rowGap);
    return QRect(static_cast<int>(left), top, cellSize.width(), cellSize.height());
}

// The weekday letters, the gaps between rows and the space beside cells in wide columns belong to
// no cell, so a point there yields no day.
std::optional<Date> MiniMonthView::dayAt(QPoint point) const {
    const auto all = days();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (cellRect(static_cast<int>(i)).contains(point))
            return all[i];
    }
    return std::nullopt;
}

// 7 * 24 = 168 wide and 28 + 7 * 24 = 196 high; the extra row is for the weekday letters.
QSize MiniMonthView::sizeHint() const {
    return {7 * cellSize.width(), gridTop() + (weeks + 1) * (cellSize.height() + rowGap)};
}

// Keeps the arrows at the right edge. The next arrow moves first because the previous one is
// placed from it, and painting ends the title at the previous one.
void MiniMonthView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    next_->move(width() - next_->width(), 1);
    previous_->move(next_->x() - previous_->width(), 1);
}

void MiniMonthView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The shown month is not changed here but through the anchor's signal, so a click on a pale
    // day of a neighbouring month also moves the view to that month.
    if (const auto day = dayAt(event->position().toPoint()))
        model_.setAnchor(*day);
}

void MiniMonthView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& calendar = model_.calendar();
    const QColor primary = palette().color(QPalette::WindowText);
    QColor secondary = primary;
    secondary.setAlphaF(0.55F);
    QColor outside = secondary;
    // Fainter than the weekday letters: 0.55 * 0.6 gives an opacity of about 0.33.
    outside.setAlphaF(secondary.alphaF() * 0.6F);

    painter.setFont(pixelFont(font(), 13, QFont::DemiBold));
    painter.setPen(primary);
    const QRect titleRect(0, 0, previous_->x() - 4, headerHeight);
    painter.drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(monthTitle(), Qt::ElideRight, titleRect.width()));

    painter.setFont(pixelFont(font(), 10, QFont::Medium));
    painter.setPen(secondary);
    const QStringList symbols = weekdaySymbols();
    for (int column = 0; column < symbols.size(); ++column) {
        // Row 0 of the grid, which `cellRect` leaves free by starting the days at row 1.
        const QRect header(static_cast<int>(column * columnWidth()), gridTop(),
                           static_cast<int>(columnWidth()), cellSize.height());
        painter.drawText(header, Qt::AlignCenter, symbols.at(column));
    }

    const QFont regular = pixelFont(font(), 11, QFont::Normal);
    const QFont bold = pixelFont(font(), 11, QFont::Bold);
    const Date now = model_.now();
    const Date anchor = model_.anchor();
    const auto all = days();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Date day = all[i];
        const bool today = calendar.isDateInSameDay(day, now);
        const bool selected = calendar.isDateInSameDay(day, anchor);
        const bool inMonth = calendar.isDate(day, month_, CalendarComponent::month);
        const QRectF cell = cellRect(static_cast<int>(i));
        const double diameter = std::min(cell.width(), cell.height());
        const QRectF circle(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2,
                            diameter, diameter);
        // Today takes precedence: when the anchor is also today, the disc is drawn without a ring.
        if (today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(orvoBlue());
            painter.drawEllipse(circle);
        } else if (selected) {
            painter.setPen(QPen(orvoBlue(), 1.5));
            // Clears the brush an earlier cell may have set for today; otherwise the ring would be
            // filled.
            painter.setBrush(Qt::NoBrush);
            // Half the pen width of 1.5 is taken off each side, so the stroke stays within the
            // circle.
            painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        painter.setFont(today ? bold : regular);
        // The pen has to be set again after the circle. White comes first because the number of
        // today lies on the filled disc, even when the day is outside the shown month.
        painter.setPen(today ? QColor(Qt::white) : inMonth ? primary : outside);
        painter.drawText(cell, Qt::AlignCenter,
                         QString::number(calendar.component(CalendarComponent::day, day)));
    }
}

} // namespace orvo::app
