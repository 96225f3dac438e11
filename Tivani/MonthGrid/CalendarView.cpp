/*
 * Lays out the month as a grid of widgets and paints the weekday bands and the month outline
 * behind them. A new week count makes rebuild() replace the cells, which then follow the view
 * model through streams of their own. Sizes and week numbers go through applySizes(), which fixes
 * the widget sizes and calls updateOutline() to recompute the painted shapes. Those shapes come
 * from cellRect() and the stored sizes, not from the widgets, so both sides must round alike. The
 * view also reports an empty hover when the pointer leaves the days.
 */
#include "Tivani/MonthGrid/CalendarView.h"

#include "Tivani/MonthGrid/WeekDayCellView.h"
#include "Tivani/MonthGrid/WeekNumberCellView.h"

#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOnMainNow.h"
#include "platform/rx/Share.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace orvo::app {

namespace {

namespace rx = platform::rx;

constexpr double outlineRadius = 6;
constexpr double outlineWidth = 1.5;
constexpr double bandRadius = 6;

// Grows the rectangle to whole device pixels. At scale 2, a left edge of 10.3 becomes floor(20.6)
// / 2 = 10 and a right edge of 20.3 becomes ceil(40.6) / 2 = 20.5. A scale of zero or less leaves
// it unchanged.
QRectF snappedOutward(const QRectF& rect, double scale) {
    if (scale <= 0)
        return rect;
    const double left = std::floor(rect.left() * scale) / scale;
    const double top = std::floor(rect.top() * scale) / scale;
    const double right = std::ceil(rect.right() * scale) / scale;
    const double bottom = std::ceil(rect.bottom() * scale) / scale;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Points closer than the tolerance to the last kept one add nothing but tiny edges; the last
// one is dropped too when it closes onto the first.
std::vector<QPointF> cleaned(const QPolygonF& points, double tolerance) {
    std::vector<QPointF> kept;
    for (const QPointF& point : points) {
        if (kept.empty() || QLineF(kept.back(), point).length() > tolerance)
            kept.push_back(point);
    }
    if (kept.size() >= 2 && QLineF(kept.back(), kept.front()).length() <= tolerance)
        kept.pop_back();
    return kept;
}

// Divides by the distance between the two points, so they must differ; addRounded() handles
// coinciding points before it calls this.
QPointF towards(QPointF from, QPointF to, double distance) {
    const QLineF line(from, to);
    return from + (to - from) * (distance / line.length());
}

// Adds a closed polygon with its corners rounded. Each corner is cut short on both edges and
// bridged by a quadratic curve whose control point is the corner itself. Fewer than three points
// enclose no area and add nothing.
void addRounded(QPainterPath& path, const std::vector<QPointF>& points, double radius) {
    const std::size_t count = points.size();
    if (count < 3)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero at the
        // first point, whose predecessor is the last.
        const QPointF a = points[(i + count - 1) % count];
        const QPointF b = points[i];
        const QPointF c = points[(i + 1) % count];
        const double incoming = QLineF(a, b).length();
        const double outgoing = QLineF(b, c).length();
        if (incoming <= 0 || outgoing <= 0) {
            i == 0 ? path.moveTo(b) : path.lineTo(b);
            continue;
        }
        // Half of an edge is the most a corner may use, so the curves at its two ends cannot
        // overlap: on an edge of 8 the radius of 6 shrinks to 4.
        const double r = std::min({radius, incoming / 2, outgoing / 2});
        const QPointF start = towards(b, a, r);
        i == 0 ? path.moveTo(start) : path.lineTo(start);
        path.quadTo(b, towards(b, c, r));
    }
    path.closeSubpath();
}

} // namespace

