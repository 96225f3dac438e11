#pragma once

#include "Tivani/MonthGrid/CalendarCellPlugin.h"

#include "platform/foundation/Calendar.h"

#include <QStringList>

namespace orvo::app {

// The lunar-calendar line of a day cell: a Chinese public holiday's short name, else the solar
// term of the day, else the lunar day (or, on a lunar month's first day, the month).
class ChineseCalendarCellPlugin final : public CalendarCellPlugin {
public:
    // `holidays` are the titles of the holiday events covering the day, in order; `calendar`
    // is the grid's, whose zone decides the cell's day.
    ChineseCalendarCellPlugin(platform::Date date, const QStringList& holidays,
                              const platform::Calendar& calendar);

    std::optional<QString> text() const override { return text_; }
    std::optional<GridColor> textColor() const override { return textColor_; }
    std::optional<CellFont> font() const override { return font_; }
    std::optional<double> spacing() const override { return 1.0; }
    bool replaceHoliday() const override { return true; }

    // The short name shown for a holiday title: "春节" for "春节 (Spring Festival)"; none for a
    // make-up working day (a title with "班") or a title naming no known holiday.
    static std::optional<QString> shortHolidayName(const QString& title);

private:
    std::optional<QString> text_;
    std::optional<GridColor> textColor_;
    std::optional<CellFont> font_;
};

} // namespace orvo::app
