#pragma once

#include "Tivani/EventDetails/ContextMenuSource.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventActionServices.h"

#include <memory>

namespace orvo::app {

// The menu an event offers: open it, join or open its link, skip it (next-event item only),
// answer the invitation, delete it. Made each time a menu is about to be shown.
class EventOptionsViewModel final : public BaseContextMenuViewModel<EventAction> {
public:
    // None when the menu would be empty.
    static std::shared_ptr<EventOptionsViewModel>
    make(const core::EventModel& event, EventActionServices services, ContextMenuSource source,
         platform::rx::Observer<EventAction> callback);

protected:
    platform::rx::Completable onAction(const EventAction& action) override;

private:
    EventOptionsViewModel(const core::EventModel& event, EventActionServices services,
                          ContextMenuSource source, platform::rx::Observer<EventAction> callback);

    platform::rx::Completable deleteAfterConfirmation();

    core::EventModel event_;
    EventActionServices services_;
};

} // namespace orvo::app