CalendarView::CalendarView(std::shared_ptr<CalendarViewModel> viewModel,
                           rx::Observer<std::optional<platform::Date>> hoverObserver,
                           rx::Observer<platform::Date> clickObserver,
                           rx::Observer<platform::Date> doubleClickObserver,
                           CalendarCellView::MonotonicClock clock, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), hoverObserver_(std::move(hoverObserver)),
      clickObserver_(std::move(clickObserver)),
      doubleClickObserver_(std::move(doubleClickObserver)), clock_(std::move(clock)),
      gridDisposeBag_(std::make_unique<rx::DisposeBag>()) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    // Ties the view's size to the layout's size hint, so the view follows the fixed sizes that
    // applySizes() gives the cells.
    grid_->setSizeConstraint(QLayout::SetFixedSize);
    devicePixelRatio_ = devicePixelRatioF();

    const auto onMain = [](const auto& stream) { return stream | rx::observeOnMainNow(); };
    disposeBag_.insert(onMain(viewModel_->cellSize()).subscribe([this](QSizeF size) {
        cellSize_ = size;
        applySizes();
    }));
    // Missing numbers mean the column is hidden. Its width comes from a separate stream and is
    // kept meanwhile, ready for when the column returns.
    disposeBag_.insert(onMain(viewModel_->weekNumbers())
                           .subscribe([this](const std::optional<std::vector<int>>& numbers) {
                               weekNumbersHidden_ = !numbers;
                               applySizes();
                           }));
    disposeBag_.insert(onMain(viewModel_->weekNumbersWidth()).subscribe([this](double width) {
        weekNumbersWidth_ = width;
        applySizes();
    }));
    disposeBag_.insert(
        onMain(viewModel_->weekDays()).subscribe([this](const std::vector<WeekDay>& days) {
            weekDays_ = days;
            updateOutline();
        }));
    disposeBag_.insert(onMain(viewModel_->showMonthOutline()).subscribe([this](bool show) {
        showOutline_ = show;
        update();
    }));
    disposeBag_.insert(
        onMain(viewModel_->weekCount()).subscribe([this](int count) { rebuild(count); }));
    disposeBag_.insert(onMain(viewModel_->cellViewModelsObservable())
                           .subscribe([this](const std::vector<CalendarCellViewModel>& cells) {
                               // Hover, selection or event changes leave dates and month
                               // membership alone, so they skip the costly path union. The sizes
                               // are compared first because this form of std::mismatch reads as
                               // many elements from the second range as the first one has.
                               const bool monthChanged =
                                   cells.size() != cells_.size() ||
                                   std::mismatch(
                                       cells.begin(), cells.end(), cells_.begin(),
                                       [](const auto& a, const auto& b) {
                                           return a.date == b.date && a.inMonth == b.inMonth;
                                       }).first != cells.end();
                               // Stored before updateOutline(), which reads cells_.
                               cells_ = cells;
                               if (monthChanged)
                                   updateOutline();
                           }));
}

CalendarView::~CalendarView() = default;

