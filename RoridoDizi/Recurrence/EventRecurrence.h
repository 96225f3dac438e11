#pragma once

#include "RoridoDizi/Hashing.h"
#include "platform/calendarstore/RecurrenceRule.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orvo::core {

// How a repeating event repeats: a frequency, an interval and the day pattern that picks the
// days inside each period, plus how the series ends. Weekdays are numbered 1 = Sunday …
// 7 = Saturday, months 1 … 12, days of the month 1 … 31.
//
// Only the constructor corrects values; assigning a field stores what it is given.
struct EventRecurrence {
    enum class Frequency { daily, weekly, monthly, yearly };
    static constexpr std::array<Frequency, 4> allFrequencies = {
        Frequency::daily, Frequency::weekly, Frequency::monthly, Frequency::yearly};
    static QString rawValue(Frequency frequency);
    static std::optional<Frequency> frequencyFromRaw(const QString& rawValue);

    // The n-th weekday of a month: ordinal 1 … 4 counts from the start, -1 is the last.
    struct NthWeekday {
        int weekday = 1;
        int ordinal = 1;

        // The weekday of a date and which one of its month it is (1 … 4, or -1 from the
        // 22nd on when it is the last).
        static NthWeekday of(platform::Date date, const platform::Calendar& calendar);

        friend bool operator==(const NthWeekday&, const NthWeekday&) = default;
        std::size_t hashValue() const {
            return Hasher().combine(weekday).combine(ordinal).finalize();
        }
    };

    class End {
    public:
        enum class Kind { until, count, never };

        // The last day on which an occurrence may fall; the whole day counts.
        static End until(platform::Date date) { return End(Kind::until, date, 0); }
        // The total number of occurrences.
        static End count(int occurrences) { return End(Kind::count, {}, occurrences); }
        static End never() { return End(Kind::never, {}, 0); }

        Kind kind() const { return kind_; }
        std::optional<platform::Date> untilDate() const;
        std::optional<int> occurrenceCount() const;

        friend bool operator==(const End&, const End&) = default;
        std::size_t hashValue() const;

    private:
        End(Kind kind, platform::Date date, int occurrences)
            : kind_(kind), date_(date), count_(occurrences) {}
        // Payloads of the other kinds stay at their defaults, so field-wise equality is the
        // equality of ends.
        Kind kind_;
        platform::Date date_;
        int count_;
    };

    Frequency frequency;
    int interval;                         // at least 1 after construction
    std::vector<int> weekdays;            // weekly rules; empty means the start's weekday
    std::optional<int> dayOfMonth;        // monthly and yearly rules
    std::optional<NthWeekday> nthWeekday; // monthly and yearly rules; wins over dayOfMonth
    std::optional<int> month;             // yearly rules
    End end;

    // Normalises: interval below 2 becomes 1; weekdays outside 1 … 7 are dropped, the rest
    // deduplicated and sorted; day of month clamped to 1 … 31 and month to 1 … 12.
    EventRecurrence(Frequency frequency, int interval, std::vector<int> weekdays,
                    std::optional<int> dayOfMonth, std::optional<NthWeekday> nthWeekday,
                    std::optional<int> month, End end);

    static const EventRecurrence& daily();
    static const EventRecurrence& weekly();
    static const EventRecurrence& monthly();
    static const EventRecurrence& yearly();
    static const EventRecurrence& weekdaysOnly(); // weekly, Monday to Friday

    // The rule with its day pattern spelled out from the first occurrence's date.
    EventRecurrence resolved(platform::Date start, const platform::Calendar& calendar) const;
    // The last second of the until day, for an until-ended rule.
    std::optional<platform::Date> untilInstant(const platform::Calendar& calendar) const;
    // Whether the day fits the day pattern; interval, end and series start are not looked at.
    bool matches(platform::Date day, const platform::Calendar& calendar) const;
    // The first day from the date's own day on that fits the rule completed for the date, at
    // the date's time of day; the date itself when nothing fits within four years.
    platform::Date firstOccurrence(platform::Date onOrAfter,
                                   const platform::Calendar& calendar) const;

    // The local calendar store's rule for a series starting at `start`.
    platform::calendarstore::RecurrenceRule eventKitRule(platform::Date start,
                                                         const platform::Calendar& calendar) const;
    // None when the store's rule has a shape this model cannot hold.
    static std::optional<EventRecurrence>
    fromEventKit(const platform::calendarstore::RecurrenceRule& rule,
                 const platform::Calendar& calendar);

    // The Graph recurrence object {"pattern": …, "range": …}.
    QJsonObject graphJSON(platform::Date start, const platform::Calendar& calendar) const;
    // None when the object has a shape this model cannot hold.
    static std::optional<EventRecurrence> fromGraph(const QJsonObject& recurrence,
                                                    const platform::Calendar& calendar);
    // "2026-03-10": a calendar day as Graph writes it.
    static QString graphDay(platform::Date date, const platform::Calendar& calendar);
    // The start of the day a Graph day (or date-time) names; none when it names none.
    static std::optional<platform::Date> graphDay(const QString& text,
                                                  const platform::Calendar& calendar);

    // One sentence such as "Weekly on Monday and Wednesday, until Mar 10, 2026", in
    // Portuguese for a Portuguese locale and in English otherwise.
    QString summary(platform::Date start, const platform::Calendar& calendar,
                    const platform::Locale& locale) const;
    // "pt_BR" when the user's first language is Portuguese, "en_US" otherwise.
    static platform::Locale appLocale();
    // The locale's language is exactly "pt", whatever its region.
    static bool isPortuguese(const platform::Locale& locale);
    static QString weekdayName(int weekday, bool plural, const platform::Locale& locale);
    static QString monthName(int month, const platform::Locale& locale);
    static QString ordinalName(int ordinal, bool pt);
    // "A, B and C" or "A, B e C".
    static QString list(const QStringList& texts, bool pt);

    friend bool operator==(const EventRecurrence&, const EventRecurrence&) = default;
    std::size_t hashValue() const;
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::EventRecurrence> {
    std::size_t operator()(const orvo::core::EventRecurrence& rule) const noexcept {
        return rule.hashValue();
    }
};

template <> struct std::hash<orvo::core::EventRecurrence::End> {
    std::size_t operator()(const orvo::core::EventRecurrence::End& end) const noexcept {
        return end.hashValue();
    }
};

template <> struct std::hash<orvo::core::EventRecurrence::NthWeekday> {
    std::size_t operator()(const orvo::core::EventRecurrence::NthWeekday& nth) const noexcept {
        return nth.hashValue();
    }
};
