/*
 * Converts between slider positions and setting values by linear interpolation over min to max.
 * Positions run from 0 to lastTick(), which must be at least 1 because it is the divisor.
 */
#include "Tivani/Settings/SettingsSliderRange.h"

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

// Sliders step by hundredths at the finest: rounding there drops what the division left over.
double roundedToMillionths(double value) {
    return std::round(value * 1e6) / 1e6;
}

} // namespace

double SettingsSliderRange::value(int tick) const {
    const int clamped = std::clamp(tick, 0, lastTick());
    return roundedToMillionths(min + (max - min) * clamped / lastTick());
}

int SettingsSliderRange::intValue(int tick) const {
    const int clamped = std::clamp(tick, 0, lastTick());
    const long low = std::lround(min);
    const long span = std::lround(max) - low;
    // Multiplying before dividing keeps the precision: with a span of 10 and a last tick of 4,
    // tick 3 adds 30 / 4 = 7, where 10 / 4 * 3 would add 6.
    return static_cast<int>(low + span * clamped / lastTick());
}

double SettingsSliderRange::position(double value) const {
    // Clamping does not remove NaN and equal bounds would divide by zero, so both cases answer the
    // low end.
    if (!(max > min) || !std::isfinite(value))
        return 0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0) * lastTick();
}

int SettingsSliderRange::nearestTick(double value) const {
    // Halves round up: on 1 to 2 with 11 ticks, 1.25 stands at 2.5 and gives tick 3.
    return static_cast<int>(std::lround(position(value)));
}

} // namespace orvo::app
