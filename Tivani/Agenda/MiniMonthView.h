#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QToolButton;

namespace orvo::app {

class AgendaViewModel;

// The sidebar's small month: a title, arrows to browse months, the weekday letters and six
// weeks of day numbers, with today filled in the accent and the anchor's day ringed. The
// month shown follows every change of the anchor; the arrows browse without touching the
// model; a click on a day makes it the anchor.
class MiniMonthView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cellSize{24, 22};

    explicit MiniMonthView(AgendaViewModel& model, QWidget* parent = nullptr);

    platform::Date month() const { return month_; }
    void shift(int months);

    QString monthTitle() const;
    QStringList weekdaySymbols() const;
    // 42 day starts, six whole weeks from the week that holds the month's first day.
    std::vector<platform::Date> days() const;
    // The day under a point of the widget; none outside the grid.
    std::optional<platform::Date> dayAt(QPoint point) const;
    QRect cellRect(int index) const;

    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int headerHeight = 22;
    static constexpr int gap = 6;
    static constexpr int rowGap = 2;
    int gridTop() const { return headerHeight + gap; }
    double columnWidth() const;

    AgendaViewModel& model_;
    platform::Date month_;
    QToolButton* previous_;
    QToolButton* next_;
};

} // namespace orvo::app
