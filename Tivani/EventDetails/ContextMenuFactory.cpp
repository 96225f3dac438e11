#include "Tivani/EventDetails/ContextMenuFactory.h"

#include "Tivani/EventDetails/EventOptionsViewModel.h"

namespace orvo::app {

std::shared_ptr<ContextMenuViewModel>
ContextMenuFactory::makeViewModel(const core::EventModel& event, EventActionServices services,
                                  ContextMenuSource source,
                                  platform::rx::Observer<ContextCallbackAction> callback) {
    if (event.type.isReminder())
        return nullptr;
    auto forward =
        platform::rx::Observer<EventAction>::make([event, callback](const EventAction& action) {
            callback.onNext(ContextCallbackAction{event, action});
        });
    return EventOptionsViewModel::make(event, std::move(services), source, std::move(forward));
}

} // namespace orvo::app
