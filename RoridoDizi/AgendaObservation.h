#pragma once

#include <functional>
#include <mutex>

namespace orvo::core {

// The handle a registration returns: cancelling it, or releasing the last reference to it,
// ends the registration. The action runs at most once, whether the observation is cancelled
// once, several times, from several threads, or only released. Held as
// `std::shared_ptr<AgendaObservation>`.
class AgendaObservation {
public:
    // `onCancel` may run on any thread: the one that cancels or releases the observation.
    // It must not throw.
    explicit AgendaObservation(std::function<void()> onCancel);
    ~AgendaObservation();
    AgendaObservation(const AgendaObservation&) = delete;
    AgendaObservation& operator=(const AgendaObservation&) = delete;

    void cancel();

private:
    std::mutex lock_;
    std::function<void()> onCancel_;
};

} // namespace orvo::core
