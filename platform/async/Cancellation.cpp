/*
 * Source and tokens share ownership of one state: a flag readable from other threads and a
 * callback list. Registrations refer to it weakly and remove their callback by id when they end.
 * Cancelling sets the flag first, then takes callbacks off the front until none are left.
 */
#include "platform/async/Cancellation.h"

#include "platform/async/AsyncConventions.h"

#include <algorithm>
#include <utility>

namespace orvo::platform {

namespace detail {

struct CancellationState {
    struct Callback {
        std::uint64_t id;
        std::function<void()> function;
    };

    std::atomic<bool> cancelled = false;
    // Touched on the main thread only.
    std::vector<Callback> callbacks;
    // Raised before use, so ids start at 1 and 0 can mark a registration that holds nothing.
    std::uint64_t lastId = 0;

    void remove(std::uint64_t id) {
        std::erase_if(callbacks, [id](const Callback& callback) { return callback.id == id; });
    }
};

} // namespace detail

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancellationState> state,
                                                   std::uint64_t id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::~CancellationRegistration() {
    reset();
}

// The source's id becomes 0, so its destructor leaves the moved callback registered.
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration&
CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::reset() {
    if (id_ == 0)
        return;
    assertMainThread();
    // The state may be gone, or the callback already taken off by a cancel; both leave nothing to
    // remove.
    if (auto state = state_.lock())
        state->remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::isCancelled() const {
    return state_ != nullptr && state_->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled())
        throw Cancelled();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
    assertMainThread();
    if (state_ == nullptr)
        return {};
    if (isCancelled()) {
        callback();
        return {};
    }
    const auto id = ++state_->lastId;
    state_->callbacks.push_back({id, std::move(callback)});
    return CancellationRegistration(state_, id);
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationSource::cancel() {
    assertMainThread();
    // The flag is set before the callbacks run: a nested cancel returns here, and a callback added
    // meanwhile runs at once.
    if (state_->cancelled.exchange(true, std::memory_order_acq_rel))
        return;
    // A callback may resume a coroutine that drops other registrations or adds new ones, so
    // each is taken off the list before it runs and the list is read afresh every time.
    const auto state = state_;
    // The local pointer keeps the state alive even if a callback destroys this source.
    while (!state->callbacks.empty()) {
        // With callbacks 1, 2 and 3, if 1 drops the registration of 2, the next one run is 3.
        auto callback = std::move(state->callbacks.front().function);
        state->callbacks.erase(state->callbacks.begin());
        callback();
    }
}

} // namespace orvo::platform
