#pragma once

#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/ReminderEditor/ReminderAction.h"

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <variant>

namespace orvo::app {

// An answer to an invitation as a menu offers it.
enum class EventStatusAction { accept, maybe, decline };

core::EventStatus eventStatus(EventStatusAction action);

// What an event menu does.
class EventAction {
public:
    enum class Kind { link, status, open, skip, delete_ };

    // Opens the event's link; `isInProgress`: the event is running now.
    static EventAction link(EventLink link, bool isInProgress) {
        return EventAction(Kind::link, std::move(link), isInProgress, EventStatusAction::accept);
    }
    static EventAction status(EventStatusAction answer) {
        return EventAction(Kind::status, std::nullopt, false, answer);
    }
    static EventAction open() { return EventAction(Kind::open); }
    static EventAction skip() { return EventAction(Kind::skip); }
    static EventAction delete_() { return EventAction(Kind::delete_); }

    Kind kind() const { return kind_; }
    const std::optional<EventLink>& eventLink() const { return link_; }
    bool isInProgress() const { return isInProgress_; }
    EventStatusAction statusAction() const { return status_; }

    QString title() const;
    QIcon icon() const;

    // Payloads of other kinds keep their defaults, so field-wise equality compares the kind
    // and its own payload.
    friend bool operator==(const EventAction&, const EventAction&) = default;

private:
    explicit EventAction(Kind kind, std::optional<EventLink> link = std::nullopt,
                         bool isInProgress = false,
                         EventStatusAction status = EventStatusAction::accept)
        : kind_(kind), link_(std::move(link)), isInProgress_(isInProgress), status_(status) {}

    Kind kind_;
    std::optional<EventLink> link_;
    bool isInProgress_;
    EventStatusAction status_;
};

// What an item's menu or details report to their owner once an action has run: an event's
// action, or a reminder's.
struct ContextCallbackAction {
    core::EventModel event;
    std::variant<EventAction, ReminderAction> action;

    // None when the other kind ran.
    const EventAction* eventAction() const { return std::get_if<EventAction>(&action); }
    const ReminderAction* reminderAction() const { return std::get_if<ReminderAction>(&action); }

    friend bool operator==(const ContextCallbackAction&, const ContextCallbackAction&) = default;
};

} // namespace orvo::app
