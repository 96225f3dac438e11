/*
 * Swaps the held disposable under the mutex and disposes what was taken out only after unlocking,
 * so its cleanup can call back into this object without deadlock.
 */
#include "platform/rx/SerialDisposable.h"

#include <utility>

namespace orvo::platform::rx {

void SerialDisposable::set(Disposable disposable) {
    Disposable previous;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) {
            // After dispose() the newcomer is never stored; it goes straight to the disposal
            // below.
            previous = std::move(disposable);
        } else {
            previous = std::move(current_);
            current_ = std::move(disposable);
        }
    }
    previous.dispose();
}

void SerialDisposable::dispose() {
    Disposable current;
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        current = std::move(current_);
    }
    current.dispose();
}

bool SerialDisposable::isDisposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
}

} // namespace orvo::platform::rx
