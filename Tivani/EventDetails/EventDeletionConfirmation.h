#pragma once

#include "RoridoDizi/Events/EventDeletionScope.h"

#include <functional>
#include <optional>

namespace orvo::app {

// Asks whether to delete an event and, for a repeating one, which occurrences.
class EventDeletionConfirming {
public:
    virtual ~EventDeletionConfirming() = default;

    // `answer` gets the scope chosen, or none when the user cancelled; it may run later.
    virtual void
    confirmDeletion(bool isRecurring,
                    std::function<void(std::optional<core::EventDeletionScope>)> answer) = 0;
};

// A warning message box, shown without a nested event loop. Cancel is the default button and
// Escape's, so a stray Return deletes nothing.
class EventDeletionConfirmation final : public EventDeletionConfirming {
public:
    void
    confirmDeletion(bool isRecurring,
                    std::function<void(std::optional<core::EventDeletionScope>)> answer) override;
};

} // namespace orvo::app
