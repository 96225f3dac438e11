/*
 * Fills the editor's fields for a new or an edited event and carries each later change through to
 * the values that depend on it. A property's setter stores a new value, sends that property's
 * signal, then stateChanged, and only then runs its follow-up work, such as moving the other date
 * or reading the title. The two dates and eventDuration_ are tied together by observers;
 * conversions that write both dates raise isSyncingDates_ to hold those observers still. The
 * calendar list and a missing repeat rule come later through subscriptions held in disposeBag_, so
 * the model is usable before they arrive.
 */
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/People/AttendeeDirectory.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorDateConversions.h"
#include "Tivani/EventEditor/TitleRestore.h"
#include "Tivani/EventEditor/Unexpected.h"
#include "Tivani/Settings/EventEditorSettings.h"

#include "platform/rx/LastValue.h"
#include "platform/rx/ObserveOn.h"

namespace orvo::app {

using platform::Calendar;
using platform::Date;
using platform::TimeZone;

namespace {

// The value a settings stream gives at once when subscribed; none when it gives nothing.
template <typename T> std::optional<T> currentValue(const platform::rx::Observable<T>& stream) {
    return platform::rx::lastValue()(stream);
}

} // namespace

EventEditorViewModel::EventEditorViewModel(Date startDate, std::optional<core::EventModel> editing,
                                           Dependencies dependencies, bool allowsNaturalLanguage,
                                           QObject* parent)
    : QObject(parent), basics_(std::make_unique<EditorBasics>()),
      restore_(std::make_unique<TitleRestoreFields>()), services_(std::move(dependencies)) {
    if (!services_.titleReader)
        services_.titleReader = workerTitleReader();
    startDate_ = startDate;
    // These three members are written directly, since the setters would send signals and run the
    // date observers on a half-built model. A new event at 10:00 therefore ends at 11:00. For an
    // edited event this end is provisional until loadEditedEvent replaces it, but startDate_ is
    // final and the loading below measures from it.
    eventDuration_ = 3600;
    endDate_ = startDate.addingSeconds(3600);

    // Settings may be null: title reading then stays off and the language is English, the same as
    // when a stream gives no value.
    const EventEditorSettings* settings = services_.settings.get();
    if (!editing && allowsNaturalLanguage && settings)
        naturalLanguageEventInputEnabled_ =
            currentValue(settings->naturalLanguageEventInputEnabled()).value_or(false);
    naturalLanguageEventInputLanguage_ =
        settings ? currentValue(settings->naturalLanguageEventInputLanguage())
                       .value_or(core::EventTitleParserLanguage::english)
                 : core::EventTitleParserLanguage::english;

    const Calendar calendar = services_.dateProvider->calendar();
    // An event kept in UTC is edited in the user's zone, as it is shown everywhere else.
    const std::optional<TimeZone> editedZone = editing ? editing->ownTimeZone() : std::nullopt;
    selectedTimeZoneIdentifier_ =
        editedZone ? editedZone->identifier() : calendar.timeZone().identifier();
    // The move comes after the last read of the parameter; from here on, only editingEvent_ tells
    // whether an event is being edited.
    editingEvent_ = std::move(editing);

    // The basics have signals of their own, so each is passed on as stateChanged. Without this,
    // values derived from several fields would not be refreshed when only the repeat rule, the
    // further alerts or the availability changes.
    connect(basics_.get(), &EditorBasics::recurrenceChanged, this,
            &EventEditorViewModel::stateChanged);
    connect(basics_.get(), &EditorBasics::extraAlertsChanged, this,
            &EventEditorViewModel::stateChanged);
    connect(basics_.get(), &EditorBasics::otherAlertsChanged, this,
            &EventEditorViewModel::stateChanged);
    connect(basics_.get(), &EditorBasics::availabilityChanged, this,
            &EventEditorViewModel::stateChanged);

    // Loading needs the zone and editingEvent_ set above, because setAllDay converts the dates in
    // editorCalendar().
    if (editingEvent_)
        loadEditedEvent(*editingEvent_);
    loadCalendars();
    // This has to follow loadEditedEvent, which hands the event to basics_; only then can basics_
    // say whether the repeat rule is still unknown.
    if (editingEvent_)
        loadSeriesRecurrence(*editingEvent_);
}

// Defined here because the header only forward-declares EditorBasics and TitleRestoreFields, and
// unique_ptr needs the complete types to delete them.
EventEditorViewModel::~EventEditorViewModel() = default;

// Goes through the ordinary setters, so their follow-up work runs here too and the order of the
// calls matters. The fields are taken in the event's own zone when it has one, the same zone the
// constructor selected.
void EventEditorViewModel::loadEditedEvent(const core::EventModel& event) {
    Calendar calendar = services_.dateProvider->calendar();
    if (const std::optional<TimeZone> zone = event.ownTimeZone())
        calendar = calendar.withTimeZone(*zone);
    const EditableEventFields fields = EditableEventFields::of(event, calendar);
    setTitle(fields.title);
    setAllDay(event.isAllDay);
    // The end follows setAllDay, whose conversion rewrites both dates from the provisional
    // one-hour span and would overwrite an end set earlier.
    setEndDate(fields.end);
    // Comes after setEndDate, which for a timed event stores the exact length as the duration. The
    // kept duration is at least 15 minutes: an event from 10:00 to 10:10 keeps its end, but 600
    // seconds becomes 900, so moving the start to 11:00 gives an end of 11:15. An all-day event
    // gets one hour for when it is made timed.
    setEventDuration(event.isAllDay ? 3600.0
                                    : std::max(900.0, fields.end.secondsSince(startDate_)));
    setLocation(fields.location);
    setUrl(fields.url);
    setNotes(fields.notes);
    setTeamsMeeting(fields.isTeams);
    setSelectedCalendarId(event.calendar.id);
    originalFields_ = fields;
    // One call does two things: it fills basics_ from the event and returns the alert that this
    // model holds itself.
    setSelectedAlert(basics_->load(event));
    // Opened all-day, the event has no times of its own to give back.
    timedBeforeAllDay_.reset();
}

platform::Calendar EventEditorViewModel::editorCalendar() const {
    return services_.dateProvider->calendar().withTimeZone(selectedTimeZone());
}

platform::TimeZone EventEditorViewModel::selectedTimeZone() const {
    if (auto zone = TimeZone::fromIdentifier(selectedTimeZoneIdentifier_))
        return *zone;
    return services_.dateProvider->calendar().timeZone();
}

core::CalendarColor EventEditorViewModel::selectedCalendarColor() const {
    if (selectedCalendarId_) {
        for (const CalendarSection& section : calendarSections_) {
            for (const core::CalendarModel& calendar : section.calendars) {
                if (calendar.id == *selectedCalendarId_)
                    return calendar.colorValue;
            }
        }
    }
    return core::CalendarColor::clear;
}

// Set-up.

void EventEditorViewModel::loadCalendars() {
    // A delivery may already be waiting on the scheduler when the window goes away. The QPointer
    // is null once the model is destroyed, so the callbacks then do nothing.
    QPointer<EventEditorViewModel> weak(this);
    disposeBag_.insert(
        (services_.calendarService->calendars(CalendarEntityType::event).asObservable() |
         platform::rx::observeOn(services_.scheduler))
            .subscribe(
                [weak](const std::vector<core::CalendarModel>& calendars) {
                    if (weak)
                        weak->setupCalendars(calendars);
                },
                [weak](std::exception_ptr failure) {
                    if (weak)
                        weak->setErrorFrom(failure);
                }));
}

// Runs for every list the service sends, not just the first. An edited event is put back on its
// own calendar each time, listed or not, and its title is not read again here.
void EventEditorViewModel::setupCalendars(const std::vector<core::CalendarModel>& calendars) {
    std::vector<CalendarSection> sections = groupedByAccount(calendars);
    // The matcher is built from the sections, so the two are replaced together and before the
    // signal; a listener never sees new sections with an old matcher. An equal list keeps both and
    // sends nothing.
    if (sections != calendarSections_) {
        calendarSections_ = std::move(sections);
        calendarMatcher_ = CalendarMatcher(calendarSections_, platform::Locale::current());
        Q_EMIT calendarSectionsChanged();
        emitState();
    }
    if (editingEvent_) {
        defaultCalendarId_ = editingEvent_->calendar.id;
        setSelectedCalendarId(defaultCalendarId_);
        return;
    }
    const auto isListed = [&](const QString& id) {
        return std::any_of(calendars.begin(), calendars.end(),
                           [&](const core::CalendarModel& c) { return c.id == id; });
    };
    const std::optional<core::CalendarModel> preferred =
        services_.calendarService->defaultCalendar(CalendarEntityType::event);
    // The order of choice is the duplicate's original calendar, the service's default, then the
    // first calendar of the first account. The first two count only if they are in this list. When
    // nothing fits, defaultCalendarId_ keeps its earlier value, which is none before any calendar
    // was found.
    if (duplicatedCalendarId_ && isListed(*duplicatedCalendarId_))
        defaultCalendarId_ = duplicatedCalendarId_;
    else if (preferred && isListed(preferred->id))
        defaultCalendarId_ = preferred->id;
    else if (!calendarSections_.empty() && !calendarSections_.front().calendars.empty())
        defaultCalendarId_ = calendarSections_.front().calendars.front().id;
    setSelectedCalendarId(defaultCalendarId_);
    // Setting the default may have replaced a calendar named in the title, so the title is read
    // again against the new matcher.
    parseTitleInstructions();
}

// Asks the service only when basics_ could not tell the rule from the event itself. A failure is
// ignored and raises no error, so basics_ stays as it was loaded.
void EventEditorViewModel::loadSeriesRecurrence(const core::EventModel& event) {
    if (!basics_->hasUnknownRecurrence())
        return;
    QPointer<EventEditorViewModel> weak(this);
    disposeBag_.insert((services_.calendarService->seriesRecurrence(event.id).asObservable() |
                        platform::rx::observeOn(services_.scheduler))
                           .subscribe(
                               [weak](const std::optional<core::EventRecurrence>& rule) {
                                   if (weak)
                                       weak->basics_->loadRecurrence(rule);
                               },
                               [](std::exception_ptr) {}));
}

// Setters and their observers.

void EventEditorViewModel::emitState() {
    // One call of a setter can send this several times: setAllDay sends it for the flag and again
    // for each date that moves. Listeners should expect states between those steps.
    Q_EMIT stateChanged();
}

void EventEditorViewModel::setTitle(const QString& title) {
    if (title_ != title) {
        title_ = title;
        Q_EMIT titleChanged();
        emitState();
    }
    // Runs even when the text is the same, so setting a title again also starts a new reading.
    parseTitleInstructions();
}

void EventEditorViewModel::setStartDate(Date date) {
    const Date previous = startDate_;
    if (previous != date) {
        startDate_ = date;
        Q_EMIT startDateChanged();
        emitState();
    }
    // The signals above have already gone out, so a directly connected listener of
    // startDateChanged still sees the old end; endDateChanged follows if the end moves.
    startDateDidChange(previous);
}

// Makes the end follow the start. The flag raised here keeps setEndDate from measuring the
// duration again, and the early return while it is up leaves it for the outer caller to clear.
void EventEditorViewModel::startDateDidChange(Date previous) {
    if (isSyncingDates_ || startDate_ == previous)
        return;
    isSyncingDates_ = true;
    if (isAllDay_) {
        // Only whole days count. With an end on 3 May, moving the start to 2 May leaves the end
        // alone, while moving it to 5 May brings the end to 5 May.
        if (editorCalendar().compare(endDate_, startDate_, platform::CalendarComponent::day) ==
            platform::ComparisonResult::ascending)
            setEndDate(startDate_);
    } else {
        setEndDate(startDate_.addingSeconds(eventDuration_));
    }
    isSyncingDates_ = false;
}

void EventEditorViewModel::setEndDate(Date date) {
    const Date previous = endDate_;
    if (previous != date) {
        endDate_ = date;
        Q_EMIT endDateChanged();
        emitState();
    }
    endDateDidChange(previous);
}

// Learns the duration from an end chosen directly. With a start of 10:00, an end of 11:30 stores
// 5400 seconds. An end of 9:00 is accepted as a date but leaves 5400 in place, so a later start of
// 12:00 gives 13:30.
void EventEditorViewModel::endDateDidChange(Date previous) {
    if (isSyncingDates_ || endDate_ == previous || isAllDay_)
        return;
    if (endDate_ > startDate_)
        eventDuration_ = endDate_.secondsSince(startDate_);
}

// Moves no date and sends no signal; the value takes effect at the next move of a timed start or
// when an all-day event becomes timed.
void EventEditorViewModel::setEventDuration(double seconds) {
    eventDuration_ = seconds;
}

void EventEditorViewModel::setAllDay(bool isAllDay) {
    if (isAllDay_ == isAllDay)
        return;
    isAllDay_ = isAllDay;
    Q_EMIT isAllDayChanged();
    emitState();
    adjustDatesForAllDayChange();
}

void EventEditorViewModel::setLocation(const QString& location) {
    if (location_ == location)
        return;
    location_ = location;
    Q_EMIT locationChanged();
    emitState();
}

void EventEditorViewModel::setUrl(const QString& url) {
    if (url_ == url)
        return;
    url_ = url;
    Q_EMIT urlChanged();
    emitState();
}

void EventEditorViewModel::setNotes(const QString& notes) {
    if (notes_ == notes)
        return;
    notes_ = notes;
    Q_EMIT notesChanged();
    emitState();
}

void EventEditorViewModel::setSelectedAlert(EventAlert alert) {
    if (selectedAlert_ == alert)
        return;
    selectedAlert_ = alert;
    Q_EMIT selectedAlertChanged();
    emitState();
}

void EventEditorViewModel::setSelectedTimeZoneIdentifier(const QString& identifier) {
    if (selectedTimeZoneIdentifier_ == identifier)
        return;
    // The old zone must be read before the identifier is overwritten, as the dates are converted
    // from it afterwards. An identifier that names no zone counts as the provider's zone, as in
    // selectedTimeZone().
    const TimeZone previous = TimeZone::fromIdentifier(selectedTimeZoneIdentifier_)
                                  .value_or(services_.dateProvider->calendar().timeZone());
    selectedTimeZoneIdentifier_ = identifier;
    Q_EMIT selectedTimeZoneIdentifierChanged();
    emitState();
    preserveWallClockTime(previous);
}

void EventEditorViewModel::setTeamsMeeting(bool isTeamsMeeting) {
    // Stands before the equality check on purpose: a direct call counts as the user's choice even
    // if it repeats the current value. Only calls made while isApplyingParsedMeeting_ is up are
    // exempt.
    if (!isApplyingParsedMeeting_)
        userToggledTeams_ = true;
    if (isTeamsMeeting_ == isTeamsMeeting)
        return;
    isTeamsMeeting_ = isTeamsMeeting;
    Q_EMIT isTeamsMeetingChanged();
    emitState();
    searchAttendeeSuggestions();
}

void EventEditorViewModel::setAttendeesText(const QString& text) {
    if (attendeesText_ != text) {
        attendeesText_ = text;
        Q_EMIT attendeesTextChanged();
        emitState();
    }
    searchAttendeeSuggestions();
}

void EventEditorViewModel::setSelectedCalendarId(const std::optional<QString>& id) {
    if (selectedCalendarId_ == id)
        return;
    selectedCalendarId_ = id;
    Q_EMIT selectedCalendarIdChanged();
    emitState();
}

void EventEditorViewModel::setComposerOverride(std::optional<core::MeetingComposer> composer) {
    if (composerOverride_ == composer)
        return;
    composerOverride_ = composer;
    Q_EMIT composerOverrideChanged();
    emitState();
}

void EventEditorViewModel::setAttendeeDirectory(std::shared_ptr<AttendeeDirectory> directory) {
    attendeeDirectory_ = std::move(directory);
}

void EventEditorViewModel::setParseTitleFinished(std::function<void()> callback) {
    parseTitleFinished_ = std::move(callback);
}

void EventEditorViewModel::setOnCloseConfirmed(std::function<void()> close) {
    onCloseConfirmed_ = std::move(close);
}

void EventEditorViewModel::setCloseConfirmationVisible(bool visible) {
    if (isCloseConfirmationVisible_ == visible)
        return;
    isCloseConfirmationVisible_ = visible;
    Q_EMIT isCloseConfirmationVisibleChanged();
    emitState();
}

void EventEditorViewModel::setScopeChoiceVisible(bool visible) {
    if (isScopeChoiceVisible_ == visible)
        return;
    isScopeChoiceVisible_ = visible;
    Q_EMIT isScopeChoiceVisibleChanged();
    emitState();
}

void EventEditorViewModel::setError(std::optional<UnexpectedError> error) {
    const bool changed =
        error_.has_value() != error.has_value() || (error_ && error && !(*error_ == *error));
    error_ = std::move(error);
    if (changed) {
        Q_EMIT errorChanged();
        emitState();
    }
    // Visibility is separate from the stored error. If the same error comes again while it is
    // hidden, errorChanged stays silent but the error is shown again. Passing none clears the
    // error without changing isErrorVisible_.
    if (error_ && !isErrorVisible_) {
        isErrorVisible_ = true;
        Q_EMIT isErrorVisibleChanged();
        emitState();
    }
}

void EventEditorViewModel::setErrorFrom(std::exception_ptr failure) {
    setError(unexpected(failure));
}

void EventEditorViewModel::setSaving(bool saving) {
    if (isSaving_ == saving)
        return;
    isSaving_ = saving;
    Q_EMIT isSavingChanged();
    emitState();
}

void EventEditorViewModel::setCanOpenInOutlook(bool value) {
    if (canOpenInOutlook_ == value)
        return;
    canOpenInOutlook_ = value;
    Q_EMIT canOpenInOutlookChanged();
    emitState();
}

} // namespace orvo::app

