#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/DateFormatterStyles.h"
#include "platform/foundation/Locale.h"

#include <QString>

#include <memory>

namespace orvo::platform {

// "in 5 minutes", "yesterday", "há 2 dias", through ICU's relative formatter, which is
// built on first use after a change and kept.
class RelativeDateTimeFormatter {
public:
    // full "in 2 weeks", short_ "in 2 wk.", abbreviated "in 2w", spellOut "in two weeks".
    enum class UnitsStyle { full, short_, abbreviated, spellOut };
    // "in 1 day" or "tomorrow"; the raw values are the platform's.
    enum class DateTimeStyle { numeric = 0, named = 1 };

    // An empty locale formats as "en_US_POSIX".
    explicit RelativeDateTimeFormatter(const Locale& locale);
    ~RelativeDateTimeFormatter();
    RelativeDateTimeFormatter(const RelativeDateTimeFormatter&) = delete;
    RelativeDateTimeFormatter& operator=(const RelativeDateTimeFormatter&) = delete;

    void setUnitsStyle(UnitsStyle style);
    void setDateTimeStyle(DateTimeStyle style);
    void setFormattingContext(FormattingContext context);

    // The distance from `relativeTo` to `date` in the calendar, told in the largest unit
    // in which it is at least one, from seconds up to years (weeks included), with the
    // smaller units dropped: 1 day and 5 hours ahead is "tomorrow" or "in 1 day".
    QString localizedString(Date date, Date relativeTo, const Calendar& calendar) const;
    // The distance from the day of `relativeTo` to the day of `date`, in the largest of years,
    // months, weeks and days in which it is at least one; clock times play no part, so
    // Wednesday 10:00 seen from Friday 06:00 is "2 days ago", not "yesterday".
    QString localizedDayString(Date date, Date relativeTo, const Calendar& calendar) const;
    // The largest nonzero unit of the components, as above; all zero is now.
    QString localizedString(const DateComponents& components) const;
    // An amount of one unit: -1 days is "yesterday" (named) or "1 day ago" (numeric).
    // Units other than year, month, the weeks, day, weekday, hour, minute and second, and
    // amounts that are not finite, give the empty text.
    QString localizedString(double amount, CalendarComponent unit) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvo::platform
