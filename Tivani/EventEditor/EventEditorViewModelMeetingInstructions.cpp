// The title's meeting request: Teams words, invitees and a place, carried into their fields
// without overwriting what the user typed there.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventEditor/AttendeeField.h"
#include "Tivani/EventEditor/TitleHighlightColors.h"

#include "RoridoDizi/TextHelpers.h"

#include <QSet>

namespace orvo::app {

void EventEditorViewModel::applyMeetingInstructions(const core::MeetingInstructions& instructions,
                                                    std::vector<EventTitleHighlight>& highlights) {
    const bool wasTeams = meetingInstructions_.isTeams;
    const bool hadEmails = !meetingInstructions_.emails.isEmpty();
    meetingInstructions_ = instructions;
    for (const platform::TextRange& range : instructions.teamsRanges)
        highlights.push_back(titleHighlight(range, titleColor(TitleColor::teams)));
    for (const platform::TextRange& range : instructions.emailRanges)
        highlights.push_back(titleHighlight(range, titleColor(TitleColor::email)));
    for (const platform::TextRange& range : instructions.locationRanges)
        highlights.push_back(titleHighlight(range, titleColor(TitleColor::place)));
    applyParsedLocation();
    applyParsedAttendees();

    if (userToggledTeams_)
        return;
    isApplyingParsedMeeting_ = true;
    if (instructions.isTeams != wasTeams) {
        setTeamsMeeting(instructions.isTeams);
    } else if (!instructions.emails.isEmpty() && !hadEmails) {
        // Only where the calendar makes the meeting itself: without an account a Teams meeting
        // is handed to another program and nothing is stored, which the user asks for with the
        // switch or a Teams word, never with an address alone.
        const bool hasAccount = services_.calendarService->microsoftAccount().has_value();
        if (hasAccount && canUseTeams() && canInviteAttendees())
            setTeamsMeeting(true);
    }
    isApplyingParsedMeeting_ = false;
}

void EventEditorViewModel::applyParsedLocation() {
    const std::optional<QString>& parsed = meetingInstructions_.location;
    if (parsed == locationFromTitle_)
        return;
    if (core::isNotBlank(location_) && !(locationFromTitle_ && location_ == *locationFromTitle_))
        return;
    setLocation(parsed.value_or(QString()));
    locationFromTitle_ = parsed;
}

void EventEditorViewModel::applyParsedAttendees() {
    const QStringList& emails = meetingInstructions_.emails;
    const QStringList& names = meetingInstructions_.names;
    std::optional<QString> field;
    if (!emails.isEmpty() || !names.isEmpty())
        field = attendeeField(emails, names);
    if (field == attendeesFromTitle_) {
        emailsFromTitle_ = emails;
        return;
    }
    if (core::isBlank(attendeesText_) ||
        (attendeesFromTitle_ && attendeesText_ == *attendeesFromTitle_)) {
        attendeesFromTitle_ = field;
        setAttendeesText(field.value_or(QString()));
        emailsFromTitle_ = emails;
        return;
    }
    // The user edited the invitees: only the title's own change is merged in.
    attendeesFromTitle_ = field;
    QSet<QString> newEmails;
    for (const QString& email : emails)
        newEmails.insert(email.toLower());
    QSet<QString> removed;
    for (const QString& email : emailsFromTitle_) {
        if (!newEmails.contains(email.toLower()))
            removed.insert(email.toLower());
    }
    const QStringList parts = attendeeParts(attendeesText_);
    QStringList kept;
    QSet<QString> keptLower;
    for (const QString& part : parts) {
        if (!removed.contains(part.toLower())) {
            kept.append(part);
            keptLower.insert(part.toLower());
        }
    }
    QStringList added;
    for (const QString& email : emails) {
        if (!keptLower.contains(email.toLower()))
            added.append(email);
    }
    if (kept.size() != parts.size() || !added.isEmpty()) {
        QStringList addresses;
        QStringList others;
        for (const QString& part : kept)
            (isAddressPart(part) ? addresses : others).append(part);
        setAttendeesText(attendeeField(addresses + added, others));
    }
    emailsFromTitle_ = emails;
}

} // namespace orvo::app
