#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::app {

// How a timed event's block in the day and week grids looks, derived from the event alone:
// a declined invitation is faint and struck through, one not yet answered has a dashed
// border, a Teams meeting carries a camera badge. Places that are links are not shown.
struct EventBlockLook {
    static constexpr double compactBelow = 34;

    double fillOpacity = 0.22;
    bool secondaryText = false;
    bool struckTitle = false;
    bool dashedBorder = false;
    bool teamsBadge = false;
    QString place;  // empty when none is shown

    static EventBlockLook of(const core::EventModel& event, const std::optional<QUrl>& link);
    static bool isCompact(double height) { return height < compactBelow; }
};

} // namespace orvo::app
