#pragma once

#include "platform/foundation/Calendar.h"

#include <cstdint>
#include <utility>

namespace orvo::core {

enum class EventDragKind { move, resize };

// Turns a drag in the day and week grids into an event's new times: points become minutes
// and day columns, times snap to a quarter hour, a moved start stays within its day and a
// resized end within the start's day. Every rounding goes half away from zero.
//
// Minutes of a day are elapsed minutes from the day's start, as the grid draws them, so on
// the two daylight-saving days a day has 1380 or 1500 of them; a move to another day keeps
// the clock time the drop names rather than its elapsed minute.
class EventDragMath {
public:
    EventDragMath() = delete;

    static constexpr std::int64_t snapMinutes = 15;
    static constexpr std::int64_t minutesPerDay = 1440;

    static std::int64_t snap(double minutes);
    static double minuteDelta(double translationY, double hourHeight);
    static std::int64_t dayDelta(double translationX, double columnWidth, std::int64_t columnIndex,
                                 std::int64_t dayCount);

    static std::pair<platform::Date, platform::Date> move(platform::Date start, platform::Date end,
                                                          std::int64_t dayDelta, double minuteDelta,
                                                          const platform::Calendar& calendar);
    static platform::Date resize(platform::Date start, platform::Date end, double minuteDelta,
                                 const platform::Calendar& calendar);

    struct Translation {
        double width = 0;
        double height = 0;
    };
    static std::pair<platform::Date, platform::Date> result(EventDragKind kind, platform::Date start,
                                                            platform::Date end, Translation translation,
                                                            double hourHeight, double columnWidth,
                                                            std::int64_t columnIndex, std::int64_t dayCount,
                                                            const platform::Calendar& calendar);
};

} // namespace orvo::core
