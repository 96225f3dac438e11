#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"

#include <QColor>
#include <QPalette>

namespace orvo::app {

// A colour of the month grid, kept apart from the appearance it is drawn in: the grid's models
// compare and cache colours without a palette, and the views resolve them when they paint, so
// a change between light and dark needs no new models.
class GridColor {
public:
    enum class Role {
        clear,
        accent,
        secondaryLabel,
        tertiaryLabel,
        quaternaryLabel,
        calendar, // the calendar colour the value carries
    };

    static GridColor clear() { return GridColor(Role::clear); }
    static GridColor accent() { return GridColor(Role::accent); }
    static GridColor secondaryLabel() { return GridColor(Role::secondaryLabel); }
    static GridColor tertiaryLabel() { return GridColor(Role::tertiaryLabel); }
    static GridColor quaternaryLabel() { return GridColor(Role::quaternaryLabel); }
    static GridColor of(const core::CalendarColor& color) { return GridColor(color); }

    // The same colour with its opacity multiplied by `alpha`.
    GridColor withAlpha(double alpha) const;

    Role role() const { return role_; }
    const core::CalendarColor& calendarColor() const { return calendarColor_; }
    double alpha() const { return alpha_; }

    // The colour to paint in the palette's appearance. The accent is the kit's accent, so that
    // today's border and named accent calendars match the rest of the application.
    QColor resolved(const QPalette& palette) const;
    QColor resolved(bool isDark) const;

    friend bool operator==(const GridColor&, const GridColor&) = default;

private:
    explicit GridColor(Role role) : role_(role) {}
    explicit GridColor(const core::CalendarColor& color)
        : role_(Role::calendar), calendarColor_(color) {}

    Role role_ = Role::clear;
    core::CalendarColor calendarColor_ = core::CalendarColor::clear;
    double alpha_ = 1.0;
};

// The platform colour of a calendar colour in the appearance: sRGB components as they are,
// named colours as the desktop draws them, the accent as the kit's accent.
QColor calendarQColor(const core::CalendarColor& color, bool isDark);

// "#RRGGBB" of a colour converted to sRGB; the fallback calendar colour's text for a colour
// that has no sRGB form (an invalid colour).
QString hexOf(const QColor& color);

} // namespace orvo::app
