// Invitees: the free-text field turned into attendees, suggestions while a name is typed,
// and whether Teams and invitations are possible for the chosen calendar.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/People/AttendeeDirectory.h"
#include "Tivani/EventEditor/AttendeeField.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/AttendeeRanking.h"
#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "platform/rx/Catch.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Zip.h"

#include <QSet>

#include <chrono>

namespace orvo::app {

namespace {

using Attendees = std::vector<core::MeetingAttendee>;

// Reads the invitee text both as finished attendees and as a name still being typed. The
// unfinished piece starts a search after this delay, restarted by each call; local and
// calendar-service results are merged, stripped of people already invited and published through
// setAttendeeSuggestions. pickSuggestion writes the chosen address back into the text and stores
// its name in pickedNames_, where attendees() finds it. canInviteAttendees gates both the search
// and the Teams hint.
constexpr std::chrono::milliseconds suggestionDelay{250};

// An unset id gives false, so this can be asked before a calendar is chosen.
bool isSystemCalendar(const std::optional<QString>& id) {
    return id && core::CalendarID::fromAppId(*id).source == core::CalendarSourceKind::eventKit;
}

} // namespace

// Addresses typed in the field come before those found in the title. Duplicates are matched
// without regard to case and the first spelling wins, so an address typed in capitals and repeated
// in lower case by the title yields one attendee in capitals.
std::vector<core::MeetingAttendee> EventEditorViewModel::attendees() const {
    QStringList addresses = core::MeetingInstructionParser::emails(attendeesText_);
    if (naturalLanguageEventInputEnabled_)
        addresses += meetingInstructions_.emails;
    std::vector<core::MeetingAttendee> result;
    QSet<QString> taken;
    for (const QString& address : addresses) {
        const QString key = address.toLower();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        core::MeetingAttendee attendee;
        attendee.email = address;
        if (const auto name = pickedNames_.find(key); name != pickedNames_.end())
            attendee.name = name->second;
        result.push_back(std::move(attendee));
    }
    return result;
}

// The picked address replaces the unfinished piece, or is appended when there is none. Picking
// someone after typing "an" therefore does not leave "an" behind.
void EventEditorViewModel::pickSuggestion(const core::MeetingAttendee& attendee) {
    QStringList parts = attendeePieces(attendeesText_);
    if (const auto pending = pendingQueryIndex(parts))
        parts[*pending] = attendee.email;
    else
        parts.append(attendee.email);
    // The key is lower case because attendees() looks names up that way.
    if (attendee.name && !attendee.name->isEmpty())
        pickedNames_[attendee.email.toLower()] = *attendee.name;
    QStringList addresses;
    QStringList pendingParts;
    // Finished addresses are separated from other pieces before the text is rebuilt, and empty
    // pieces are dropped. The suggestion list is cleared here only if no unfinished piece remains.
    for (const QString& part : parts) {
        if (!part.isEmpty())
            (isAddressPart(part) ? addresses : pendingParts).append(part);
    }
    setAttendeesText(attendeeField(addresses, pendingParts));
    if (pendingParts.isEmpty())
        setAttendeeSuggestions({});
}

void EventEditorViewModel::searchAttendeeSuggestions() {
    // The first handle stops a search still waiting for its delay, the second one already running,
    // so results for older text cannot replace newer ones.
    suggestionTask_.dispose();
    suggestionSubscription_.dispose();
    const QStringList parts = attendeePieces(attendeesText_);
    const std::optional<qsizetype> pending = pendingQueryIndex(parts);
    const QString query = pending ? parts[*pending] : QString();
    // One typed character clears the list; two are enough to search.
    if (!canInviteAttendees() || query.size() < 2) {
        setAttendeeSuggestions({});
        return;
    }
    // False while the field still holds exactly what the title put there; once the user alters
    // that text, the local search receives true.
    const bool mayAskAccess = !attendeesFromTitle_ || *attendeesFromTitle_ != attendeesText_;
    // Taken now and captured by value, so the results are filtered against the invitees present
    // when this search was requested.
    QSet<QString> invited;
    for (const core::MeetingAttendee& attendee : attendees())
        invited.insert(attendee.email.toLower());

    // The model may be gone when the delay ends or the results arrive, so both callbacks check
    // this pointer before using it.
    QPointer<EventEditorViewModel> weak(this);
    suggestionTask_ = services_.scheduler->scheduleRelative(
        suggestionDelay, [weak, query, mayAskAccess, invited] {
            if (!weak)
                return;
            EventEditorViewModel& model = *weak;
            platform::rx::Single<Attendees> local =
                model.attendeeDirectory_ ? model.attendeeDirectory_->search(query, mayAskAccess)
                                         : platform::rx::Single<Attendees>::just({});
            platform::rx::Single<Attendees> remote =
                model.services_.calendarService->searchAttendees(query);
            // zip needs a value from both sides. Turning a failure into an empty list lets the
            // other source's people still appear.
            auto both = platform::rx::zip(
                local.asObservable() | platform::rx::catchAndReturn(Attendees{}),
                remote.asObservable() | platform::rx::catchAndReturn(Attendees{}));
            model.suggestionSubscription_ =
                (both | platform::rx::observeOn(model.services_.scheduler))
                    .subscribe([weak, query, invited](const std::tuple<Attendees, Attendees>& found) {
                        if (!weak)
                            return;
                        const auto& [localFound, remoteFound] = found;
                        // The calendar service's list goes first into the merge, ahead of the
                        // local one.
                        const std::vector<Attendees> lists{remoteFound, localFound};
                        std::vector<core::MeetingAttendee> suggestions;
                        for (core::MeetingAttendee& candidate :
                             core::AttendeeRanking::merge(lists, query, core::AttendeeRanking::limit)) {
                            if (!invited.contains(candidate.email.toLower()))
                                suggestions.push_back(std::move(candidate));
                        }
                        // Built from the service's full answer rather than the filtered
                        // suggestions, and stored before the list is published so that listeners
                        // to its signal see the matching set.
                        std::set<QString> microsoft;
                        for (const core::MeetingAttendee& person : remoteFound)
                            microsoft.insert(person.email.toLower());
                        weak->microsoftSuggestionEmails_ = std::move(microsoft);
                        weak->setAttendeeSuggestions(std::move(suggestions));
                    });
        });
}

// An equal list returns early, without a signal or a new state.
void EventEditorViewModel::setAttendeeSuggestions(std::vector<core::MeetingAttendee> suggestions) {
    if (attendeeSuggestions_ == suggestions)
        return;
    attendeeSuggestions_ = std::move(suggestions);
    Q_EMIT attendeeSuggestionsChanged();
    emitState();
}

// An existing event needs an account and must not already be a Teams meeting. A new event without
// an account qualifies whatever its calendar; with one, the chosen calendar must support Teams.
bool EventEditorViewModel::canUseTeams() const {
    const bool hasAccount = services_.calendarService->microsoftAccount().has_value();
    if (isEditing() && ((originalFields_ && originalFields_->isTeams) || !hasAccount))
        return false;
    if (!hasAccount)
        return true;
    return selectedCalendarId_ && services_.calendarService->supportsTeams(*selectedCalendarId_);
}

// The order of the tests matters. A new event in a system calendar passes at once, unless it is a
// Teams meeting without an account. That case falls through to the last line, which also returns
// true because Teams is on. Without an account, a new event in any other calendar can invite
// people only while Teams is on.
bool EventEditorViewModel::canInviteAttendees() const {
    const bool hasAccount = services_.calendarService->microsoftAccount().has_value();
    if (isEditing() && !hasAccount)
        return false;
    if (!isEditing() && (!isTeamsMeeting_ || hasAccount) && isSystemCalendar(selectedCalendarId_))
        return true;
    if (hasAccount)
        return selectedCalendarId_ &&
               services_.calendarService->supportsAttendees(*selectedCalendarId_);
    return isTeamsMeeting_;
}

// With an account, the only hint is for a Teams meeting whose calendar cannot send invitations.
// Without one, the text depends on which composer will open on save.
std::optional<QString> EventEditorViewModel::teamsHint() const {
    if (isEditing() &&
        (!isTeamsMeeting_ || (originalFields_ && originalFields_->isTeams) || canInviteAttendees()))
        return std::nullopt;
    if (services_.calendarService->microsoftAccount()) {
        if (isTeamsMeeting_ && !canInviteAttendees())
            return core::L10n::text(
                QStringLiteral("O link do Teams entra no evento. Para enviar convites, escolha um "
                               "calendário do Microsoft 365."),
                QStringLiteral("The Teams link goes into the event. To send invites, pick a "
                               "Microsoft 365 calendar."));
        return std::nullopt;
    }
    if (!isTeamsMeeting_)
        return std::nullopt;
    // An override set on this editor takes precedence over the stored choice.
    const core::MeetingComposer composer =
        composerOverride_.value_or(storedComposer());
    if (composer == core::MeetingComposer::outlookWeb)
        return core::L10n::text(
            QStringLiteral("Ao salvar, a reunião abre no Outlook web já preenchida. É só clicar em "
                           "Enviar. Para o link do Teams entrar sozinho, ligue uma vez no Outlook: "
                           "Configurações › Calendário › Eventos e convites › \"Adicionar reunião "
                           "online a todas as reuniões\". Trocar para o Teams em Ajustes › Contas."),
            QStringLiteral("On save, the meeting opens in Outlook on the web, filled in. Just "
                           "click Send. To get the Teams link automatically, turn on once in "
                           "Outlook: Settings › Calendar › Events and invitations › \"Add online "
                           "meeting to all meetings\". Switch to Teams in Settings › Accounts."));
    return core::L10n::text(
        QStringLiteral("Ao salvar, a reunião abre no Teams já preenchida, com o link. Confira e "
                       "clique em Enviar."),
        QStringLiteral("On save, the meeting opens in Teams, filled in, with the link. Check it "
                       "and click Send."));
}

} // namespace orvo::app
