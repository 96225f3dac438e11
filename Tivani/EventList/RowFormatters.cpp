/*
 * Builds formatters on demand and hands out references to cached ones. Each method passes a
 * pattern key and a lambda to the shelf of its formatter type, which runs the lambda only when no
 * entry matches both calendar and key. The shelves are shared by all callers and take no lock.
 * Both interval overloads use one shelf, as do hoursAndMinutes and overdue, so their keys must
 * never coincide: a match returns the existing formatter whatever the new lambda would have set.
 */
#include "Tivani/EventList/RowFormatters.h"

#include <functional>
#include <memory>
#include <vector>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::CalendarComponent;

// A handful of calendars and patterns are in use at any time; a full cache starts over.
template <typename Formatter> class Shelf {
public:
    Formatter& get(const Calendar& calendar, const QString& pattern,
                   const std::function<std::unique_ptr<Formatter>()>& make) {
        for (auto& entry : entries_) {
            if (entry.calendar == calendar && entry.pattern == pattern)
                return *entry.formatter;
        }
        constexpr std::size_t kCapacity = 32;
        // Clearing comes before the insert, so the new formatter survives: the 33rd distinct pair
        // leaves a shelf of one entry, and the 32 references handed out before it dangle.
        if (entries_.size() >= kCapacity)
            entries_.clear();
        entries_.push_back({calendar, pattern, make()});
        return *entries_.back().formatter;
    }

private:
    struct Entry {
        Calendar calendar;
        QString pattern;
        // Held by pointer so that a growing vector moves pointers and not formatters; references
        // from earlier calls stay valid until the shelf is cleared.
        std::unique_ptr<Formatter> formatter;
    };
    std::vector<Entry> entries_;
};

template <typename Formatter> Shelf<Formatter>& shelf() {
    static Shelf<Formatter> instance;
    return instance;
}

// The prefix keeps style keys apart from the date templates in the same shelf; style values 1 and
// 2 give "styles:1:2".
QString styleKey(platform::DateStyle dateStyle, platform::DateStyle timeStyle) {
    return QStringLiteral("styles:%1:%2")
        .arg(static_cast<int>(dateStyle))
        .arg(static_cast<int>(timeStyle));
}

} // namespace

DateIntervalFormatter& RowFormatters::interval(const Calendar& calendar,
                                               platform::DateStyle dateStyle,
                                               platform::DateStyle timeStyle) {
    // Capturing by reference is fine because get() runs the lambda before it returns and does not
    // store it.
    return shelf<DateIntervalFormatter>().get(calendar, styleKey(dateStyle, timeStyle), [&] {
        auto formatter = std::make_unique<DateIntervalFormatter>(calendar);
        formatter->setDateStyle(dateStyle);
        formatter->setTimeStyle(timeStyle);
        return formatter;
    });
}

DateIntervalFormatter& RowFormatters::interval(const Calendar& calendar,
                                               const QString& dateTemplate) {
    return shelf<DateIntervalFormatter>().get(calendar, dateTemplate, [&] {
        auto formatter = std::make_unique<DateIntervalFormatter>(calendar);
        formatter->setTemplate(dateTemplate);
        return formatter;
    });
}

const platform::DateFormatter& RowFormatters::day(const Calendar& calendar,
                                                  const QString& dateTemplate) {
    return shelf<platform::DateFormatter>().get(calendar, dateTemplate, [&] {
        return std::make_unique<platform::DateFormatter>(
            platform::DateFormatter::fromTemplate(dateTemplate, calendar));
    });
}

// The formatter takes just the locale, yet the lookup compares whole calendars, so two unequal
// calendars with the same locale get one formatter each.
const platform::RelativeDateTimeFormatter& RowFormatters::relativeNamed(const Calendar& calendar) {
    return shelf<platform::RelativeDateTimeFormatter>().get(calendar, QStringLiteral("named"), [&] {
        auto formatter = std::make_unique<platform::RelativeDateTimeFormatter>(calendar.locale());
        formatter->setDateTimeStyle(platform::RelativeDateTimeFormatter::DateTimeStyle::named);
        return formatter;
    });
}

const platform::DateComponentsFormatter& RowFormatters::hoursAndMinutes(const Calendar& calendar) {
    return shelf<platform::DateComponentsFormatter>().get(calendar, QStringLiteral("hm"), [&] {
        return std::make_unique<platform::DateComponentsFormatter>(calendar);
    });
}

const platform::DateComponentsFormatter& RowFormatters::overdue(const Calendar& calendar) {
    return shelf<platform::DateComponentsFormatter>().get(calendar, QStringLiteral("dhm2"), [&] {
        auto formatter = std::make_unique<platform::DateComponentsFormatter>(calendar);
        formatter->setAllowedUnits(
            {CalendarComponent::day, CalendarComponent::hour, CalendarComponent::minute});
        formatter->setMaximumUnitCount(2);
        return formatter;
    });
}

} // namespace orvo::app
