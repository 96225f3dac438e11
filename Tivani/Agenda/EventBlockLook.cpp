/*
 * Turns an event's answer status, meeting link and location into drawing flags, starting from the
 * struct's defaults.
 */
#include "Tivani/Agenda/EventBlockLook.h"

#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Meetings/MeetingService.h"

namespace orvo::app {

EventBlockLook EventBlockLook::of(const core::EventModel& event, const std::optional<QUrl>& link) {
    EventBlockLook look;
    const auto status = event.type.eventStatus();
    if (status == core::EventStatus::declined) {
        look.fillOpacity = 0.08;
        look.secondaryText = true;
        look.struckTitle = true;
    }
    look.dashedBorder = status == core::EventStatus::pending;
    look.teamsBadge = link && core::MeetingService::name(*link) == QStringLiteral("Teams");
    // Only the start of the location is tested, so a room name followed by a link is still shown
    // whole.
    if (event.location && !event.location->isEmpty() &&
        !event.location->startsWith(QStringLiteral("http")))
        look.place = *event.location;
    return look;
}

} // namespace orvo::app
