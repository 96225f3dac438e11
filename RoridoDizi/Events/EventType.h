#pragma once

#include "RoridoDizi/Events/EventStatus.h"

#include <optional>

namespace orvo::core {

// What an agenda item is: an event with the user's own answer, a reminder with its
// completion, or a contact's birthday.
class EventType {
public:
    static EventType event(EventStatus status) { return EventType(Kind::event, status, false); }
    static EventType reminder(bool completed) {
        return EventType(Kind::reminder, EventStatus::unknown, completed);
    }
    static EventType birthday() { return EventType(Kind::birthday, EventStatus::unknown, false); }

    bool isEvent() const { return kind_ == Kind::event; }
    bool isReminder() const { return kind_ == Kind::reminder; }
    bool isBirthday() const { return kind_ == Kind::birthday; }
    // The event's answer; none for reminders and birthdays.
    std::optional<EventStatus> eventStatus() const;
    // The reminder's completion; none for events and birthdays.
    std::optional<bool> reminderCompleted() const;

    // Payloads of the other cases stay at their defaults, so field-wise equality is the
    // equality of cases and payloads.
    friend bool operator==(const EventType&, const EventType&) = default;

private:
    enum class Kind { event, reminder, birthday };
    EventType(Kind kind, EventStatus status, bool completed)
        : kind_(kind), status_(status), completed_(completed) {}
    Kind kind_;
    EventStatus status_;
    bool completed_;
};

inline std::optional<EventStatus> EventType::eventStatus() const {
    return isEvent() ? std::optional(status_) : std::nullopt;
}

inline std::optional<bool> EventType::reminderCompleted() const {
    return isReminder() ? std::optional(completed_) : std::nullopt;
}

} // namespace orvo::core
