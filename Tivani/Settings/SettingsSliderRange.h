#pragma once

namespace orvo::app {

// The bounds of a settings slider and the number of positions it stops at, both ends
// included (at least two).
struct SettingsSliderRange {
    double min = 0;
    double max = 1;
    int ticks = 2;

    friend bool operator==(const SettingsSliderRange&, const SettingsSliderRange&) = default;

    int lastTick() const { return ticks - 1; }
    // The value at a position, the position clamped to the slider.
    double value(int tick) const;
    // For whole-number settings, worked out in whole numbers and cut toward zero, so that a
    // position meant to be 30 never becomes 29.999… and then 29.
    int intValue(int tick) const;
    // Where a value stands, in positions from the low end (fractional between two).
    double position(double value) const;
    // The position nearest to a value.
    int nearestTick(double value) const;
};

} // namespace orvo::app
