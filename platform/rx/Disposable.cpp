/*
 * Implements the owning handle and the disposer that wraps a plain function. Disposing a handle
 * gives up its disposer first and then calls it; the wrapper likewise takes its function out under
 * a lock and runs it after release.
 */
#include "platform/rx/Disposable.h"

#include <mutex>

namespace orvo::platform::rx {

namespace {

class ActionDisposer final : public Disposer {
public:
    explicit ActionDisposer(std::function<void()> action) : action_(std::move(action)) {}

    void dispose() override {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            action = std::move(action_);
            // A moved-from std::function has an unspecified value, so the reset is what makes a
            // second call do nothing.
            action_ = nullptr;
        }
        if (action)
            action();
    }

private:
    std::mutex mutex_;
    std::function<void()> action_;
};

} // namespace

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        // What this handle owned ends before it takes over the other's disposer.
        dispose();
        disposer_ = std::move(other.disposer_);
    }
    return *this;
}

void Disposable::dispose() {
    // Cleared before disposing, so that a disposer that reaches back to this handle finds it
    // already empty.
    if (auto disposer = std::move(disposer_)) {
        disposer_ = nullptr;
        disposer->dispose();
    }
}

namespace Disposables {

Disposable create(std::function<void()> action) {
    if (!action)
        return Disposable();
    return Disposable(std::make_shared<ActionDisposer>(std::move(action)));
}

} // namespace Disposables

} // namespace orvo::platform::rx
