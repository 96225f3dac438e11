// Unsaved changes and the edit record: what the user changed in an existing event, and
// whether closing would lose input.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/EventEditor/EditorBasics.h"

#include "RoridoDizi/Meetings/MeetingNotes.h"
#include "RoridoDizi/Meetings/MeetingService.h"
#include "RoridoDizi/TextHelpers.h"

namespace orvo::app {

// Compares the editor's fields with originalFields_ to build a core::EventUpdate in which only
// changed or jointly written values are set. hasUnsavedChanges judges an existing event by that
// record and a new one by its text fields. requestWindowClose turns the answer into a
// confirmation, and confirmClose completes it through onCloseConfirmed_. applyDuplicate works the
// other way, filling the fields from an existing event through a draft.
QString EventEditorViewModel::cleanTitle() const {
    if (naturalLanguageEventInputEnabled_) {
        const QString meetingTitle = core::trimmed(meetingInstructions_.cleanedTitle);
        if (!meetingTitle.isEmpty())
            return meetingTitle;
        return parsedTitle_.cleanedTitle;
    }
    return core::trimmed(title_);
}

// A new event qualifies whatever its calendar; an existing one only when its source is eventKit.
// Otherwise eventUpdate leaves both link and notes unset.
bool EventEditorViewModel::notesEditable() const {
    return !editingEvent_ || editingEvent_->eventID().source == core::CalendarSourceKind::eventKit;
}

platform::TimeZone
EventEditorViewModel::timeZoneForWriting(const EditableEventFields& original) const {
    // A timed event kept in UTC and edited in the zone shown in its place stays in UTC: only
    // its times change, not how its file states them.
    const bool keepsStoredZone = editingEvent_ && editingEvent_->timeZone && !isAllDay_ &&
                                 !original.isAllDay &&
                                 selectedTimeZoneIdentifier_ == original.timeZoneIdentifier;
    return keepsStoredZone ? *editingEvent_->timeZone : selectedTimeZone();
}

// Returns nullopt when no existing event is being edited or its original fields are absent. An
// update with nothing set means no change. Text is trimmed before comparison, so typing "Lunch "
// over "Lunch" is not a change.
std::optional<core::EventUpdate> EventEditorViewModel::eventUpdate() const {
    if (!isEditing() || !originalFields_)
        return std::nullopt;
    const EditableEventFields& original = *originalFields_;
    core::EventUpdate update;
    const QString title = cleanTitle();
    if (title != original.title)
        update.title = title;
    // These four values are written together: moving only the end from 10:00 to 10:30 also sends
    // the start, the all-day flag and the zone.
    const auto setTimeGroup = [&] {
        update.start = startDate_;
        update.end = endDate_;
        update.isAllDay = isAllDay_;
        update.timeZone = timeZoneForWriting(original);
    };
    if (startDate_ != original.start || endDate_ != original.end ||
        isAllDay_ != original.isAllDay ||
        selectedTimeZoneIdentifier_ != original.timeZoneIdentifier)
        setTimeGroup();
    const QString location = core::trimmed(location_);
    if (location != original.location)
        update.location = location;
    const bool asksTeams = isTeamsMeeting_ && !original.isTeams && canUseTeams();
    if (notesEditable()) {
        const QString link = core::trimmed(url_);
        if (link != original.url)
            update.url = link;
        const QString notes = core::trimmed(notes_);
        // Unchanged notes are still sent when the link changes or Teams is newly requested, so the
        // update carries the current text along with either.
        if (notes != original.notes || update.url || asksTeams)
            update.notes = notes;
    }
    if (asksTeams) {
        update.isTeamsMeeting = true;
        if (!update.title)
            update.title = title;
        // A set start shows that the whole time group is already filled.
        if (!update.start)
            setTimeGroup();
    }
    if (canInviteAttendees())
        update.addedAttendees = attendees();
    basics_->applyChanges(update, selectedAlert_, startDate_, editorCalendar());
    // Must follow applyChanges, since nothing earlier sets a recurrence. A changed recurrence is
    // sent with the start, end and zone even if those stayed the same.
    if (update.recurrence && !update.start)
        setTimeGroup();
    return update;
}

// For a new event only typed text counts: changing just its date, calendar or alert does not hold
// up closing.
bool EventEditorViewModel::hasUnsavedChanges() const {
    if (isEditing()) {
        const std::optional<core::EventUpdate> update = eventUpdate();
        return update && !update->isEmpty();
    }
    return core::isNotBlank(title_) || core::isNotBlank(location_) || core::isNotBlank(url_) ||
           core::isNotBlank(notes_) || core::isNotBlank(attendeesText_);
}

// True means the window may close now; false means the confirmation is showing and confirmClose
// has to finish the job.
bool EventEditorViewModel::requestWindowClose() {
    if (hasUnsavedChanges())
        setCloseConfirmationVisible(true);
    return !isCloseConfirmationVisible_;
}

void EventEditorViewModel::confirmClose() {
    setCloseConfirmationVisible(false);
    if (onCloseConfirmed_)
        onCloseConfirmed_();
}

void EventEditorViewModel::dismissError() {
    if (isErrorVisible_) {
        isErrorVisible_ = false;
        Q_EMIT isErrorVisibleChanged();
        emitState();
    }
    setError(std::nullopt);
}

void EventEditorViewModel::applyDuplicate(const core::EventModel& event) {
    const std::optional<core::MeetingService::Link> link =
        core::MeetingService::link(event.url, {event.location, event.notes});
    const std::optional<QUrl> meetingUrl = link ? std::optional(link->url) : std::nullopt;
    const QString visibleNotes =
        core::MeetingNotes::visible(event.notes, meetingUrl).value_or(QString());
    const core::MeetingDraft draft = core::MeetingDraft::duplicate(
        event, std::nullopt, visibleNotes, services_.dateProvider->calendar());

    setSelectedTimeZoneIdentifier(draft.timeZone.identifier());
    setTitle(draft.title);
    setAllDay(draft.isAllDay);
    setStartDate(draft.start);
    setEndDate(draft.end);
    setLocation(draft.location.value_or(QString()));
    // The comparison also holds when both are unset, so the field ends up empty either way. A link
    // recognised as the meeting's own is not copied into the new event.
    if (draft.url == meetingUrl)
        setUrl(QString());
    else
        setUrl(draft.url ? draft.url->toString() : QString());
    setNotes(draft.notes.value_or(QString()));
    if (!draft.calendarId.isEmpty()) {
        // Kept when the calendars arrive, which may be after this.
        duplicatedCalendarId_ = draft.calendarId;
        setSelectedCalendarId(draft.calendarId);
    }
    QStringList addresses;
    for (const core::MeetingAttendee& attendee : draft.attendees)
        addresses.append(attendee.email);
    // The trailing separator lets the next invitee be typed straight away: two attendees give
    // "first, second, ".
    setAttendeesText(addresses.isEmpty()
                         ? QString()
                         : addresses.join(QStringLiteral(", ")) + QStringLiteral(", "));
    setSelectedAlert(basics_->loadAlerts(draft.alertOffsets));
    basics_->setRecurrence(draft.recurrence);
    basics_->setAvailability(draft.availability.value_or(core::EventAvailability::busy));
    // A copy of an all-day event has no times of its own to give back.
    timedBeforeAllDay_.reset();
}

} // namespace orvo::app
