#pragma once

#include "Tivani/Agenda/AgendaCardPresenter.h"
#include "Tivani/Agenda/EventChipPainter.h"
#include "Tivani/Agenda/MonthCellCapacity.h"
#include "Tivani/Agenda/TimeOfDayTexts.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"
#include "platform/foundation/DateFormatter.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

class AgendaViewModel;

// The month mode: six weeks of seven painted day cells under a row of weekday names. Each
// cell shows its day number, the chips that fit its height and "+N more" for the rest. A
// click on a cell moves the anchor to its day, a double click starts an event there at
// 09:00, a click on a chip opens the event's card and one on "+N more" opens the day.
// Accessibility reads each day, its chips and its "+N more", pressed as those clicks.
class AgendaMonthView final : public QWidget, public kit::PaintedItemSource {
    Q_OBJECT
public:
    static constexpr int cellPadding = 3;
    static constexpr int dayNumberSize = 22;

    AgendaMonthView(AgendaViewModel& model, AgendaEventCardFactory eventCard, QWidget* parent = nullptr);
    ~AgendaMonthView() override;

    const std::vector<platform::Date>& days() const { return days_; }
    double rowHeight() const;
    QRectF cellRect(std::size_t index) const;
    QRectF chipRect(std::size_t index, std::size_t chip) const;
    QRectF overflowRect(std::size_t index) const;
    MonthCellCapacity capacity(std::size_t index) const;
    std::optional<std::size_t> cellAt(QPointF point) const;
    std::optional<AgendaCardPresenter::Key> shownCard() const { return details_.shown(); }

    std::vector<kit::PaintedItem> paintedItems() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    int weekdayRowHeight() const;
    void paintCell(QPainter& painter, std::size_t index);
    void cellItems(std::size_t index, std::vector<kit::PaintedItem>& items);
    void openChip(std::size_t index, std::size_t chip);

    AgendaViewModel& model_;
    AgendaCardPresenter details_;
    EventChipPainter chips_;
    std::vector<platform::Date> days_;
    // Each cell's events, shared with the load.
    std::vector<std::vector<std::shared_ptr<const core::EventModel>>> events_;
    QStringList weekdays_;
    std::optional<TimeOfDayTexts> time_;
    // The day under the first press of a click: a double click keeps it even when the first
    // click moved the grid to another month.
    std::optional<std::size_t> pressCell_;
    std::optional<platform::Date> pressDay_;
};

} // namespace orvo::app
