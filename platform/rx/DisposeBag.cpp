/*
 * Holds disposables in insertion order and ends them by swapping the list out under the mutex,
 * then disposing each one unlocked, so a disposal may insert into the bag again.
 */
#include "platform/rx/DisposeBag.h"

#include <utility>

namespace orvo::platform::rx {

DisposeBag::~DisposeBag() { disposeAll(); }

DisposeBag::DisposeBag(DisposeBag&& other) noexcept {
    std::lock_guard lock(other.mutex_);
    disposables_ = std::move(other.disposables_);
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept {
    if (this == &other)
        return *this;
    // Taken through a local so that the two bags' locks are never held together; crossed
    // assignments cannot deadlock.
    std::vector<Disposable> taken;
    {
        std::lock_guard lock(other.mutex_);
        taken = std::move(other.disposables_);
    }
    disposeAll();
    std::lock_guard lock(mutex_);
    disposables_ = std::move(taken);
    return *this;
}

void DisposeBag::insert(Disposable disposable) {
    std::lock_guard lock(mutex_);
    disposables_.push_back(std::move(disposable));
}

void DisposeBag::disposeAll() {
    std::vector<Disposable> disposables;
    {
        std::lock_guard lock(mutex_);
        disposables.swap(disposables_);
    }
    for (auto& disposable : disposables)
        disposable.dispose();
}

} // namespace orvo::platform::rx
