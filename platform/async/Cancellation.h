#pragma once

#include "platform/async/Cancelled.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvo::platform {

namespace detail {
struct CancellationState;
}

// Ends a callback registration on a token when it is destroyed; a callback whose
// registration is gone is never called. Main thread only.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    ~CancellationRegistration();
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id);
    void reset();

    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// The listening side of a cancellation: handed to the operations that should stop when
// their `CancellationSource` is cancelled. Cheap to copy. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    // Safe from any thread, so that work on a worker thread can stop early.
    bool isCancelled() const;
    // Throws `Cancelled` once the token is cancelled.
    void throwIfCancelled() const;

    // Calls `callback` on the main thread when the token is cancelled, in registration order,
    // inside `cancel()`; at once when it already is. Main thread only.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

// The cancelling side. Cancelling is final and happens at most once; destroying a source that
// was not cancelled leaves its tokens uncancelled forever.
class CancellationSource {
public:
    CancellationSource();

    CancellationToken token() const { return CancellationToken(state_); }
    bool isCancelled() const { return token().isCancelled(); }

    // Marks every token cancelled and runs their callbacks. Main thread only.
    void cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace orvo::platform
