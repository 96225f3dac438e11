#pragma once

#include <QString>

#include <cmath>
#include <compare>

namespace orvo::platform {

// An instant: seconds since 1970-01-01 00:00:00 UTC, with sub-second precision.
// Instants that must be equal compare exactly; nothing here rounds.
class Date {
public:
    constexpr Date() = default;

    static constexpr Date fromSecondsSince1970(double seconds) { return Date(seconds); }
    static constexpr Date fromMillisecondsSince1970(double milliseconds) {
        return Date(milliseconds / 1000.0);
    }
    static Date now();
    static constexpr Date distantPast() { return Date(-62135769600.0); }   // 0001-01-01
    static constexpr Date distantFuture() { return Date(64092211200.0); }  // 4001-01-01

    constexpr double secondsSince1970() const { return seconds_; }
    constexpr double millisecondsSince1970() const { return seconds_ * 1000.0; }

    constexpr Date addingSeconds(double seconds) const { return Date(seconds_ + seconds); }
    constexpr double secondsSince(Date other) const { return seconds_ - other.seconds_; }

    // ISO 8601 in UTC with milliseconds only when present, for logs and tests.
    QString debugDescription() const;

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date a, Date b) { return a.seconds_ <=> b.seconds_; }

private:
    constexpr explicit Date(double seconds) : seconds_(seconds) {}
    double seconds_ = 0;
};

// A half-open interval [start, end) of instants.
struct DateInterval {
    Date start;
    Date end;

    constexpr double duration() const { return end.secondsSince(start); }
    constexpr bool contains(Date date) const { return start <= date && date < end; }
    friend constexpr bool operator==(const DateInterval&, const DateInterval&) = default;
};

} // namespace orvo::platform