void CalendarView::rebuild(int weekCount) {
    // Another month with the same number of weeks keeps its widgets; their streams bring in the
    // new days.
    if (weekCount == weekCount_)
        return;
    weekCount_ = weekCount;
    gridDisposeBag_ = std::make_unique<rx::DisposeBag>();
    for (QWidget* cell : headerCells_)
        delete cell;
    for (QWidget* cell : weekNumberCells_)
        delete cell;
    for (const auto& cell : dayCells_)
        delete cell.data();
    // The lists must be emptied along with the deletes, since applySizes() below walks them and
    // would otherwise touch destroyed widgets.
    headerCells_.clear();
    weekNumberCells_.clear();
    dayCells_.clear();

    const auto textScaling = viewModel_->textScaling();
    // The corner above the week numbers goes in first: applySizes() treats headerCells_[0] as the
    // one header with the width of the number column.
    auto* corner = new QWidget(this);
    corner->installEventFilter(this);
    grid_->addWidget(corner, 0, 0);
    headerCells_.push_back(corner);
    // Column 0 belongs to the week numbers, so weekday p sits in column p + 1. A list too short
    // for this position is skipped, and the header receives no new title from it.
    for (int position = 0; position < 7; ++position) {
        const auto title =
            viewModel_->weekDays() |
            rx::compactMap([position](const std::vector<WeekDay>& days) -> std::optional<QString> {
                if (static_cast<std::size_t>(position) >= days.size())
                    return std::nullopt;
                return days[static_cast<std::size_t>(position)].title;
            }) |
            rx::distinctUntilChanged();
        auto* header = new WeekDayCellView(title, textScaling, this);
        header->installEventFilter(this);
        grid_->addWidget(header, 0, position + 1);
        headerCells_.push_back(header);
    }
    // Week r sits in grid row r + 1, below the headers. Hidden numbers, or a list shorter than
    // this row, emit nothing.
    for (int row = 0; row < weekCount; ++row) {
        const auto number =
            viewModel_->weekNumbers() |
            rx::compactMap(
                [row](const std::optional<std::vector<int>>& numbers) -> std::optional<int> {
                    if (!numbers || static_cast<std::size_t>(row) >= numbers->size())
                        return std::nullopt;
                    return (*numbers)[static_cast<std::size_t>(row)];
                }) |
            rx::distinctUntilChanged();
        auto* cell = new WeekNumberCellView(number, textScaling, this);
        cell->installEventFilter(this);
        grid_->addWidget(cell, row + 1, 0);
        weekNumberCells_.push_back(cell);
    }
    // Places the days row by row: k = 9 goes to row 9 / 7 + 1 = 2 and column 9 % 7 + 1 = 3. Each
    // cell picks its own entry out of the full list, and distinctUntilChanged holds back equal
    // models, so moving the hover updates the cells it affects and not the whole month.
    for (int k = 0; k < weekCount * 7; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const auto model = viewModel_->cellViewModelsObservable() |
                           rx::compactMap([index](const std::vector<CalendarCellViewModel>& cells)
                                              -> std::optional<CalendarCellViewModel> {
                               if (index >= cells.size())
                                   return std::nullopt;
                               return cells[index];
                           }) |
                           rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
        auto* cell =
            new CalendarCellView(model, hoverObserver_, clickObserver_, doubleClickObserver_,
                                 viewModel_->calendarScaling(), textScaling, clock_, this);
        grid_->addWidget(cell, k / 7 + 1, k % 7 + 1);
        dayCells_.emplace_back(cell);
    }
    // The new widgets have no fixed size yet, and the outline depends on how many day cells exist.
    applySizes();
}

// Safe to run in any state of the grid, including before the first rebuild, when the cell lists
// are empty. Widgets take whole sizes, so the fractional ones are rounded here, and cellRect() has
// to round the same way for the outline to meet the cells.
void CalendarView::applySizes() {
    const QSize cell(static_cast<int>(std::lround(cellSize_.width())),
                     static_cast<int>(std::lround(cellSize_.height())));
    const int numbersWidth =
        weekNumbersHidden_ ? 0 : static_cast<int>(std::lround(weekNumbersWidth_));
    // Index 0 is the corner, as wide as the number column; the seven weekday headers are as wide
    // as the days.
    for (std::size_t k = 0; k < headerCells_.size(); ++k)
        headerCells_[k]->setFixedSize(k == 0 ? QSize(numbersWidth, cell.height()) : cell);
    for (QWidget* number : weekNumberCells_)
        number->setFixedSize(numbersWidth, cell.height());
    headerCells_.empty() ? void() : headerCells_[0]->setVisible(!weekNumbersHidden_);
    for (QWidget* number : weekNumberCells_)
        number->setVisible(!weekNumbersHidden_);
    for (const auto& day : dayCells_)
        day->setFixedSize(cell);
    updateOutline();
}

// Computes where day k lies in the view. With numbers 20 wide and cells of 40 by 30, k = 9 is
// column 2 of the second week: x = 20 + 2 * 40 = 100 and y = (1 + 1) * 30 = 60, the extra 1 being
// the header row.
QRectF CalendarView::cellRect(std::size_t index) const {
    const double numbersWidth = weekNumbersHidden_ ? 0 : std::round(weekNumbersWidth_);
    const double width = std::round(cellSize_.width());
    const double height = std::round(cellSize_.height());
    return QRectF(numbersWidth + static_cast<double>(index % 7) * width,
                  static_cast<double>(index / 7 + 1) * height, width, height);
}

