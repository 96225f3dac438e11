#pragma once

#include "Tivani/Agenda/AgendaCardPresenter.h"
#include "Tivani/Agenda/EventChipPainter.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"
#include "platform/foundation/Calendar.h"

#include <QWidget>

#include <memory>

#include <optional>
#include <vector>

namespace orvo::app {

class AgendaViewModel;

// The part of the day and week grids above the hours: one header per day (today's number on
// the accent circle) and the all-day row of filled chips. The all-day row takes at most
// about a quarter of the pane and scrolls with the wheel beyond that. A double click on a
// header opens that day in day mode; a click on a chip opens the event's card. Accessibility
// reads each day's header and each chip, pressed as those clicks.
class TimeGridHeader final : public QWidget, public kit::PaintedItemSource {
    Q_OBJECT
public:
    static constexpr int dayRowHeight = 40;
    static constexpr int chipSpacing = 2;

    TimeGridHeader(AgendaViewModel& model, AgendaEventCardFactory eventCard, QWidget* parent = nullptr);

    void setColumnsWidth(int viewportWidth);
    void setPaneHeight(int height);
    std::size_t allDayLines() const;
    int allDayHeight() const;
    QRectF chipRect(std::size_t column, std::size_t line) const;
    QRectF dayRect(std::size_t column) const;
    // Each column's all-day events, shared with the load.
    const std::vector<std::vector<std::shared_ptr<const core::EventModel>>>& allDay() const {
        return allDay_;
    }
    std::optional<AgendaCardPresenter::Key> shownCard() const { return details_.shown(); }

    QSize sizeHint() const override;
    std::vector<kit::PaintedItem> paintedItems() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh();
    double columnWidth() const;
    void openChip(std::size_t column, std::size_t line);
    // Scrolls the all-day row until the line shows, for a press that did not come from the
    // pointer.
    void revealLine(std::size_t line);

    AgendaViewModel& model_;
    AgendaCardPresenter details_;
    EventChipPainter chips_;
    std::vector<platform::Date> days_;
    std::vector<std::vector<std::shared_ptr<const core::EventModel>>> allDay_;
    QStringList weekdays_;
    // The calendar the weekday names were made in.
    std::optional<platform::Calendar> periodCalendar_;
    int columnsWidth_ = 0;
    int paneHeight_ = 0;
    int allDayScroll_ = 0;
};

} // namespace orvo::app
