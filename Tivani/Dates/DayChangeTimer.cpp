/*
 * Keeps one timer set for the next midnight: each firing sets it for the following one and then
 * calls back. Both the calendar and the clock are read afresh each time it is set.
 */
#include "Tivani/Dates/DayChangeTimer.h"

namespace orvo::app {
namespace {

// A calendar day is added rather than 24 hours, because a day with a clock change can last 23 or
// 25.
platform::Date nextMidnight(const platform::Calendar& calendar, platform::Date now) {
    const platform::Date today = calendar.startOfDay(now);
    const auto tomorrow = calendar.dateByAdding(platform::CalendarComponent::day, 1, today);
    // A day whose midnight was skipped begins at its first valid time.
    return tomorrow ? calendar.startOfDay(*tomorrow) : now.addingSeconds(24 * 3600);
}

} // namespace

DayChangeTimer::DayChangeTimer(platform::WallClock& clock,
                               std::function<platform::Calendar()> calendar,
                               std::function<void()> dayChanged)
    : clock_(clock), calendar_(std::move(calendar)), dayChanged_(std::move(dayChanged)),
      timer_(clock.makeTimer()) {
    restart();
}

void DayChangeTimer::restart() {
    timer_->start(nextMidnight(calendar_(), clock_.now()), [this] { fire(); });
}

void DayChangeTimer::fire() {
    restart();
    dayChanged_();
}

} // namespace orvo::app
