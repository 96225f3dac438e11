#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/TimeZone.h"

#include <memory>
#include <optional>

namespace orvo::core {

// An event's start and end with the day facts that rows and details show. Facts about
// days are computed once, on first read, in the range's zone, and then kept even if the
// provider's calendar changes; facts about today are computed on every read.
//
// One instance is read from one thread at a time: the caches have no lock.
class DateRange {
public:
    // 00:00 and 23:59; no other field is set.
    static const platform::DateComponents midnightStart;
    static const platform::DateComponents midnightEnd;

    // Without a zone the range uses the zone of the provider's calendar at construction.
    DateRange(platform::Date start, platform::Date end, std::optional<platform::TimeZone> timeZone,
              std::shared_ptr<const DateProviding> dateProvider);

    platform::Date start() const { return start_; }
    platform::Date end() const { return end_; }
    const platform::TimeZone& timeZone() const { return timeZone_; }

    // The last instant that still belongs to the range: one second before an end at
    // midnight (or 23:59), so that an event ending at 00:00 ends, for display, on its first day.
    platform::Date fixedEnd() const;
    bool isSingleDay() const;
    bool isSameMonth() const;
    bool startsMidnight() const;
    // At 00:00 or at 23:59, seconds not looked at.
    bool endsMidnight() const;

    bool startsToday() const;
    bool endsToday() const;
    bool isPast() const;

private:
    platform::Calendar calendar() const;

    platform::Date start_;
    platform::Date end_;
    std::shared_ptr<const DateProviding> dateProvider_;
    platform::TimeZone timeZone_;
    mutable std::optional<platform::Date> fixedEnd_;
    mutable std::optional<bool> isSingleDay_;
    mutable std::optional<bool> isSameMonth_;
    mutable std::optional<bool> startsMidnight_;
    mutable std::optional<bool> endsMidnight_;
};

} // namespace orvo::core
