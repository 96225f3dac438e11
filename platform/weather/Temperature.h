#pragma once

namespace orvo::platform {

enum class TemperatureUnit { celsius, fahrenheit };

// A temperature as the forecast service gave it: the value with its unit, never converted.
struct Temperature {
    double value = 0;
    TemperatureUnit unit = TemperatureUnit::celsius;

    friend bool operator==(const Temperature&, const Temperature&) = default;
};

} // namespace orvo::platform