namespace orvo::app {

// Conversions: each writes both dates with the date observers standing still.

void EventEditorViewModel::adjustDatesForAllDayChange() {
    // Both dates are copied first, so the new pair is worked out from one consistent state.
    // eventDuration_ is not touched in either direction: an event from 14:00 to 15:30 still has
    // 5400 seconds kept after a spell as all-day.
    const EditorDates now{startDate_, endDate_};
    const Calendar calendar = editorCalendar();
    EditorDates next;
    if (isAllDay_) {
        next = becomingAllDay(now, calendar);
        timedBeforeAllDay_ = TimedBeforeAllDay::of(now, next, calendar);
    } else {
        // The remembered times are used once and then dropped. An event opened as all-day has
        // none, so it becomes timed with the kept duration alone.
        next = timedBeforeAllDay_
                   ? becomingTimedAgain(now, *timedBeforeAllDay_, eventDuration_, calendar)
                   : becomingTimed(now, eventDuration_);
        timedBeforeAllDay_.reset();
    }
    // Without the flag, setting a timed start would first push the end by the kept duration, and
    // setting the end would then measure a new duration.
    isSyncingDates_ = true;
    setStartDate(next.start);
    setEndDate(next.end);
    isSyncingDates_ = false;
}

void EventEditorViewModel::preserveWallClockTime(const TimeZone& from) {
    const TimeZone to = selectedTimeZone();
    // Two different identifiers can still give equal zones, for example when one is unknown and
    // falls back to the provider's; the dates then stay as they are.
    if (to == from)
        return;
    const Calendar calendar = services_.dateProvider->calendar();
    const EditorDates next = keepingWallClock(
        {startDate_, endDate_}, isAllDay_, calendar.withTimeZone(from), calendar.withTimeZone(to));
    isSyncingDates_ = true;
    setStartDate(next.start);
    setEndDate(next.end);
    isSyncingDates_ = false;
}

// Differs from setStartDate, which leaves a later all-day end where it is: here movingAllDay
// supplies both dates, and the observers are held still so that neither is adjusted again.
void EventEditorViewModel::setAllDayStartDatePreservingSpan(Date day) {
    const EditorDates next = movingAllDay({startDate_, endDate_}, day, editorCalendar());
    isSyncingDates_ = true;
    setStartDate(next.start);
    setEndDate(next.end);
    isSyncingDates_ = false;
}

} // namespace orvo::app
