// Saving: the edit of an existing event with its scope, a new event or meeting, the hand-off
// of a Teams meeting without an account, and the e-mail invitation that follows a new event.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InviteOrganizer.h"

#include "RoridoDizi/Events/EventEditing.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/ExternalLinkOpening.h"
#include "RoridoDizi/Meetings/ICalendarEvent.h"
#include "RoridoDizi/Meetings/ICalendarInvite.h"
#include "RoridoDizi/Meetings/InviteDelivery.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/async/Cancelled.h"
#include "platform/rx/ObserveOn.h"

namespace orvo::app {

using platform::Calendar;
using platform::CalendarComponent;

// Turns the editor's fields into a calendar write. saveEvent checks the input and leads either to
// saveEdit or, through saveNewEvent, to createMeeting or the external composer. Service outcomes
// come back on services_.scheduler, and their callbacks hold a QPointer because the window may
// have gone by then. isSaving_ goes on before a service call and off when its outcome has been
// handled, which keeps a second save from starting. A created event has its invitation handed over
// first, and only then does the window close.
std::optional<QUrl> EventEditorViewModel::parsedUrl() const {
    const QString text = core::trimmed(url_);
    if (text.isEmpty())
        return std::nullopt;
    // Strict: a link the user mistyped is left out rather than guessed at.
    const QUrl url(text, QUrl::StrictMode);
    // Text without a scheme, such as a bare host name, parses as a relative URL and is left out
    // too. hasValidInput does not look at the link, so an unusable one never blocks saving.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

// All-day events are compared by day, so 10 March to 10 March is a valid one-day event. A timed
// event needs an end strictly after its start: 14:00 to 14:00 fails.
bool EventEditorViewModel::hasValidDateRange() const {
    if (isAllDay_)
        return editorCalendar().compare(endDate_, startDate_, CalendarComponent::day) !=
               platform::ComparisonResult::ascending;
    return endDate_ > startDate_;
}

// The title is judged in the form meetingDraft stores, cleanTitle, and not as typed.
bool EventEditorViewModel::hasValidInput() const {
    return !core::trimmed(cleanTitle()).isEmpty() && hasValidDateRange() &&
           selectedCalendarId_.has_value();
}

// The last choice in openExternalComposer, after its argument and composerOverride_.
core::MeetingComposer EventEditorViewModel::storedComposer() const {
    if (!services_.preferences)
        return core::MeetingComposer::defaultComposer;
    return core::MeetingComposer::current(*services_.preferences);
}

void EventEditorViewModel::saveEvent() {
    if (!hasValidInput() || isSaving_)
        return;
    if (!isEditing()) {
        saveNewEvent();
        return;
    }
    // Tested before the scope question, so a changed rule never opens that question.
    if (basics_->changesRecurrence(startDate_, editorCalendar())) {
        // A new rule always applies from this occurrence on, whatever the event's source.
        saveEdit(core::EventDeletionScope::futureEvents);
        return;
    }
    const std::optional<core::EventUpdate> update = eventUpdate();
    // The user is asked for a scope only when there is something to write. Nothing is saved on
    // this path: saveEdit has to be called with the chosen scope.
    if (editingEvent_ && core::EventEditing::offersRecurrenceScope(*editingEvent_) && update &&
        !update->isEmpty()) {
        setScopeChoiceVisible(true);
        return;
    }
    // Also reached with an empty update, for which saveEdit just closes the window, and with none,
    // for which it returns.
    saveEdit(core::EventDeletionScope::thisEvent);
}

// Works out the update afresh and tests isSaving_ itself, so a call that does not come through
// saveEvent cannot start a second write. The scope question is hidden even when nothing gets
// saved.
void EventEditorViewModel::saveEdit(core::EventDeletionScope scope) {
    setScopeChoiceVisible(false);
    const std::optional<core::EventUpdate> update = eventUpdate();
    if (!editingEvent_ || !update || isSaving_)
        return;
    if (update->isEmpty()) {
        confirmClose();
        return;
    }
    // The event as the window opened it goes along, so that a change another program made
    // meanwhile is kept, or refused in the error alert, rather than overwritten.
    core::EventUpdate request = *update;
    request.original = editingEvent_;
    // Set before subscribing, so that an outcome delivered at once still leaves the flag off.
    setSaving(true);
    QPointer<EventEditorViewModel> weak(this);
    disposeBag_.insert(
        (services_.calendarService
             ->updateEvent(editingEvent_->id, editingEvent_->start, std::move(request), scope)
             .asObservable() |
         platform::rx::observeOn(services_.scheduler))
            .subscribe([](const platform::rx::Unit&) {},
                       [weak](std::exception_ptr failure) {
                           if (!weak)
                               return;
                           // The window stays open with its fields, and with the flag off the user
                           // can press Save again.
                           weak->setSaving(false);
                           weak->setErrorFrom(failure);
                       },
                       [weak] {
                           if (!weak)
                               return;
                           weak->setSaving(false);
                           weak->confirmClose();
                       }));
}

// Only a missing calendar yields no draft. Title and dates are not checked here, so a caller that
// needs them valid must ask hasValidInput first, as saveEvent does.
std::optional<core::MeetingDraft> EventEditorViewModel::meetingDraft() const {
    if (!selectedCalendarId_)
        return std::nullopt;
    const QString location = core::trimmed(location_);
    const QString notes = core::trimmed(notes_);
    core::MeetingDraft draft;
    draft.title = cleanTitle();
    draft.calendarId = *selectedCalendarId_;
    draft.start = startDate_;
    draft.end = endDate_;
    draft.isAllDay = isAllDay_;
    draft.timeZone = selectedTimeZone();
    // Blank text becomes no value, so a location of spaces is not stored as an empty one.
    draft.location = location.isEmpty() ? std::nullopt : std::optional(location);
    draft.url = parsedUrl();
    draft.notes = notes.isEmpty() ? std::nullopt : std::optional(notes);
    draft.alertOffsets = basics_->alertOffsets(selectedAlert_);
    // Where the calendar cannot invite, the draft has no attendees, and sendInviteIfNeeded then
    // sees an empty list. openExternalComposer fills them in regardless.
    if (canInviteAttendees())
        draft.attendees = attendees();
    draft.isTeamsMeeting = isTeamsMeeting_ && canUseTeams();
    draft.recurrence = basics_->recurrence();
    // Busy is left unset in the draft; only another availability is written.
    if (basics_->availability() != core::EventAvailability::busy)
        draft.availability = basics_->availability();
    // True only for a timed event whose zone differs from the user's: with the calendar in
    // America/Sao_Paulo and Europe/Lisbon selected it is set, with the same zone in both it is
    // not.
    draft.pinsTimeZone = !isAllDay_ && draft.timeZone.identifier() !=
                                           services_.dateProvider->calendar().timeZone().identifier();
    return draft;
}

void EventEditorViewModel::saveNewEvent() {
    std::optional<core::MeetingDraft> draft = meetingDraft();
    if (!draft)
        return;
    // Decided before setSaving, so handing the meeting to another program leaves no saving state
    // behind.
    if (draft->isTeamsMeeting && !services_.calendarService->microsoftAccount()) {
        openExternalComposer(std::nullopt);
        return;
    }
    setSaving(true);
    // Withdraws the offer a previous failed attempt may have made; reportFailedCreate decides it
    // anew.
    setCanOpenInOutlook(false);
    createMeeting(std::move(*draft));
}

// The success callback keeps its own copy of the draft, because the invitation is built from it
// after this method has returned.
void EventEditorViewModel::createMeeting(core::MeetingDraft draft) {
    QPointer<EventEditorViewModel> weak(this);
    disposeBag_.insert(
        (services_.calendarService->createMeeting(draft).asObservable() |
         platform::rx::observeOn(services_.scheduler))
            .subscribe(
                [weak, draft](const core::MeetingResult& result) {
                    if (weak)
                        static_cast<void>(finishCreatedMeeting(weak, draft, result));
                },
                [weak, isTeams = draft.isTeamsMeeting](std::exception_ptr failure) {
                    if (weak)
                        weak->reportFailedCreate(failure, isTeams);
                }));
}

// Static, with its arguments taken by value, so they live in the coroutine frame and outlast the
// callback that started it. The caller has just tested model, and a QCoro task starts running at
// once, so model may be used untested up to the first wait.
QCoro::Task<void> EventEditorViewModel::finishCreatedMeeting(QPointer<EventEditorViewModel> model,
                                                             core::MeetingDraft draft,
                                                             core::MeetingResult result) {
    model->setLastJoinURL(result.joinURL);
    // Saving stays on while the invitation is handed over: the organizer question and the
    // mail program are awaited, and a second press of Save must not create the event twice.
    QCoro::Task<void> invitation = sendInviteIfNeeded(model, std::move(draft), std::move(result));
    try {
        co_await std::move(invitation);
    } catch (const platform::Cancelled&) {
        // The program is ending with the organizer question open: the save stops there, with
        // no invitation written and no answer stored. The window goes with the program.
        co_return;
    }
    // The window may have closed during the wait; the event is stored by then, so there is nothing
    // left to do.
    if (!model)
        co_return;
    model->setSaving(false);
    model->confirmClose();
}

// Writes and hands over the e-mail invitation when the route asks for one, and otherwise finishes
// at once. After each wait model has to be tested again before it is used.
QCoro::Task<void> EventEditorViewModel::sendInviteIfNeeded(QPointer<EventEditorViewModel> model,
                                                           core::MeetingDraft draft,
                                                           core::MeetingResult result) {
    const core::InviteDelivery route = core::InviteDelivery::route(
        core::CalendarID::fromAppId(draft.calendarId).source, !draft.attendees.empty(), false);
    // A shared copy, so the composer outlives the model if the window closes during a question.
    const std::shared_ptr<InvitationComposer> composer = model->services_.invitationComposer;
    if (route != core::InviteDelivery::emailInvite || !composer)
        co_return;

    // Finds the draft's calendar by id to learn its own address. When no section holds it, the
    // address stays empty and the stored one is used.
    std::optional<QString> calendarEmail;
    for (const CalendarSection& section : model->calendarSections_) {
        const auto found = std::find_if(
            section.calendars.begin(), section.calendars.end(),
            [&](const core::CalendarModel& calendar) { return calendar.id == draft.calendarId; });
        if (found != section.calendars.end()) {
            calendarEmail = core::InviteDelivery::organizerEmail(*found, std::nullopt);
            break;
        }
    }
    InviteOrganizer organizer(model->services_.preferences);
    std::optional<QString> organizerEmail =
        calendarEmail && !calendarEmail->isEmpty() ? calendarEmail : organizer.stored();
    if (organizer.needsAsking(calendarEmail)) {
        QCoro::Task<std::optional<QString>> asking = composer->askOrganizerEmail();
        const std::optional<QString> typed = co_await std::move(asking);
        // The answer is remembered even when the window closed meanwhile.
        organizerEmail = organizer.answer(typed);
        if (!model)
            co_return;
    }

    const platform::Date now = model->services_.dateProvider->now();
    const Calendar calendar = model->services_.dateProvider->calendar();
    // Reusing the service's identifier lets the invitation and the stored event count as the same
    // event; a new one is made only when the result has none or an empty one.
    const QString uid = result.externalId && !result.externalId->isEmpty()
                            ? *result.externalId
                            : core::ICalendarInvite::makeUID();
    std::optional<core::MeetingAttendee> organizerAttendee;
    if (organizerEmail)
        organizerAttendee = core::MeetingAttendee{std::nullopt, *organizerEmail};
    const core::ICalendarEvent event =
        core::ICalendarEvent::fromDraft(draft, uid, organizerAttendee);
    const platform::Locale locale(core::L10n::isPortuguese() ? QStringLiteral("pt_BR")
                                                             : QStringLiteral("en_US"));
    // Taken from the finished event and used for both the body and the attachment, so the two
    // agree on whether this is a request.
    const core::ICalendarInvite::Method method = core::ICalendarInvite::method(event);
    InviteMail mail;
    for (const core::MeetingAttendee& attendee : draft.attendees)
        mail.recipients.append(attendee.email);
    mail.subject = core::InviteDelivery::emailSubject(draft, calendar, locale);
    mail.body = core::InviteDelivery::emailBody(
        draft, method == core::ICalendarInvite::Method::request, calendar, locale);
    mail.ics = core::ICalendarInvite::make(event, method, now);
    // Recorded before the mail program is tried, so the invitation is still at hand if that fails.
    model->setLastInvite(mail);

    QCoro::Task<bool> composing = composer->compose(mail);
    const bool handedOver = co_await std::move(composing);
    if (handedOver)
        co_return;
    const QString notice =
        core::L10n::text(QStringLiteral("O evento foi salvo, mas o convite não foi enviado."),
                         QStringLiteral("The event was saved, but the invitation wasn't sent."));
    // The window closes right after this: the notice reaches the user through the
    // composer's own alert, which also shows where the invitation file lies.
    composer->reportNotSent(notice, mail);
    // The model may have gone while the mail program was awaited; the alert above needs only the
    // composer.
    if (model)
        model->setInviteNotice(notice);
}

// Rethrows the failure just to learn its type. Outlook is offered for any failed Teams meeting,
// and for another event only when consent is required. Other exceptions are swallowed here because
// setErrorFrom still receives the original.
void EventEditorViewModel::reportFailedCreate(std::exception_ptr failure, bool isTeamsMeeting) {
    setSaving(false);
    bool offersOutlook = isTeamsMeeting;
    try {
        std::rethrow_exception(failure);
    } catch (const core::MicrosoftAuthError& error) {
        offersOutlook = error.kind() == core::MicrosoftAuthError::Kind::consentRequired ||
                        isTeamsMeeting;
    } catch (...) {
    }
    setCanOpenInOutlook(offersOutlook);
    setErrorFrom(failure);
}

void EventEditorViewModel::openExternalComposer(std::optional<core::MeetingComposer> composer) {
    std::optional<core::MeetingDraft> draft = meetingDraft();
    if (!draft)
        return;
    // Replaces the draft's list, which is empty when the calendar cannot invite: here the other
    // program does the inviting.
    draft->attendees = attendees();
    const core::MeetingComposer chosen =
        composer.value_or(composerOverride_.value_or(storedComposer()));
    // An unset check counts as Teams not being installed.
    const bool teamsInstalled = services_.isTeamsAppInstalled && services_.isTeamsAppInstalled();
    const bool opened =
        services_.linkOpener && chosen.open(*draft, teamsInstalled, *services_.linkOpener);
    if (!opened) {
        // Nothing took the link: the meeting exists nowhere yet, so the window stays.
        setError(UnexpectedError(core::L10n::text(
            QStringLiteral("Não foi possível abrir o Teams nem o Outlook na web."),
            QStringLiteral("Couldn't open Teams or Outlook on the web."))));
        return;
    }
    // Once the link is taken, the meeting is completed in the other program; no event is written
    // from here.
    confirmClose();
}

// Compares first, so the signal fires only on a real change. A result without a join link clears
// the one from an earlier meeting.
void EventEditorViewModel::setLastJoinURL(std::optional<QUrl> url) {
    if (lastJoinURL_ == url)
        return;
    lastJoinURL_ = std::move(url);
    Q_EMIT lastJoinURLChanged();
}

void EventEditorViewModel::setLastInvite(std::optional<InviteMail> mail) {
    if (lastInvite_ == mail)
        return;
    lastInvite_ = std::move(mail);
    Q_EMIT lastInviteChanged();
}

void EventEditorViewModel::setInviteNotice(std::optional<QString> notice) {
    if (inviteNotice_ == notice)
        return;
    inviteNotice_ = std::move(notice);
    Q_EMIT inviteNoticeChanged();
}

} // namespace orvo::app
