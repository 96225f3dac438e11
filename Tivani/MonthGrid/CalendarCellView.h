#pragma once

#include "Tivani/MonthGrid/CalendarCellViewModel.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvo::app {

// One day of the month grid, painted: the day number, the decoration line, the event dots (a
// gradient bar past three colours) and a rounded border for today, the selection and the
// hover. It reports the pointer entering, a click and a double click, each with its day. The
// grid sizes it; it never decides its own size. Accessibility reads it as a button named by
// its date, selected with the day, whose press is a click.
class CalendarCellView final : public QWidget, public kit::PaintedItemSource {
    Q_OBJECT
public:
    // Seconds on a clock that only moves forward, for telling double clicks.
    using MonotonicClock = std::function<double()>;

    // How many dots a cell shows before it draws one bar instead.
    static constexpr std::size_t maximumDots = 3;

    CalendarCellView(const platform::rx::Observable<CalendarCellViewModel>& viewModel,
                     platform::rx::Observer<std::optional<platform::Date>> hoverObserver,
                     platform::rx::Observer<platform::Date> clickObserver,
                     platform::rx::Observer<platform::Date> doubleClickObserver,
                     const platform::rx::Observable<double>& calendarScaling,
                     const platform::rx::Observable<double>& textScaling, MonotonicClock clock,
                     QWidget* parent = nullptr);

    const std::optional<CalendarCellViewModel>& model() const { return model_; }
    // What the cell draws, measured once per model and scaling, for tests and painting.
    struct Layout {
        QRectF number;
        std::optional<QRectF> pluginText;
        std::vector<QRectF> dots; // empty when a bar is drawn
        std::optional<QRectF> bar;
        double borderWidth = 0;
    };
    Layout contentLayout() const;
    int repaints() const { return repaints_; }

    static MonotonicClock systemClock();

    std::optional<kit::PaintedItem> hostItem() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show(const CalendarCellViewModel& model);
    void click(platform::Date date);
    QFont numberFont() const;
    std::optional<QFont> pluginFont() const;

    platform::rx::DisposeBag disposeBag_;
    platform::rx::Observer<std::optional<platform::Date>> hoverObserver_;
    platform::rx::Observer<platform::Date> clickObserver_;
    platform::rx::Observer<platform::Date> doubleClickObserver_;
    MonotonicClock clock_;
    std::optional<CalendarCellViewModel> model_;
    std::vector<GridColor> dots_;
    QString dayNumber_;
    double calendarScaling_ = 1;
    double textScaling_ = 1;
    double previousClickTime_ = 0;
    std::optional<platform::Date> previousClickDate_;
    bool pressed_ = false;
    int repaints_ = 0;
};

} // namespace orvo::app
