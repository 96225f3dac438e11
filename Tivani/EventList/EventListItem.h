#pragma once

#include "Tivani/EventList/EventIntervalViewModel.h"
#include "Tivani/EventList/EventViewModel.h"

#include <QString>

#include <memory>

namespace orvo::app {

// One row of an event list: a section label, a gap between two events, or an event.
struct EventListItem {
    enum class Kind { section, interval, event };

    static EventListItem section(QString title) {
        return EventListItem{Kind::section, std::move(title), nullptr, nullptr};
    }
    static EventListItem interval(std::shared_ptr<EventIntervalViewModel> gap) {
        return EventListItem{Kind::interval, {}, std::move(gap), nullptr};
    }
    static EventListItem event(std::shared_ptr<EventViewModel> row) {
        return EventListItem{Kind::event, {}, nullptr, std::move(row)};
    }

    Kind kind;
    QString sectionTitle;
    std::shared_ptr<EventIntervalViewModel> intervalModel;
    std::shared_ptr<EventViewModel> eventModel;
};

} // namespace orvo::app
