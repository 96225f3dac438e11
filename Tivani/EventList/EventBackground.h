#pragma once

#include <QColor>

namespace orvo::app {

// The background of an event row: a colour (a running event's, faint), nothing, or the grey
// stripes of an invitation not yet answered.
class EventBackground {
public:
    enum class Kind { color, clear, pending };

    static EventBackground color(const QColor& color) {
        return EventBackground(Kind::color, color);
    }
    static EventBackground clear() { return EventBackground(Kind::clear, {}); }
    static EventBackground pending() { return EventBackground(Kind::pending, {}); }

    Kind kind() const { return kind_; }
    // The colour of a `color` background; invalid for the others.
    const QColor& colorValue() const { return color_; }

    friend bool operator==(const EventBackground&, const EventBackground&) = default;

private:
    EventBackground(Kind kind, QColor color) : kind_(kind), color_(color) {}

    Kind kind_;
    QColor color_;
};

} // namespace orvo::app
