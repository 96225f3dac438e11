#pragma once

#include <QColor>

#include <array>

namespace orvo::app {

// Colours of the calendar screens that are not calendar colours.
class CalendarTheme {
public:
    CalendarTheme() = delete;

    // The opaque sRGB backgrounds attendee avatars choose from.
    static const std::array<QColor, 8>& avatarPalette();
};

} // namespace orvo::app
