/*
 * Holds the state of the new-reminder form and runs its two service calls: loading the lists,
 * started at construction, and creating the reminder on save. Both answers pass through the
 * scheduler and reach the model by a weak pointer. Setters compare before they write, so a view
 * bound both ways does not echo a value back and forth. A confirmed discard and a successful save
 * leave by the same path, `confirmClose`, which runs the callback that closes the window.
 */
#include "Tivani/ReminderEditor/ReminderEditorViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventEditor/Unexpected.h"

#include "RoridoDizi/TextHelpers.h"
#include "platform/rx/ObserveOn.h"

#include <QPointer>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

} // namespace

ReminderEditorViewModel::ReminderEditorViewModel(platform::Date dueDate,
                                                 CalendarServiceProviding& calendarService,
                                                 rx::ImmediateSchedulerPtr scheduler,
                                                 QObject* parent)
    : QObject(parent), dueDate_(dueDate), calendarService_(calendarService),
      scheduler_(std::move(scheduler)) {
    // Started in the body because it uses the service, the scheduler and the dispose bag, which
    // are all built by then.
    loadCalendars();
}

ReminderEditorViewModel::~ReminderEditorViewModel() = default;

void ReminderEditorViewModel::setTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    Q_EMIT titleChanged();
}

void ReminderEditorViewModel::setDueDate(platform::Date date) {
    if (dueDate_ == date)
        return;
    dueDate_ = date;
    Q_EMIT dueDateChanged();
}

void ReminderEditorViewModel::setAllDay(bool allDay) {
    if (isAllDay_ == allDay)
        return;
    isAllDay_ = allDay;
    Q_EMIT isAllDayChanged();
}

void ReminderEditorViewModel::setNotes(const QString& notes) {
    if (notes_ == notes)
        return;
    notes_ = notes;
    Q_EMIT notesChanged();
}

void ReminderEditorViewModel::setCloseConfirmationVisible(bool visible) {
    if (isCloseConfirmationVisible_ == visible)
        return;
    isCloseConfirmationVisible_ = visible;
    Q_EMIT isCloseConfirmationVisibleChanged();
}

void ReminderEditorViewModel::setErrorVisible(bool visible) {
    if (isErrorVisible_ == visible)
        return;
    isErrorVisible_ = visible;
    Q_EMIT isErrorVisibleChanged();
}

// The id is not checked against the loaded lists. An unknown one only makes the colour clear,
// while an absent one also keeps `saveReminder` from doing anything.
void ReminderEditorViewModel::setSelectedCalendarId(const std::optional<QString>& id) {
    if (selectedCalendarId_ == id)
        return;
    selectedCalendarId_ = id;
    Q_EMIT selectedCalendarIdChanged();
}

void ReminderEditorViewModel::setCalendarSections(std::vector<CalendarSection> sections) {
    if (calendarSections_ == sections)
        return;
    calendarSections_ = std::move(sections);
    Q_EMIT calendarSectionsChanged();
}

// The error is stored and announced before the visible flag goes up, so a listener that reacts to
// the flag already finds the new error. Writing an empty error does not lower the flag;
// `dismissError` does that itself.
void ReminderEditorViewModel::setError(std::optional<UnexpectedError> error) {
    const bool raises = error.has_value();
    error_ = std::move(error);
    Q_EMIT errorChanged();
    if (raises)
        setErrorVisible(true);
}

void ReminderEditorViewModel::setSaving(bool saving) {
    if (isSaving_ == saving)
        return;
    isSaving_ = saving;
    Q_EMIT isSavingChanged();
}

core::CalendarColor ReminderEditorViewModel::selectedCalendarColor() const {
    for (const CalendarSection& section : calendarSections_) {
        for (const core::CalendarModel& list : section.calendars) {
            if (selectedCalendarId_ && list.id == *selectedCalendarId_)
                return list.colorValue;
        }
    }
    return core::CalendarColor::clear;
}

bool ReminderEditorViewModel::hasValidInput() const {
    return core::isNotBlank(title_);
}

