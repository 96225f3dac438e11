#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::platform {

enum class DateStyle { none, short_, medium, long_, full };

// Where a formatted text stands, which decides its capitalisation in some languages
// ("março" inside a sentence, "Março" at its start or alone).
enum class FormattingContext { unknown, standalone, listItem, beginningOfSentence, middleOfSentence };

// Formats and parses dates through ICU. Configure it, then format many dates: the ICU
// formatter behind it is built on first use after a change and cached, so one formatter
// per screen or loop is cheap and one per date is not.
class DateFormatter {
public:
    DateFormatter();
    // The calendar's locale (none when it has none) and time zone, with its calendar rules.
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
    // The best pattern for the template in the current locale.
    void setLocalizedDateFormatFromTemplate(const QString& dateTemplate);
    void setDateStyle(DateStyle style);
    void setTimeStyle(DateStyle style);
    void setFormattingContext(FormattingContext context);
    void setCalendar(const Calendar& calendar);
    void setLocale(const Locale& locale);
    void setTimeZone(const TimeZone& zone);

    DateFormatter& withContext(FormattingContext context) &;
    DateFormatter& withStyle(DateStyle dateStyle) &;

    // The pattern in force, after styles or templates are resolved.
    QString dateFormat() const;
    const Calendar& calendar() const;
    const Locale& locale() const;
    const TimeZone& timeZone() const;

    QString string(Date date) const;
    // Parses the whole text; none when it does not match the pattern.
    std::optional<Date> date(const QString& text) const;

    // The locale's best pattern for a template, without a formatter.
    static QString bestPattern(const QString& dateTemplate, const Locale& locale);

private:
    struct State;
    std::unique_ptr<State> state_;
};

enum class SymbolWidth { wide, abbreviated, narrow, short_ };
enum class SymbolContext { format, standalone };

// Month, weekday, era and day-period names of a locale and calendar.
struct DateFormatSymbols {
    // Twelve names (thirteen for calendars with a leap month), January first.
    static QStringList monthSymbols(const Calendar& calendar, SymbolWidth width, SymbolContext context);
    // Seven names, Sunday first, whatever the calendar's first weekday.
    static QStringList weekdaySymbols(const Calendar& calendar, SymbolWidth width, SymbolContext context);
    static QStringList eraSymbols(const Calendar& calendar, SymbolWidth width);
    static QString amSymbol(const Locale& locale);
    static QString pmSymbol(const Locale& locale);
};

// Formats a span of time between two dates ("5–7 March", "10:00 – 11:30").
class DateIntervalFormatter {
public:
    explicit DateIntervalFormatter(const Calendar& calendar);
    ~DateIntervalFormatter();
    DateIntervalFormatter(const DateIntervalFormatter&) = delete;
    DateIntervalFormatter& operator=(const DateIntervalFormatter&) = delete;

    void setDateStyle(DateStyle style);
    void setTimeStyle(DateStyle style);
    // A skeleton such as "MMMd" or "jm"; replaces the styles.
    void setTemplate(const QString& skeleton);

    QString string(Date from, Date to) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// "in 5 minutes", "yesterday", "há 2 dias".
class RelativeDateTimeFormatter {
public:
    enum class UnitsStyle { full, short_, abbreviated, spellOut };
    enum class DateTimeStyle { numeric, named };  // "in 1 day" or "tomorrow"

    explicit RelativeDateTimeFormatter(const Locale& locale);
    ~RelativeDateTimeFormatter();
    RelativeDateTimeFormatter(const RelativeDateTimeFormatter&) = delete;
    RelativeDateTimeFormatter& operator=(const RelativeDateTimeFormatter&) = delete;

    void setUnitsStyle(UnitsStyle style);
    void setDateTimeStyle(DateTimeStyle style);
    void setFormattingContext(FormattingContext context);

    // Picks the largest unit in which the distance is at least one (seconds up to years).
    QString localizedString(Date date, Date relativeTo, const Calendar& calendar) const;
    // An amount of one unit: -1 days is "yesterday" (named) or "1 day ago" (numeric).
    QString localizedString(double amount, CalendarComponent unit) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace orvo::platform
