#pragma once

#include "Tivani/MonthGrid/GridColor.h"

namespace orvo::app {

// The background of an event row: a colour (a running event's, faint), nothing, or the grey
// stripes of an invitation not yet answered. The colour is resolved in the palette the row is
// painted with, so a change between light and dark needs no new row.
class EventBackground {
public:
    enum class Kind { color, clear, pending };

    static EventBackground color(const GridColor& color) {
        return EventBackground(Kind::color, color);
    }
    static EventBackground clear() { return EventBackground(Kind::clear, GridColor::clear()); }
    static EventBackground pending() { return EventBackground(Kind::pending, GridColor::clear()); }

    Kind kind() const { return kind_; }
    // The colour of a `color` background; clear for the others.
    const GridColor& colorValue() const { return color_; }

    friend bool operator==(const EventBackground&, const EventBackground&) = default;

private:
    EventBackground(Kind kind, GridColor color) : kind_(kind), color_(color) {}

    Kind kind_;
    GridColor color_;
};

} // namespace orvo::app
