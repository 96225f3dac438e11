// How a new event's invitations will go out, told to the user under the invitees.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"

#include "RoridoDizi/Sources/CalendarID.h"

namespace orvo::app {

core::InviteDelivery EventEditorViewModel::inviteDelivery() const {
    if (isEditing() || !selectedCalendarId_ || !canInviteAttendees())
        return core::InviteDelivery::none;
    const core::CalendarSourceKind source =
        core::CalendarID::fromAppId(*selectedCalendarId_).source;
    // Without an account a Teams meeting can only be handed to Outlook on the web, invitees or
    // not: the user sends it from there.
    if (source != core::CalendarSourceKind::microsoft && isTeamsMeeting_ &&
        !services_.calendarService->microsoftAccount())
        return core::InviteDelivery::outlookWeb;
    return core::InviteDelivery::route(source, !attendees().empty(), false);
}

} // namespace orvo::app
