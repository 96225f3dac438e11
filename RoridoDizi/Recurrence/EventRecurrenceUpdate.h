#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include <optional>

namespace orvo::core {

// The repetition part of an edit: a new rule for the series, or the end of repeating.
class EventRecurrenceUpdate {
public:
    static EventRecurrenceUpdate set(EventRecurrence rule) {
        return EventRecurrenceUpdate(std::move(rule));
    }
    static EventRecurrenceUpdate remove() { return EventRecurrenceUpdate(std::nullopt); }

    bool isRemove() const { return !rule_; }
    // The rule for `set`, none for `remove`.
    const std::optional<EventRecurrence>& recurrence() const { return rule_; }

    friend bool operator==(const EventRecurrenceUpdate&, const EventRecurrenceUpdate&) = default;

private:
    explicit EventRecurrenceUpdate(std::optional<EventRecurrence> rule) : rule_(std::move(rule)) {}
    std::optional<EventRecurrence> rule_;
};

} // namespace orvo::core
