// The acting side of the agenda model: quick entry and new events through the editor,
// calendar toggles, answers, deletions and drags with an immediate local update.
#include "Tivani/Agenda/AgendaViewModel.h"

#include "Tivani/App/AgendaEditorRouter.h"
#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Events/EventEditing.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "platform/rx/ObserveOn.h"

#include <QPointer>

namespace orvo::app {
namespace {

using platform::CalendarComponent;
using platform::Date;

// What a typed sentence may hold; longer pastes are cut before they reach the editor.
constexpr qsizetype quickEntryCap = 4096;

} // namespace

void AgendaViewModel::submitQuickEntry() {
    const QString trimmed = quickEntryText_.trimmed();
    // Blank input opens nothing and stays in the field as typed.
    if (trimmed.isEmpty())
        return;
    // The field is emptied before the editor is asked for; `trimmed` is a separate string, so the
    // text survives the clearing.
    setQuickEntryText(QString());
    newEvent(std::nullopt, trimmed.left(quickEntryCap));
}

void AgendaViewModel::newEvent(std::optional<Date> at, std::optional<QString> title) {
    // The default is worked out even when `at` is given, because `value_or` evaluates its argument
    // first; that costs a little time and changes nothing.
    const Date date = at.value_or(defaultNewEventDate());
    if (deps_.editor && deps_.editor->openEditor)
        deps_.editor->openEditor(date, std::move(title));
}

// Proposes the next full hour when the anchor is today, otherwise nine o'clock on the anchor's
// day. At 14:20:35 it adds 40 minutes to get 15:00:35, then drops the seconds for 15:00:00. At
// 14:00:35 the minute is already 0, so the result is 14:00:00.
Date AgendaViewModel::defaultNewEventDate() const {
    const Date current = clockNow();
    Date base = current;
    if (!calendar_.isDateInSameDay(anchor_, current))
        base = calendar_.dateBySettingTime(9, 0, 0, anchor_).value_or(anchor_);
    const int minute = calendar_.component(CalendarComponent::minute, base);
    Date rounded = base;
    // Adding minutes through the calendar carries into the next day where needed: 23:40 plus 20
    // minutes is 0:00 tomorrow.
    if (minute != 0)
        rounded =
            calendar_.dateByAdding(CalendarComponent::minute, 60 - minute, base).value_or(base);
    // Hour and minute are read back from the rounded date, not from `base`, since the rounding may
    // have moved both; only the seconds are zeroed.
    const int hour = calendar_.component(CalendarComponent::hour, rounded);
    const int wholeMinute = calendar_.component(CalendarComponent::minute, rounded);
    return calendar_.dateBySettingTime(hour, wholeMinute, 0, rounded).value_or(rounded);
}

void AgendaViewModel::openEditor(const core::EventModel& event) {
    if (deps_.editor && deps_.editor->openEditorForEvent)
        deps_.editor->openEditorForEvent(event);
}

void AgendaViewModel::openDuplicate(const core::EventModel& event) {
    if (deps_.editor && deps_.editor->openDuplicateForEvent)
        deps_.editor->openDuplicateForEvent(event);
}

void AgendaViewModel::toggle(const core::CalendarModel& calendar) {
    QStringList disabled = disabledCalendars();
    // `removeOne` reports whether the id was in the list, so one call both tests and enables; an
    // id that was not there is appended and thereby disabled.
    if (!disabled.removeOne(calendar.id))
        disabled.append(calendar.id);
    // The list is stored before the reload because `load` reads it back from storage when it
    // starts.
    deps_.localStorage->disabledCalendars.set(disabled);
    load(false);
}

namespace {

// Answers, deletions and drags each run to their end; none cancels another.
template <typename OnFailure>
platform::rx::Disposable whenDone(const platform::rx::Completable& request,
                                  const platform::rx::ImmediateSchedulerPtr& delivery,
                                  QPointer<AgendaViewModel> self, OnFailure onFailure) {
    return (request.asObservable() | platform::rx::observeOn(delivery))
        .subscribe(
            nullptr,
            [self, onFailure](std::exception_ptr error) {
                if (self)
                    onFailure(*self, error);
            },
            [self] {
                // Success reloads instead of patching the data, so the window ends up with what
                // the service now reports.
                if (self)
                    self->load(false);
            });
}

} // namespace

// Nothing changes locally before the service answers; the new status shows once the reload that
// follows success has arrived.
void AgendaViewModel::respond(const core::EventModel& event, core::EventStatus status) {
    disposeBag_.insert(whenDone(
        deps_.service->changeEventStatus(event.id, event.start, status), deps_.deliveryScheduler,
        this,
        [](AgendaViewModel& model, std::exception_ptr error) { model.failed(error, false); }));
}

void AgendaViewModel::remove(const core::EventModel& event, core::EventDeletionScope scope) {
    disposeBag_.insert(whenDone(
        deps_.service->deleteEvent(event.id, event.start, scope), deps_.deliveryScheduler, this,
        [](AgendaViewModel& model, std::exception_ptr error) { model.failed(error, false); }));
}

// Shows the drag at once and sends it afterwards: the local copy is swapped first, then the
// request goes out, and a failure swaps the old event back.
void AgendaViewModel::reschedule(const core::EventModel& event, Date start, Date end) {
    if (start == event.start && end == event.end)
        return;
    if (!core::EventEditing::canDrag(event, calendar_))
        return;
    const core::EventModel moved = event.rescheduled(start, end);
    replace(event, moved);
    core::EventUpdate update;
    update.start = start;
    update.end = end;
    update.isAllDay = false;
    // The service gets the start from before the drag beside the id, while the new times travel in
    // `update`.
    disposeBag_.insert(whenDone(deps_.service->updateEvent(event.id, event.start, update,
                                                           core::EventDeletionScope::thisEvent),
                                deps_.deliveryScheduler, this,
                                [event, moved](AgendaViewModel& model, std::exception_ptr error) {
                                    // The undo looks for the occurrence in whatever data is loaded
                                    // by then; if a load has meanwhile dropped it, nothing is
                                    // swapped.
                                    model.replace(moved, event);
                                    model.failed(error, false);
                                }));
}

void AgendaViewModel::replace(const core::EventModel& old, const core::EventModel& with) {
    if (!data_)
        return;
    // The loaded data is shared and const, so the change is made on a copy that becomes a new
    // `AgendaData`.
    std::vector<core::EventModel> events = data_->events();
    bool changed = false;
    for (core::EventModel& event : events) {
        if (event.isSameOccurrence(old) && !(event == with)) {
            event = with;
            changed = true;
        }
    }
    if (!changed)
        return;
    // The moved event keeps its place until the next load; only the day index is rebuilt.
    setData(AgendaData::prepareKeepingOrder(std::move(events), data_->range(), data_->calendar()));
}

} // namespace orvo::app
