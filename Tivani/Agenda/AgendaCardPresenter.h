#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"

#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

namespace orvo::app {

class Popover;

// Opens one event's details card in a popover beside the item clicked in a painted view,
// and remembers which item it belongs to so the view can close it when that item leaves.
class AgendaCardPresenter {
public:
    // The item a card belongs to: the occurrence and the day it is shown under.
    struct Key {
        QString eventId;
        platform::Date start;
        platform::Date day;
        friend bool operator==(const Key&, const Key&) = default;
        static Key of(const core::EventModel& event, platform::Date day) { return {event.id, event.start, day}; }
    };

    AgendaCardPresenter(AgendaEventCardFactory factory, AgendaEventActions& actions);
    ~AgendaCardPresenter();
    AgendaCardPresenter(const AgendaCardPresenter&) = delete;
    AgendaCardPresenter& operator=(const AgendaCardPresenter&) = delete;

    // `anchor` in global coordinates; the arrow sits on its trailing edge.
    void open(const core::EventModel& event, platform::Date day, QRectF anchor);
    void close();
    // The key of the open card; none when no card is shown.
    std::optional<Key> shown() const;

private:
    AgendaEventCardFactory factory_;
    AgendaEventActions& actions_;
    std::shared_ptr<Popover> popover_;
    QPointer<QWidget> card_;
    std::optional<Key> key_;
};

} // namespace orvo::app
