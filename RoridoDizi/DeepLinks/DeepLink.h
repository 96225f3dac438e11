#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>

namespace orvo::core {

// The application's own links under the scheme "orvocalendar": today, a given day, and an
// event (optionally one occurrence of it, by its start):
//   orvocalendar://hoje
//   orvocalendar://dia/2024-05-01
//   orvocalendar://evento/<id, percent-encoded as one segment>?inicio=1718000000
// Links come from outside (any program can open one), so the parser accepts only these
// forms and answers everything else with no route.
class DeepLink {
public:
    DeepLink() = delete;

    static const QString scheme;

    // A Gregorian calendar day.
    struct Day {
        int year = 1970;
        int month = 1;
        int day = 1;

        Day() = default;
        Day(int year_, int month_, int day_) : year(year_), month(month_), day(day_) {}
        // The day of the instant in the Gregorian calendar, in the calendar's time zone.
        Day(platform::Date date, const platform::Calendar& calendar);

        // "2024-05-01": year of at least four digits, month and day of two.
        QString text() const;
        // Exactly four, two and two ASCII digits with hyphens, naming a real day.
        static std::optional<Day> fromText(const QString& text);
        // The start of the day in the calendar's time zone; none when it is not a real day.
        std::optional<platform::Date> date(const platform::Calendar& calendar) const;

        friend bool operator==(const Day&, const Day&) = default;
        std::size_t hashValue() const;
    };

    struct Route {
        enum class Kind { event, day, today };

        Kind kind = Kind::today;
        QString id;                         // event
        std::optional<platform::Date> start; // event: the occurrence
        Day day;                            // day

        static Route event(QString id, std::optional<platform::Date> start = std::nullopt) {
            return {Kind::event, std::move(id), start, Day()};
        }
        static Route onDay(Day day) { return {Kind::day, {}, std::nullopt, day}; }
        static Route today() { return {}; }

        // Payloads of the other kinds stay at their defaults, so field-wise equality is the
        // equality of kinds and payloads.
        friend bool operator==(const Route&, const Route&) = default;
        std::size_t hashValue() const;
    };

    // Always a link: "orvocalendar://hoje" when the route's parts make none.
    static QUrl url(const Route& route);
    static std::optional<Route> parse(const QUrl& url);

    // Seconds since 1970: a plain integer when whole and below 10^15 in size, otherwise the
    // shortest decimal that reads back the same.
    static QString epochText(platform::Date date);
    // The whole text read as a floating-point number; none for anything else.
    static std::optional<double> number(QStringView text);
};

} // namespace orvo::core
