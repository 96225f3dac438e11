#pragma once

#include "Tivani/Agenda/RoundedStamps.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"
#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Layout/YearLayout.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QAbstractScrollArea>
#include <QStaticText>

#include <map>
#include <optional>
#include <vector>

namespace orvo::app {

class AgendaData;
class AgendaViewModel;

// The year mode: the anchor's twelve months as small painted grids, each day tinted by how
// busy it is in its busiest calendar's colour, with up to three calendar dots and a tooltip.
// A month's name opens it in month mode, a day opens it in day mode. The per-day facts are
// read from the model's day index and matching positions, never from copies of the year's
// events, and are kept until the events, the year or the search change. Accessibility reads
// each month's name and each day as buttons, the day named by the first line of its tooltip.
class AgendaYearView final : public QAbstractScrollArea, public kit::PaintedItemSource {
    Q_OBJECT
public:
    static constexpr int margin = 16;
    static constexpr int spacing = 18;
    static constexpr int minimumMonthHeight = 168;

    // What a day cell draws: the counted events (declined invitations and reminders left
    // out), their calendars busiest first (three at most) and the positions of the events.
    struct Day {
        std::size_t count = 0;
        std::vector<core::CalendarModel> calendars;
        std::vector<std::size_t> indexes;
    };

    explicit AgendaYearView(AgendaViewModel& model, QWidget* parent = nullptr);

    int columns() const;
    int monthHeight() const;
    // In content coordinates (before scrolling).
    QRect monthRect(int month) const;
    QRect monthNameRect(int month) const;
    QRect dayRect(platform::Date day) const;
    std::optional<platform::Date> dayAt(QPoint contentPoint) const;
    std::optional<int> monthNameAt(QPoint contentPoint) const;
    const Day* day(platform::Date start) const;
    // The tooltip as shown: rich text whose visible text is the day's summary as typed.
    QString tooltipHtml(platform::Date day) const;
    std::optional<platform::Date> hoveredDay() const { return hovered_; }

    std::vector<kit::PaintedItem> paintedItems() override;
    QPoint itemOrigin() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    mutable std::vector<QStaticText> numbers_;
    mutable std::vector<QStaticText> boldNumbers_;
    // Cell backgrounds and calendar dots.
    RoundedStamps stamps_;
    struct Month {
        platform::Date start;
        QString name;
        std::vector<std::vector<std::optional<platform::Date>>> grid;
        // Beside the grid, whether each cell's day is a weekend day.
        std::vector<std::vector<bool>> weekend;
    };

    static Month monthOf(platform::Date start, QString name, const platform::Calendar& calendar);
    void refresh();
    void summarise();
    void summariseDay(platform::Date day, const AgendaData& loaded, const std::vector<bool>& shown);
    void updateScrollRange();
    QRect daysArea(int month) const;
    QRect cellRect(int month, int row, int column) const;
    // The same cell in a month's days area, for a caller that has the area already.
    static QRect cellIn(QRect area, int row, int column);
    QPoint toContent(QPoint viewportPoint) const;
    void paintMonth(QPainter& painter, int month);
    void paintDay(QPainter& painter, QRect cell, platform::Date day, int dayOfMonth, bool weekend,
                  platform::Date today);
    // The day numbers drawn, shaped once: 1 to 31, regular and bold.
    const QStaticText& dayNumberText(int dayOfMonth, bool bold) const;
    void setHovered(std::optional<platform::Date> day);
    // The tooltip's text before it is made rich text.
    QString tooltipText(platform::Date day) const;
    void monthItems(int month, std::vector<kit::PaintedItem>& items) const;

    AgendaViewModel& model_;
    std::vector<Month> months_;
    // The calendar the months were made in.
    std::optional<platform::Calendar> monthsCalendar_;
    QStringList weekdays_;
    std::map<platform::Date, Day> days_;
    // What the per-day facts were made from.
    struct Source {
        const AgendaData* data = nullptr;
        QString search;
        platform::Date yearStart;
        friend bool operator==(const Source&, const Source&) = default;
    };
    Source source_;
    std::optional<platform::Date> hovered_;
};

} // namespace orvo::app
