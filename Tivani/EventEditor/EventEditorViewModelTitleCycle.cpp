// The title cycle: every keystroke reads the title anew (off the main thread) and applies
// what it says to the fields; a phrase that leaves the title puts its field back.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorDateConversions.h"
#include "Tivani/EventEditor/TitleDates.h"
#include "Tivani/EventEditor/TitleHighlightColors.h"
#include "Tivani/EventEditor/TitleRestore.h"

namespace orvo::app {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

namespace {

// Carries a changed title into the editor's fields: parseTitleInstructions numbers a run, the
// coroutine awaits the reader, and applyTitleReading compares the result with parsedTitle_, the
// last reading applied. restore_ keeps what a field held before a phrase took it over; a value is
// captured when the phrase appears and used up when it leaves. Each reading is restored first,
// then captured, then applied. Start dates are settled before durations and end times, which are
// computed from them.
bool hasDatePart(const core::EventTitleParseResult& result) {
    return result.dayOffset || result.numericDate || result.weekday || result.relativeStart;
}

// A relative start counts as both a date and a time, since it sets both; so both are captured when
// it appears and restored when it leaves.
bool hasTimePart(const core::EventTitleParseResult& result) {
    return result.time || result.relativeStart;
}

} // namespace

void EventEditorViewModel::parseTitleInstructions() {
    if (!naturalLanguageEventInputEnabled_)
        return;
    // A newer run makes every older one stale: it still finishes its read, off the main
    // thread, but applies nothing.
    const std::uint64_t run = ++parseRun_;
    static_cast<void>(parseTitleInstructionsAsync(QPointer<EventEditorViewModel>(this), run));
}

// Everything the reader needs is copied into the request before the wait, so the read never
// touches the model.
QCoro::Task<void> EventEditorViewModel::parseTitleInstructionsAsync(
    QPointer<EventEditorViewModel> model, std::uint64_t run) {
    TitleReadingRequest request;
    request.title = model->title_;
    request.language = model->naturalLanguageEventInputLanguage_;
    request.maskedTitle =
        model->basics_->maskedTitle(request.title, model->services_.dateProvider->now(),
                                    model->editorCalendar(), request.language);
    request.calendar = model->editorCalendar();
    request.reference = model->services_.dateProvider->now();
    // Only the reader is held across the wait, never the model.
    const TitleReader reader = model->services_.titleReader;
    QCoro::Task<TitleReading> reading = reader(std::move(request));
    const TitleReading result = co_await std::move(reading);
    // With runs 7 and 8 under way, parseRun_ is 8, so run 7 applies nothing, whichever finishes
    // first.
    if (!model || model->parseRun_ != run)
        co_return;
    model->applyTitleReading(result);
}

void EventEditorViewModel::applyTitleReading(const TitleReading& reading) {
    const core::EventTitleParseResult previous = parsedTitle_;
    const core::EventTitleParseResult& next = reading.parsed;
    // Restoring precedes capturing so that captures see the user's values. If a date phrase is
    // replaced by a time phrase, the old date is back before the time is saved.
    restoreParsedValues(previous, next);
    captureRestoreValues(previous, next);
    // The steps below read parsedTitle_ rather than the argument, so it must be replaced before
    // them.
    parsedTitle_ = next;
    applyCalendarInstruction();
    // Needs the calendar instruction applied first, because the token colour depends on the
    // matched calendar.
    std::vector<EventTitleHighlight> highlights = tokenHighlights();
    applyMeetingInstructions(reading.meeting, highlights);
    setTitleHighlights(std::move(highlights));
    applyParsedDateAndTime();
    // Comes after the dates, so the rule is aligned with the start the title gave.
    alignToRecurrence();
    emitState();
    // Called once the fields are settled; a stale run never gets here.
    if (parseTitleFinished_)
        parseTitleFinished_();
}

// Restores and captures.

void EventEditorViewModel::restoreParsedValues(const core::EventTitleParseResult& previous,
                                               const core::EventTitleParseResult& next) {
    // Each restore runs only when a phrase was there and is now gone. One that merely changes its
    // value keeps its saved original.
    if (previous.duration && !next.duration)
        restoreParsedDuration();
    if (previous.endTime && !next.endTime)
        restoreParsedEndTime();
    if (previous.isAllDay && !next.isAllDay)
        restoreParsedAllDay(next.duration.has_value());
    if (hasDatePart(previous) && !hasDatePart(next))
        restoreParsedDate();
    // Last, so that when all-day and the time leave together, the saved time is set on an event
    // that is timed again.
    if (hasTimePart(previous) && !hasTimePart(next))
        restoreParsedTime();
}

// A slot already filled is not overwritten. With the start on 10 March, a first date phrase saves
// 10 March; changing it to another day keeps 10 March as the date to return to.
void EventEditorViewModel::captureRestoreValues(const core::EventTitleParseResult& previous,
                                                const core::EventTitleParseResult& next) {
    const Calendar calendar = editorCalendar();
    if (!hasDatePart(previous) && hasDatePart(next) && !restore_->date) {
        // Only the day is saved, so a time changed later survives the restore.
        restore_->date = calendar.components(
            {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day},
            startDate_);
    }
    if (!hasTimePart(previous) && hasTimePart(next) && !restore_->time) {
        // While the title makes the event all-day, the user's clock time is the one saved in
        // restore_->allDay, not the one in startDate_.
        if (isAllDay_ && restore_->allDay)
            restore_->time = ParserTimeRestoreState{restore_->allDay->hour, restore_->allDay->minute};
        else
            restore_->time =
                ParserTimeRestoreState{hourOf(startDate_, calendar), minuteOf(startDate_, calendar)};
    }
    // Saves the length and not the end itself, so the restored end follows a start that has moved.
    if (!previous.endTime && next.endTime && !restore_->endTimeDuration)
        restore_->endTimeDuration = eventDuration_;
}

// Must run before the event turns all-day. If a duration phrase had already saved a timed length,
// say 3600 seconds, that one is kept instead of the current eventDuration_, which the phrase may
// have changed.
void EventEditorViewModel::captureAllDayRestoreState() {
    const Calendar calendar = editorCalendar();
    const double duration =
        restore_->duration && restore_->duration->kind == ParserDurationRestoreState::Kind::timed
            ? restore_->duration->seconds
            : eventDuration_;
    restore_->allDay =
        ParserAllDayRestoreState{hourOf(startDate_, calendar), minuteOf(startDate_, calendar),
                                 duration};
}

void EventEditorViewModel::restoreParsedDuration() {
    if (!restore_->duration)
        return;
    const ParserDurationRestoreState saved = *restore_->duration;
    // A span of days is put back only on an event that is still all-day: 3 days from 10 March end
    // on 12 March, as the first day counts. On a timed event the saved span is just dropped.
    if (saved.kind == ParserDurationRestoreState::Kind::allDay) {
        if (isAllDay_)
            setEndDate(adding(CalendarComponent::day, saved.days - 1, startDate_, editorCalendar())
                           .value_or(startDate_));
    } else if (isAllDay_) {
        // A length in seconds says nothing about days, so the event shrinks to its first day.
        setEndDate(startDate_);
    } else {
        eventDuration_ = saved.seconds;
        setEndDate(startDate_.addingSeconds(saved.seconds));
    }
    restore_->duration.reset();
}

// With a start of 14:00 and 3600 seconds saved, the end returns to 15:00. An all-day event only
// gets its length back, for when it becomes timed again.
void EventEditorViewModel::restoreParsedEndTime() {
    if (!restore_->endTimeDuration)
        return;
    eventDuration_ = *restore_->endTimeDuration;
    if (!isAllDay_)
        setEndDate(startDate_.addingSeconds(*restore_->endTimeDuration));
    restore_->endTimeDuration.reset();
}

void EventEditorViewModel::restoreParsedAllDay(bool durationRemains) {
    if (!restore_->allDay)
        return;
    const ParserAllDayRestoreState saved = *restore_->allDay;
    // The duration phrase stays while the event becomes timed, so a span saved in days is swapped
    // for the timed length. Otherwise removing the duration later would find a span that fits no
    // timed event and restore nothing.
    if (durationRemains && restore_->duration &&
        restore_->duration->kind == ParserDurationRestoreState::Kind::allDay)
        restore_->duration =
            ParserDurationRestoreState{ParserDurationRestoreState::Kind::timed, saved.duration, 1};
    setAllDay(false);
    eventDuration_ = saved.duration;
    // The saved clock time goes on the current start's day, so a date changed meanwhile is kept.
    const Calendar calendar = editorCalendar();
    if (const auto start =
            settingTime(saved.hour, saved.minute, calendar.startOfDay(startDate_), calendar))
        setStartDate(*start);
    restore_->allDay.reset();
}

void EventEditorViewModel::restoreParsedDate() {
    if (!restore_->date)
        return;
    const Calendar calendar = editorCalendar();
    const std::optional<Date> day = calendar.date(*restore_->date);
    // Kept, a date that forms no day would stop every later date phrase from being captured.
    restore_->date.reset();
    if (!day)
        return;
    if (isAllDay_) {
        setAllDayStartDatePreservingSpan(*day);
        return;
    }
    // Only the day goes back: with 10 March saved and the start now 14 March 15:00, the result is
    // 10 March 15:00.
    if (const auto start =
            settingTime(hourOf(startDate_, calendar), minuteOf(startDate_, calendar), *day, calendar))
        setStartDate(*start);
}

void EventEditorViewModel::restoreParsedTime() {
    if (!restore_->time)
        return;
    const ParserTimeRestoreState saved = *restore_->time;
    restore_->time.reset();
    // An all-day event has no clock time to set, so the time is passed to the all-day state and
    // applied when that phrase leaves.
    if (isAllDay_) {
        if (restore_->allDay) {
            restore_->allDay->hour = saved.hour;
            restore_->allDay->minute = saved.minute;
        }
        return;
    }
    const Calendar calendar = editorCalendar();
    if (const auto start =
            settingTime(saved.hour, saved.minute, calendar.startOfDay(startDate_), calendar))
        setStartDate(*start);
}

// The calendar instruction and the highlights.

std::optional<core::CalendarModel> EventEditorViewModel::findCalendar(const QString& query) const {
    return calendarMatcher_.find(query);
}

void EventEditorViewModel::applyCalendarInstruction() {
    if (parsedTitle_.calendarQuery) {
        const std::optional<core::CalendarModel> match = findCalendar(*parsedTitle_.calendarQuery);
        setMatchedCalendarTitle(match ? std::optional(match->title) : std::nullopt);
        // Set even when no calendar matches. The selection then stays as it is, but removing the
        // phrase still returns to the default calendar.
        hasCalendarInstruction_ = true;
        if (match)
            setSelectedCalendarId(match->id);
        return;
    }
    setMatchedCalendarTitle(std::nullopt);
    // The flag makes the return to the default happen once, when the phrase leaves. Without it,
    // each keystroke in a title that names no calendar would undo the user's own choice.
    if (hasCalendarInstruction_) {
        hasCalendarInstruction_ = false;
        if (defaultCalendarId_)
            setSelectedCalendarId(defaultCalendarId_);
    }
}

std::vector<EventTitleHighlight> EventEditorViewModel::tokenHighlights() const {
    std::optional<core::CalendarColor> matchedColor;
    // Without a match the colour stays empty, and tokenColor chooses from the kind alone.
    if (matchedCalendarTitle_ && parsedTitle_.calendarQuery) {
        if (const auto match = findCalendar(*parsedTitle_.calendarQuery))
            matchedColor = match->colorValue;
    }
    std::vector<EventTitleHighlight> highlights;
    for (const core::EventTitleToken& token : parsedTitle_.tokens)
        highlights.push_back(titleHighlight(token.range, tokenColor(token.kind, matchedColor)));
    for (const platform::TextRange& range : basics_->phraseRanges())
        highlights.push_back(titleHighlight(range, titleColor(TitleColor::recurrence)));
    return highlights;
}

void EventEditorViewModel::setTitleHighlights(std::vector<EventTitleHighlight> highlights) {
    if (titleHighlights_ == highlights)
        return;
    titleHighlights_ = std::move(highlights);
    Q_EMIT titleHighlightsChanged();
}

void EventEditorViewModel::setMatchedCalendarTitle(std::optional<QString> title) {
    if (matchedCalendarTitle_ == title)
        return;
    matchedCalendarTitle_ = std::move(title);
    Q_EMIT matchedCalendarTitleChanged();
}

// Dates and times.

void EventEditorViewModel::applyParsedDateAndTime() {
    const core::EventTitleParseResult& r = parsedTitle_;
    if (r.isAllDay && !isAllDay_) {
        // Captured before the switch, while the start and length are still those of the timed
        // event.
        captureAllDayRestoreState();
        // A time in the title makes the event timed unless the title also says all-day; with
        // neither, the current mode stays.
        setAllDay(true);
    } else if (!r.isAllDay && (r.time || r.relativeStart)) {
        setAllDay(false);
    }

    const Calendar calendar = editorCalendar();
    const Date now = services_.dateProvider->now();
    // Takes precedence over any other date or time and counts from now: 2 hours at 14:20 give
    // 16:20.
    if (r.relativeStart) {
        const CalendarComponent unit = r.relativeStart->unit == core::EventTitleDurationUnit::minute
                                           ? CalendarComponent::minute
                                           : CalendarComponent::hour;
        if (const auto start = adding(unit, r.relativeStart->value, now, calendar))
            setStartDate(*start);
    } else if (r.dayOffset || r.numericDate || r.weekday || r.time) {
        // The first of day offset, numeric date and weekday wins; a time alone keeps the current
        // day. An offset of 1 means tomorrow.
        std::optional<Date> day;
        if (r.dayOffset)
            day = adding(CalendarComponent::day, *r.dayOffset, calendar.startOfDay(now), calendar);
        else if (r.numericDate)
            day = makeDate(*r.numericDate, now, calendar);
        else if (r.weekday)
            day = makeDate(*r.weekday, now, calendar);
        else
            day = calendar.startOfDay(startDate_);
        // A date that forms no day ends the whole step, so duration and end time are not applied
        // either.
        if (!day)
            return;
        if (r.isAllDay) {
            setAllDayStartDatePreservingSpan(*day);
        } else {
            // What the title leaves out comes from the current start: a date without a time keeps
            // the hour and minute.
            const int hour = r.time ? r.time->hour : hourOf(startDate_, calendar);
            const int minute = r.time ? r.time->minute : minuteOf(startDate_, calendar);
            const std::optional<Date> start = settingTime(hour, minute, *day, calendar);
            if (!start)
                return;
            setStartDate(*start);
        }
    }
    // The end time is applied last, so on a timed event it wins over a duration in the same title.
    applyParsedDuration();
    applyParsedEndTime();
}

void EventEditorViewModel::applyParsedDuration() {
    const std::optional<core::EventTitleDuration> duration = parsedTitle_.duration;
    if (!duration)
        return;
    const Calendar calendar = editorCalendar();
    // This runs for every reading that has a duration, so only the first saves; later ones would
    // save the length the phrase itself produced.
    if (!restore_->duration) {
        if (isAllDay_)
            restore_->duration = ParserDurationRestoreState{
                ParserDurationRestoreState::Kind::allDay, 0,
                allDaySpan({startDate_, endDate_}, calendar)};
        else
            restore_->duration = ParserDurationRestoreState{
                ParserDurationRestoreState::Kind::timed, eventDuration_, 1};
    }
    using Unit = core::EventTitleDurationUnit;
    const bool isWeeks = duration->unit == Unit::week;
    // Weeks as seven days; an amount too large for the calendar yields no date below.
    const std::int64_t amount =
        isWeeks && duration->value > std::numeric_limits<std::int64_t>::max() / 7
            ? std::numeric_limits<std::int64_t>::max()
            : (isWeeks ? duration->value * 7 : duration->value);
    if (isAllDay_) {
        // Minutes and hours leave an all-day event's end alone.
        if (duration->unit != Unit::day && !isWeeks)
            return;
        // The first day counts, hence one less: 3 days from 10 March end on 12 March, and 2 weeks
        // end on 23 March.
        if (const auto end = adding(CalendarComponent::day, amount - 1, startDate_, calendar))
            setEndDate(*end);
        return;
    }
    // Weeks fall through to days here, since the amount has already been converted.
    const CalendarComponent unit = duration->unit == Unit::minute ? CalendarComponent::minute
                                   : duration->unit == Unit::hour ? CalendarComponent::hour
                                                                  : CalendarComponent::day;
    if (const auto end = adding(unit, amount, startDate_, calendar))
        setEndDate(*end);
}

void EventEditorViewModel::applyParsedEndTime() {
    if (isAllDay_ || !parsedTitle_.endTime)
        return;
    const Calendar calendar = editorCalendar();
    std::optional<Date> candidate = settingTime(parsedTitle_.endTime->hour,
                                                parsedTitle_.endTime->minute,
                                                calendar.startOfDay(startDate_), calendar);
    if (!candidate)
        return;
    // An end not after the start is taken to be on the next day: from 22:00, an end at 01:00 falls
    // after midnight, and 22:00 gives a full 24 hours.
    if (!(*candidate > startDate_))
        candidate = calendar.dateByAdding(CalendarComponent::day, 1, *candidate).value_or(*candidate);
    setEndDate(*candidate);
}

void EventEditorViewModel::alignToRecurrence() {
    const std::optional<core::EventRecurrence>& rule = basics_->phraseRecurrence();
    // Moves the start only while the rule from the title is the one in force; a rule set otherwise
    // leaves it alone.
    if (!rule || rule != basics_->recurrence())
        return;
    const Calendar calendar = editorCalendar();
    Date first = rule->firstOccurrence(startDate_, calendar);
    // If the first occurrence has already passed, the search resumes one day later: for a daily
    // rule at 09:00, at 10:00 today, that is tomorrow. All-day events are exempt, as today's began
    // before now and still counts.
    if (!isAllDay_ && first < services_.dateProvider->now()) {
        if (const auto next = calendar.dateByAdding(CalendarComponent::day, 1, first))
            first = rule->firstOccurrence(*next, calendar);
    }
    if (first != startDate_)
        setStartDate(first);
}

} // namespace orvo::app
