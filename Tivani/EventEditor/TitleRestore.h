#pragma once

#include "platform/foundation/DateComponents.h"

#include <optional>

namespace orvo::app {

// The start's clock time before a title's time phrase moved it.
struct ParserTimeRestoreState {
    int hour = 0;
    int minute = 0;
};

// The timed shape of an event before the title's all-day words made it all-day.
struct ParserAllDayRestoreState {
    int hour = 0;
    int minute = 0;
    double duration = 3600; // seconds
};

// The span before a title's duration phrase changed it: a timed length, or a number of days.
struct ParserDurationRestoreState {
    enum class Kind { timed, allDay };
    Kind kind = Kind::timed;
    double seconds = 0; // timed
    int days = 1;       // allDay, at least 1
};

// What the editor puts back when a phrase leaves the title; each is empty while nothing of
// its kind waits to be restored.
struct TitleRestoreFields {
    std::optional<ParserAllDayRestoreState> allDay;
    std::optional<ParserDurationRestoreState> duration;
    std::optional<double> endTimeDuration;
    std::optional<platform::DateComponents> date;
    std::optional<ParserTimeRestoreState> time;
};

} // namespace orvo::app
