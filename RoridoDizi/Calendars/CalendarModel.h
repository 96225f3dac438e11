#pragma once

#include "RoridoDizi/Calendars/CalendarAccount.h"
#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Sources/CalendarID.h"

#include <QString>

namespace orvo::core {

// One calendar or reminder list of either source.
struct CalendarModel {
    QString id; // application-facing: "ms:" in front for Microsoft calendars
    CalendarAccount account;
    QString title;
    CalendarColor colorValue = CalendarColor::fallback;
    bool isSubscribed = false; // not the user's own to edit
    bool allowsContentModifications = true;

    CalendarID calendarID() const { return CalendarID::fromAppId(id); }

    friend bool operator==(const CalendarModel&, const CalendarModel&) = default;
};

} // namespace orvo::core
