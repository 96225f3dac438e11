#pragma once

#include "Tivani/EventDetails/ContextMenuSource.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventActionServices.h"
#include "Tivani/ReminderEditor/ReminderAction.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

#include <memory>
#include <optional>

namespace orvo::app {

// The menu a reminder offers: show it, mark it done, or move it by 5, 15 or 30 minutes, an hour,
// or to tomorrow at its own time of day. Made each time a menu is about to be shown; its entries
// never change. The moves are computed again when chosen, so a menu left open moves from the
// time of the choice.
class ReminderOptionsViewModel final : public BaseContextMenuViewModel<ReminderAction> {
public:
    // None when the item gets no reminder menu here: it is not a reminder, or it is done and
    // the menu is not a list row's (only a row can still show it).
    static std::shared_ptr<ReminderOptionsViewModel>
    make(const core::EventModel& event, EventActionServices services, ContextMenuSource source,
         platform::rx::Observer<ReminderAction> callback);

protected:
    platform::rx::Completable onAction(const ReminderAction& action) override;

private:
    ReminderOptionsViewModel(const core::EventModel& event, EventActionServices services,
                             ContextMenuSource source,
                             platform::rx::Observer<ReminderAction> callback);

    // Offered only when it moves the reminder to another day than the one it is due on.
    void addRemindInDaysItem(int days);
    // From now (whole minutes), or for a day count from today at the reminder's time of day.
    std::optional<platform::Date> targetDate(const platform::DateComponents& amount) const;
    // `date`'s day at `time`'s hour and minute; a skipped time moves forward, a repeated one
    // takes its first instant.
    std::optional<platform::Date> combine(platform::Date date, platform::Date time) const;

    core::EventModel event_;
    EventActionServices services_;
};

} // namespace orvo::app
