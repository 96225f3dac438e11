#pragma once

#include "Tivani/EventDetails/ContextMenuSource.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventActionServices.h"

#include <memory>

namespace orvo::app {

// The menu an event offers: open it, join or open its link, skip it (next-event item only),
// answer the invitation, delete it. Made each time a menu is about to be shown; the menu holds
// it while it is open, and a command chosen in it holds it until the command has ended
// (EventOptionsCommandKeeper), so that the question, the write and the failure alert outlive
// the menu.
class EventOptionsViewModel final : public BaseContextMenuViewModel<EventAction>,
                                    public std::enable_shared_from_this<EventOptionsViewModel> {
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

    platform::rx::Completable command(const EventAction& action);
    platform::rx::Completable deleteAfterConfirmation();

    core::EventModel event_;
    EventActionServices services_;
};

} // namespace orvo::app
