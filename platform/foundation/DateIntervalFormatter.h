#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatterStyles.h"

#include <QString>

#include <memory>

namespace orvo::platform {

// Formats a span of time between two dates ("Mar 5 – 7", "10:00 – 11:30 AM"), with ICU's
// own characters: thin spaces around the en dash, a narrow no-break space before AM/PM.
// The ICU formatter behind it is built on first use after a change and kept.
class DateIntervalFormatter {
public:
    // The calendar's locale ("en_US_POSIX" when it has none), time zone and calendar
    // type; no styles and no template, so every span formats as the empty text.
    explicit DateIntervalFormatter(const Calendar& calendar);
    ~DateIntervalFormatter();
    DateIntervalFormatter(const DateIntervalFormatter&) = delete;
    DateIntervalFormatter& operator=(const DateIntervalFormatter&) = delete;

    // Styles replace the template; both none format nothing.
    void setDateStyle(DateStyle style);
    void setTimeStyle(DateStyle style);
    // A skeleton such as "MMMd" or "jm"; replaces the styles.
    void setTemplate(const QString& skeleton);
    // As when made from the calendar: its locale, time zone and calendar type.
    void setCalendar(const Calendar& calendar);
    void setTimeZone(const TimeZone& zone);

    DateStyle dateStyle() const;
    DateStyle timeStyle() const;
    const QString& dateTemplate() const;
    const Calendar& calendar() const;
    const TimeZone& timeZone() const;

    // The empty text when either end is NaN, infinite or beyond the calendar's range.
    QString string(Date from, Date to) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvo::platform
