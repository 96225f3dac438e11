#pragma once

#include "Tivani/EventDetails/ContextMenuSource.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventActionServices.h"

#include "platform/rx/Observer.h"

#include <memory>

namespace orvo::app {

// The one place that picks an item's menu model. Owners wrap the model in a ContextMenu:
//   auto model = ContextMenuFactory::makeViewModel(event, services, source, callback);
//   if (model) (new ContextMenu(model))->popup(globalPoint);
// A row of the popover's list passes `calendar` (`menubar` when its list was opened from the
// next-event item), the details popover `details`, the next-event item `menubar`.
class ContextMenuFactory {
public:
    ContextMenuFactory() = delete;

    // None when the item has no menu here: reminders get the reminder menu, other items the
    // event menu.
    static std::shared_ptr<ContextMenuViewModel>
    makeViewModel(const core::EventModel& event, EventActionServices services,
                  ContextMenuSource source, platform::rx::Observer<ContextCallbackAction> callback);
};

} // namespace orvo::app
