#pragma once

#include "Tivani/MonthGrid/CalendarCellView.h"
#include "Tivani/MonthGrid/CalendarViewModel.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QGridLayout;

namespace orvo::app {

// The popover's month grid: week numbers and seven weekday columns under their headers, a
// rounded band behind each run of highlighted weekdays and an outline around the month's
// days. The grid is rebuilt only when the week count changes; every other change reaches the
// existing cells through their streams, and a cell repaints only when its own model changed.
// The hovered, clicked and double-clicked days go to the three observers.
class CalendarView final : public QWidget {
    Q_OBJECT
public:
    CalendarView(std::shared_ptr<CalendarViewModel> viewModel,
                 platform::rx::Observer<std::optional<platform::Date>> hoverObserver,
                 platform::rx::Observer<platform::Date> clickObserver,
                 platform::rx::Observer<platform::Date> doubleClickObserver,
                 CalendarCellView::MonotonicClock clock = CalendarCellView::systemClock(),
                 QWidget* parent = nullptr);
    ~CalendarView() override;

    // The current grid's day cells, in cell order.
    const std::vector<QPointer<CalendarCellView>>& dayCells() const { return dayCells_; }
    bool isWeekNumberColumnHidden() const { return weekNumbersHidden_; }
    int builtWeekCount() const { return weekCount_; }
    const QPainterPath& outline() const { return outline_; }
    // The bands behind highlighted weekdays, in this view's coordinates.
    const std::vector<QRectF>& bands() const { return bands_; }
    bool isOutlineShown() const { return showOutline_; }

    // The month's outline: the union of the in-month cells, each grown by a point and snapped
    // outward to whole device pixels, traced with rounded corners.
    static QPainterPath outlinePath(const std::vector<QRectF>& monthCells, double devicePixelRatio);
    // One rectangle per run of consecutive highlighted positions.
    static std::vector<QRectF> bandRects(const std::vector<WeekDay>& weekDays, QSizeF cellSize,
                                         double weekNumbersWidth, int weekCount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void rebuild(int weekCount);
    void applySizes();
    void updateOutline();
    QRectF cellRect(std::size_t index) const;

    std::shared_ptr<CalendarViewModel> viewModel_;
    platform::rx::Observer<std::optional<platform::Date>> hoverObserver_;
    platform::rx::Observer<platform::Date> clickObserver_;
    platform::rx::Observer<platform::Date> doubleClickObserver_;
    CalendarCellView::MonotonicClock clock_;
    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> headerCells_;
    std::vector<QWidget*> weekNumberCells_;
    std::vector<QPointer<CalendarCellView>> dayCells_;
    int weekCount_ = -1;
    QSizeF cellSize_{25, 25};
    double weekNumbersWidth_ = 0;
    bool weekNumbersHidden_ = true;
    bool showOutline_ = true;
    std::vector<WeekDay> weekDays_;
    std::vector<CalendarCellViewModel> cells_;
    double devicePixelRatio_ = 1;
    QPainterPath outline_;
    std::vector<QRectF> bands_;
    // Last, so that every subscription ends before what it uses.
    std::unique_ptr<platform::rx::DisposeBag> gridDisposeBag_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
