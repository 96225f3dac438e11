/*
 * Picks the reminder or the event menu model by the event's type and wraps the owner's callback.
 * The model thus reports bare actions, while the owner gets each one paired with its event.
 */
#include "Tivani/EventDetails/ContextMenuFactory.h"

#include "Tivani/EventDetails/EventOptionsViewModel.h"
#include "Tivani/ReminderEditor/ReminderOptionsViewModel.h"

namespace orvo::app {

std::shared_ptr<ContextMenuViewModel>
ContextMenuFactory::makeViewModel(const core::EventModel& event, EventActionServices services,
                                  ContextMenuSource source,
                                  platform::rx::Observer<ContextCallbackAction> callback) {
    if (event.type.isReminder()) {
        // Event and callback are captured by value: the model may report long after the caller's
        // reference has ended. The event branch below does the same.
        auto forward = platform::rx::Observer<ReminderAction>::make(
            [event, callback](const ReminderAction& action) {
                callback.onNext(ContextCallbackAction{event, action});
            });
        return ReminderOptionsViewModel::make(event, std::move(services), source,
                                              std::move(forward));
    }
    auto forward =
        platform::rx::Observer<EventAction>::make([event, callback](const EventAction& action) {
            callback.onNext(ContextCallbackAction{event, action});
        });
    return EventOptionsViewModel::make(event, std::move(services), source, std::move(forward));
}

} // namespace orvo::app