void CalendarView::updateOutline() {
    std::vector<QRectF> monthCells;
    // Bounded by both lists, because the models and the week count arrive on separate streams and
    // may differ in length for a moment.
    for (std::size_t k = 0; k < cells_.size() && k < dayCells_.size(); ++k) {
        if (cells_[k].inMonth)
            monthCells.push_back(cellRect(k));
    }
    outline_ = outlinePath(monthCells, devicePixelRatio_);
    const double numbersWidth = weekNumbersHidden_ ? 0 : std::round(weekNumbersWidth_);
    bands_ =
        bandRects(weekDays_, QSizeF(std::round(cellSize_.width()), std::round(cellSize_.height())),
                  numbersWidth, std::max(weekCount_, 0));
    // bandRects() starts the bands at y = 0, so they are moved down by one row to begin below the
    // headers.
    for (auto& band : bands_)
        band.translate(0, std::round(cellSize_.height()));
    update();
}

// Merges the month's cells into one shape and rounds its corners. An empty list gives an empty
// path, which paintEvent() skips.
QPainterPath CalendarView::outlinePath(const std::vector<QRectF>& monthCells,
                                       double devicePixelRatio) {
    QPainterPath merged;
    for (const QRectF& cell : monthCells) {
        QPainterPath piece;
        // Growing by 1 on each side makes neighbouring cells overlap instead of merely touching,
        // so the union leaves no seams between them. It also sets the line slightly outside the
        // days.
        piece.addRect(snappedOutward(cell.adjusted(-1, -1, 1, 1), devicePixelRatio));
        merged = merged.isEmpty() ? piece : merged.united(piece);
    }
    QPainterPath outline;
    if (merged.isEmpty())
        return outline;
    // Half a device pixel, for example 0.25 at a ratio of 2; a ratio that is not positive counts
    // as 1.
    const double tolerance = 0.5 / (devicePixelRatio > 0 ? devicePixelRatio : 1);
    for (const QPolygonF& polygon : merged.simplified().toSubpathPolygons())
        addRounded(outline, cleaned(polygon, tolerance), outlineRadius);
    return outline;
}

// Joins neighbouring highlighted weekdays into one band. Positions 5 and 6 with cells 40 wide and
// numbers 20 wide give one band at x = 20 + 5 * 40 = 220, 80 wide; positions 0 and 6 give two
// bands.
std::vector<QRectF> CalendarView::bandRects(const std::vector<WeekDay>& weekDays, QSizeF cellSize,
                                            double weekNumbersWidth, int weekCount) {
    std::vector<QRectF> bands;
    std::size_t position = 0;
    while (position < weekDays.size()) {
        if (!weekDays[position].isHighlighted) {
            ++position;
            continue;
        }
        const std::size_t start = position;
        // Stops one past the run, so position - start is the number of days in it.
        while (position < weekDays.size() && weekDays[position].isHighlighted)
            ++position;
        bands.emplace_back(weekNumbersWidth + static_cast<double>(start) * cellSize.width(), 0,
                           static_cast<double>(position - start) * cellSize.width(),
                           cellSize.height() * weekCount);
    }
    return bands;
}

// Qt paints a parent before its children, so the bands and the outline lie beneath the cells.
// Colours are resolved here, which is why a palette change needs just a repaint.
void CalendarView::paintEvent(QPaintEvent*) {
    const bool isDark = kit::OrvoAdaptiveColor::isDark(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GridColor::quaternaryLabel().resolved(isDark));
    for (const QRectF& band : bands_)
        painter.drawRoundedRect(band, bandRadius, bandRadius);
    if (showOutline_ && !outline_.isEmpty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(GridColor::secondaryLabel().resolved(isDark), outlineWidth));
        painter.drawPath(outline_);
    }
}

// Qt sends no leave event to a parent when the pointer moves onto one of its children, so this
// marks the pointer leaving the whole grid.
void CalendarView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hoverObserver_.onNext(std::nullopt);
}

bool CalendarView::eventFilter(QObject* watched, QEvent* event) {
    // The pointer over the headers or week numbers is outside the day area.
    if (event->type() == QEvent::Enter)
        hoverObserver_.onNext(std::nullopt);
    // The event is observed, not consumed, so the headers and number cells still receive it.
    return QWidget::eventFilter(watched, event);
}

void CalendarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void CalendarView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move may bring the popover onto a screen of another pixel density.
    if (devicePixelRatioF() != devicePixelRatio_) {
        // Stored before the update because updateOutline() snaps to this ratio. The bands do not
        // depend on it.
        devicePixelRatio_ = devicePixelRatioF();
        updateOutline();
    }
}

} // namespace orvo::app
