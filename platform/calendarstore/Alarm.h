#pragma once

#include "platform/foundation/Date.h"

#include <optional>

namespace orvo::platform::calendarstore {

enum class AlarmProximity { none, enter, leave };

// One alarm of an item: relative to the item's start, at a fixed instant, or on arriving at
// or leaving a place. Alarms compare by what they trigger on; saving keeps the stored alarms
// that still match one in the new list, untouched.
struct Alarm {
    // Seconds from the start; negative before it.
    std::optional<double> relativeOffset;
    std::optional<Date> absoluteDate;
    AlarmProximity proximity = AlarmProximity::none;
    // Whether it shows or sounds (ACTION DISPLAY or AUDIO, or none given); a mail or a
    // program an alarm names is not for the store to run. Not part of the comparison: a
    // stored alarm of any kind matches a new one on the same trigger and is kept as it is.
    bool showsOrSounds = true;

    static Alarm relative(double offset) { return Alarm{offset, std::nullopt, AlarmProximity::none}; }
    static Alarm absolute(Date date) { return Alarm{std::nullopt, date, AlarmProximity::none}; }

    friend bool operator==(const Alarm& a, const Alarm& b) {
        return a.relativeOffset == b.relativeOffset && a.absoluteDate == b.absoluteDate &&
               a.proximity == b.proximity;
    }
};

} // namespace orvo::platform::calendarstore
