#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <memory>

namespace orvo::app {

// The time between two instants in abbreviated units of the calendar's language ("5m",
// "1h 20m", "2d", "30s"), at most two units, zero units left out. Builds its ICU formatter
// once.
class CountdownFormatter {
public:
    enum class Units { hoursAndMinutes, days, seconds };

    explicit CountdownFormatter(const platform::Calendar& calendar);
    ~CountdownFormatter();
    CountdownFormatter(const CountdownFormatter&) = delete;
    CountdownFormatter& operator=(const CountdownFormatter&) = delete;

    // Empty when `to` is before `from` or the text cannot be made.
    QString string(platform::Date from, platform::Date to, Units units) const;

private:
    struct State;
    platform::Calendar calendar_;
    std::unique_ptr<State> state_;
};

} // namespace orvo::app
