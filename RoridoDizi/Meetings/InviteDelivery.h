#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Sources/CalendarSourceKind.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::core {

struct MeetingDraft;

// How the invitation of a new meeting travels, and the texts around it: the note the editor
// shows under the invitees, and the subject and body of the mail that carries the
// iCalendar file.
class InviteDelivery {
public:
    enum Route {
        microsoft365, // the account's server sends the invitations and collects the replies
        emailInvite,  // a mail with the iCalendar file is composed here
        outlookWeb,   // Outlook on the web opens filled in, for the user to send
        none,         // no invitees, no invitation
    };

    constexpr InviteDelivery(Route route) : route_(route) {}
    constexpr operator Route() const { return route_; }

    // No invitees: none; a Microsoft calendar: its server; then the user's preference.
    static InviteDelivery route(CalendarSourceKind calendarSource, bool hasAttendees,
                                bool prefersOutlookWeb);

    // What the editor tells the user before saving, in the interface's language; none for
    // no invitation.
    std::optional<QString> note() const;
    // The event was saved but its invitation mail never reached the mail composer.
    static QString cancelledEmailNotice();

    // The first of the account's address, the account's title and the fallback that is
    // exactly one e-mail address, trimmed.
    static std::optional<QString> organizerEmail(const CalendarModel& calendar,
                                                 const std::optional<QString>& fallback);

    // "Invitation: <title> · <date line>", in the given locale's language (Portuguese or
    // English), in the draft's zone.
    static QString emailSubject(const MeetingDraft& draft, const platform::Calendar& calendar,
                                const platform::Locale& locale);
    // The title, date line with zone, place, repeat sentence and notes, a hint to open the
    // attachment when no reply is asked, and the footer; lines joined by line feeds.
    static QString emailBody(const MeetingDraft& draft, bool requestsReply,
                             const platform::Calendar& calendar, const platform::Locale& locale);

private:
    Route route_;
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::InviteDelivery> {
    std::size_t operator()(orvo::core::InviteDelivery delivery) const noexcept {
        return std::hash<int>()(static_cast<orvo::core::InviteDelivery::Route>(delivery));
    }
};
