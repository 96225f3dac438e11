/*
 * Builds the list of actions an event's menu offers and runs the one chosen. The constructor fills
 * the list once from the event, the place the menu was opened from and the calendar's write
 * permission; make discards a model whose list stayed empty. A chosen action enters through
 * onAction, which wraps the work from command so that the model stays held while it runs. Opening
 * and links finish at once, while answers and deletions go to the calendar service and end when it
 * does. Deletion first waits for an answer to its confirmation.
 */
#include "Tivani/EventDetails/EventOptionsViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventDetails/ContextMenuAlert.h"
#include "Tivani/EventDetails/EventDeletionConfirmation.h"
#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/EventDetails/EventOptionsCommandKeeper.h"

#include "platform/rx/SerialDisposable.h"

namespace orvo::app {
namespace {

using core::EventStatus;
namespace rx = platform::rx;

// The current answer is left out: an accepted invitation offers maybe and decline. A status that
// is none of the three would get all of them.
std::vector<EventStatusAction> answersOtherThan(EventStatus status) {
    std::vector<EventStatusAction> answers;
    if (status != EventStatus::accepted)
        answers.push_back(EventStatusAction::accept);
    if (status != EventStatus::maybe)
        answers.push_back(EventStatusAction::maybe);
    if (status != EventStatus::declined)
        answers.push_back(EventStatusAction::decline);
    return answers;
}

std::shared_ptr<ContextMenuAlerting> alertOf(const EventActionServices& services) {
    return services.alert ? services.alert : std::make_shared<ContextMenuAlert>();
}

} // namespace

// The base class is initialised before the members, so alertOf reads `services` before it is moved
// into services_. The body must use services_ from then on.
EventOptionsViewModel::EventOptionsViewModel(const core::EventModel& event,
                                             EventActionServices services, ContextMenuSource source,
                                             rx::Observer<EventAction> callback)
    : BaseContextMenuViewModel(std::move(callback), alertOf(services)), event_(event),
      services_(std::move(services)) {
    if (!services_.deletionConfirmation)
        services_.deletionConfirmation = std::make_shared<EventDeletionConfirmation>();
    const bool writable = event.calendar.allowsContentModifications;
    // The details get neither open, link nor skip here, so their menu can hold answers at most.
    // From the menu bar, an accepted event with a link in a writable calendar gives open, link,
    // skip, maybe and decline.
    if (source != ContextMenuSource::details) {
        addItem(EventAction::open());
        if (auto link = detectLink(event, *services_.workspace)) {
            addSeparator();
            addItem(
                EventAction::link(std::move(*link), event.isInProgress(*services_.dateProvider)));
        }
        if (source == ContextMenuSource::menubar) {
            addSeparator();
            addItem(EventAction::skip());
        }
    }
    const std::optional<EventStatus> status = event.type.eventStatus();
    // Events without an answer status, or with an unknown one, offer no answers, and neither do
    // calendars that can't be modified.
    if (status && *status != EventStatus::unknown && writable) {
        addSeparator();
        for (EventStatusAction answer : answersOtherThan(*status))
            addItem(EventAction::status(answer));
    }
    // Deletion is offered only in the calendar's own menu.
    if (source == ContextMenuSource::calendar && event.type.isEvent() && writable) {
        addSeparator();
        addItem(EventAction::delete_());
    }
}

std::shared_ptr<EventOptionsViewModel>
EventOptionsViewModel::make(const core::EventModel& event, EventActionServices services,
                            ContextMenuSource source, rx::Observer<EventAction> callback) {
    // The shared pointer must own the model before onAction runs, because weak_from_this yields an
    // empty pointer otherwise and nothing would be held.
    std::shared_ptr<EventOptionsViewModel> model(
        new EventOptionsViewModel(event, std::move(services), source, std::move(callback)));
    if (model->items().empty())
        return nullptr;
    return model;
}

rx::Completable EventOptionsViewModel::onAction(const EventAction& action) {
    // The menu that asked is deleted on the turn after it closes; the command is not ended
    // with it.
    return EventOptionsCommandKeeper::whileRunning(weak_from_this(), command(action));
}

rx::Completable EventOptionsViewModel::command(const EventAction& action) {
    switch (action.kind()) {
    case EventAction::Kind::link:
        openLink(*action.eventLink(), *services_.workspace, services_.preferences);
        return rx::Completable::empty();
    case EventAction::Kind::status:
        return services_.calendarService->changeEventStatus(event_.id, event_.start,
                                                            eventStatus(action.statusAction()));
    case EventAction::Kind::open:
        if (services_.openEvent)
            services_.openEvent(event_);
        return rx::Completable::empty();
    // Skipping has no work of its own here, so the command completes at once.
    case EventAction::Kind::skip:
        return rx::Completable::empty();
    case EventAction::Kind::delete_:
        return deleteAfterConfirmation();
    }
    return rx::Completable::empty();
}

rx::Completable EventOptionsViewModel::deleteAfterConfirmation() {
    // Copies are captured instead of `this`, so the question and the write don't reach back into
    // the model. The calendar service is a plain pointer and must outlive both.
    const core::EventModel event = event_;
    const std::shared_ptr<EventDeletionConfirming> confirmation = services_.deletionConfirmation;
    CalendarServiceProviding* calendarService = services_.calendarService;
    return rx::Completable::create(
        [event, confirmation, calendarService](rx::CompletableObserver observer) {
            // `running` holds the store write once it starts, and `alive` tells a late answer that
            // the subscriber has gone. Both are shared by the answer's handler and the disposal
            // below.
            auto running = std::make_shared<rx::SerialDisposable>();
            auto alive = std::make_shared<bool>(true);
            confirmation->confirmDeletion(
                event.hasRecurrenceRules, [event, calendarService, observer, running,
                                           alive](std::optional<core::EventDeletionScope> scope) {
                    // An answer that comes after disposal is dropped, so no deletion starts that
                    // nobody is waiting for.
                    if (!*alive)
                        return;
                    // No scope means nothing is deleted; this ends as a normal completion, not as
                    // a failure.
                    if (!scope) {
                        observer.completed();
                        return;
                    }
                    // A single event never loses its future occurrences, whatever was answered.
                    const core::EventDeletionScope chosen =
                        event.hasRecurrenceRules ? *scope : core::EventDeletionScope::thisEvent;
                    running->set(calendarService->deleteEvent(event.id, event.start, chosen)
                                     .subscribe([observer] { observer.completed(); },
                                                [observer](std::exception_ptr error) {
                                                    observer.failure(std::move(error));
                                                }));
                });
            // The flag is cleared before the subscription is disposed, so an answer from then on
            // can't start a write. If the question is still open, there is no write to dispose yet
            // and the flag alone does the work.
            return rx::Disposables::create([running, alive] {
                *alive = false;
                running->dispose();
            });
        });
}

} // namespace orvo::app