// The flag goes down before the callback runs, so the confirmation is withdrawn before the window
// starts to close. After a save the flag is normally down already and this step does nothing.
void ReminderEditorViewModel::confirmClose() {
    setCloseConfirmationVisible(false);
    if (onCloseConfirmed)
        onCloseConfirmed();
}

// Hidden first, so listeners to the flag can still read the error; clearing it afterwards cannot
// raise the alert again.
void ReminderEditorViewModel::dismissError() {
    setErrorVisible(false);
    setError(std::nullopt);
}

void ReminderEditorViewModel::saveReminder() {
    // The saving check keeps a second click from creating the reminder twice while the first call
    // is running.
    if (!hasValidInput() || !selectedCalendarId_ || isSaving_)
        return;
    setSaving(true);
    // Notes of spaces and line breaks alone are sent as no notes, and " buy milk " is sent as "buy
    // milk". The field itself keeps what was typed.
    const QString trimmedNotes = core::trimmed(notes_);
    const std::optional<QString> notes =
        trimmedNotes.isEmpty() ? std::nullopt : std::optional(trimmedNotes);
    QPointer<ReminderEditorViewModel> weak(this);
    // The first handler is null because only failure or completion matters here.
    disposeBag_.insert(
        (calendarService_.createReminder(title_, *selectedCalendarId_, dueDate_, isAllDay_, notes)
             .asObservable() |
         rx::observeOn(scheduler_))
            .subscribe(
                nullptr,
                [weak](std::exception_ptr failure) {
                    if (!weak)
                        return;
                    // Every field stays as typed, so the user can mend and save again.
                    weak->setSaving(false);
                    // Comes after the saving flag is cleared, so whoever reacts to the error finds
                    // the editor ready to save again.
                    weak->setError(unexpected(failure));
                },
                [weak] {
                    // Saving stays on: the window is closing and takes no second save.
                    if (weak)
                        weak->confirmClose();
                }));
}

// The answer comes from the flag, not from the text. With the title "Milk" the flag goes up and
// the result is false, so the window waits for the user; with blank title and notes and the flag
// down it is true. Asking again while the confirmation shows stays false. A changed date, list or
// all-day switch does not count as typed input.
bool ReminderEditorViewModel::requestWindowClose() {
    if (core::isNotBlank(title_) || core::isNotBlank(notes_))
        setCloseConfirmationVisible(true);
    return !isCloseConfirmationVisible_;
}

// On failure the sections and the selection stay as they were, so without a chosen list the form
// can be filled in but not saved.
void ReminderEditorViewModel::loadCalendars() {
    QPointer<ReminderEditorViewModel> weak(this);
    disposeBag_.insert((calendarService_.calendars(CalendarEntityType::reminder).asObservable() |
                        rx::observeOn(scheduler_))
                           .subscribe(
                               [weak](const std::vector<core::CalendarModel>& lists) {
                                   if (weak)
                                       weak->setupCalendars(lists);
                               },
                               [weak](std::exception_ptr failure) {
                                   if (weak)
                                       weak->setError(unexpected(failure));
                               }));
}

// Sections are set before the selection, so a listener to the selection can already look up the
// colour of the chosen list.
void ReminderEditorViewModel::setupCalendars(const std::vector<core::CalendarModel>& lists) {
    setCalendarSections(groupedByAccount(lists));
    // The default list counts only if it is among the loaded ones. With default B and loaded lists
    // A and C, the choice falls to the first list of the first section.
    if (const auto preferred = calendarService_.defaultCalendar(CalendarEntityType::reminder)) {
        const bool writable =
            std::any_of(lists.begin(), lists.end(),
                        [&](const core::CalendarModel& list) { return list.id == preferred->id; });
        if (writable) {
            setSelectedCalendarId(preferred->id);
            return;
        }
    }
    // With no lists at all the selection is left untouched.
    if (!calendarSections_.empty() && !calendarSections_.front().calendars.empty())
        setSelectedCalendarId(calendarSections_.front().calendars.front().id);
}

} // namespace orvo::app
