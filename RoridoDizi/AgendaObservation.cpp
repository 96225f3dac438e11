#include "RoridoDizi/AgendaObservation.h"

#include <utility>

namespace orvo::core {

AgendaObservation::AgendaObservation(std::function<void()> onCancel)
    : onCancel_(std::move(onCancel)) {}

AgendaObservation::~AgendaObservation() {
    cancel();
}

void AgendaObservation::cancel() {
    std::function<void()> action;
    {
        const std::lock_guard guard(lock_);
        action = std::exchange(onCancel_, nullptr);
    }
    // Outside the lock: the action may block on a delivery that itself cancels this observation.
    if (action)
        action();
}

} // namespace orvo::core
