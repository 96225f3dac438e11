#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatterStyles.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvo::platform {

// Formats and parses dates through ICU. Configure it, then format many dates: the ICU
// formatter behind it is built on first use after a change and kept, so one formatter
// per screen or loop is cheap and one per date is not.
//
// A formatter is a value: copies carry its configuration and are independent. One
// formatter is not to be used by two threads at once (it formats on a calendar of its
// own); copies may be. A moved-from formatter may only be assigned to or destroyed.
class DateFormatter {
public:
    // The user's calendar, locale and time zone, with no pattern and no styles: it
    // formats every date as the empty text until configured.
    DateFormatter();
    // The calendar's locale ("en_US_POSIX" formats when it has none), its time zone and
    // its rules: calendar type, first weekday and minimum days in the first week.
    explicit DateFormatter(const Calendar& calendar);
    DateFormatter(const QString& fixedFormat, const Calendar& calendar);
    ~DateFormatter();
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    // A formatter whose pattern is the locale's best pattern for the template's fields
    // ("MMMMd" → "d 'de' MMMM" in Portuguese, "MMMM d" in English).
    static DateFormatter fromTemplate(const QString& dateTemplate, const Calendar& calendar);

    // A fixed ICU pattern ("yyyy-MM-dd'T'HH:mm:ss"); clears the styles.
    void setDateFormat(const QString& pattern);
    // The best pattern for the template in the locale and calendar in force now; a later
    // change of locale keeps the pattern. Clears the styles.
    void setLocalizedDateFormatFromTemplate(const QString& dateTemplate);
    // Styles replace any pattern; with both styles none the pattern is empty.
    void setDateStyle(DateStyle style);
    void setTimeStyle(DateStyle style);
    void setFormattingContext(FormattingContext context);
    // As a formatter made from the calendar: its rules, locale and time zone.
    void setCalendar(const Calendar& calendar);
    void setLocale(const Locale& locale);
    void setTimeZone(const TimeZone& zone);

    DateFormatter& withContext(FormattingContext context) &;
    DateFormatter& withStyle(DateStyle dateStyle) &;

    // The pattern in force, after styles or templates are resolved.
    QString dateFormat() const;
    DateStyle dateStyle() const;
    DateStyle timeStyle() const;
    FormattingContext formattingContext() const;
    const Calendar& calendar() const;
    const Locale& locale() const;
    const TimeZone& timeZone() const;

    // The empty text for NaN, infinities and instants beyond the calendar's range.
    QString string(Date date) const;
    // Parses the whole text strictly (no lenient field values, no partial match); none
    // when it does not match the pattern or names no instant, such as a wall time that a
    // daylight-saving change skipped. Fields the pattern lacks take the values of
    // 1970-01-01 00:00 in the formatter's zone.
    std::optional<Date> date(const QString& text) const;

    // The locale's best pattern for a template, without a formatter.
    static QString bestPattern(const QString& dateTemplate, const Locale& locale);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvo::platform
