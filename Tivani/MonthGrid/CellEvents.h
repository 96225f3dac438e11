#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <memory>
#include <vector>

namespace orvo::app {

// A day cell's events: an immutable list shared between the copies of a cell model. Each step
// of the grid copies and compares all its cells, and a busy month holds thousands of events, so
// copies share the list and two cells holding the same list compare without looking inside.
class CellEvents {
public:
    using const_iterator = std::vector<core::EventModel>::const_iterator;

    CellEvents() = default;
    CellEvents(std::vector<core::EventModel> events)
        : events_(events.empty() ? nullptr
                                 : std::make_shared<const std::vector<core::EventModel>>(std::move(events))) {}

    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }
    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const core::EventModel& operator[](std::size_t index) const { return list()[index]; }
    const core::EventModel& front() const { return list().front(); }
    const std::vector<core::EventModel>& list() const { return events_ ? *events_ : none(); }

    friend bool operator==(const CellEvents& a, const CellEvents& b) {
        return a.events_ == b.events_ || a.list() == b.list();
    }

private:
    static const std::vector<core::EventModel>& none() {
        static const std::vector<core::EventModel> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<core::EventModel>> events_;
};

} // namespace orvo::app
