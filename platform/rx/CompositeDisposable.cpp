/*
 * Keeps the members in a map under rising keys, so walking the map follows the order of adding.
 * Members leave the map under the mutex and are disposed after it is released.
 */
#include "platform/rx/CompositeDisposable.h"

#include <utility>

namespace orvo::platform::rx {

CompositeDisposable::Key CompositeDisposable::add(Disposable disposable) {
    std::unique_lock lock(mutex_);
    const Key key = nextKey_++;
    if (disposed_) {
        // Released first, so that the disposal can call back into this group.
        lock.unlock();
        disposable.dispose();
        return key;
    }
    members_.emplace(key, std::move(disposable));
    return key;
}

void CompositeDisposable::remove(Key key) {
    Disposable removed;
    {
        std::lock_guard lock(mutex_);
        auto found = members_.find(key);
        if (found == members_.end())
            return;
        removed = std::move(found->second);
        members_.erase(found);
    }
    removed.dispose();
}

void CompositeDisposable::dispose() {
    std::map<Key, Disposable> members;
    {
        std::lock_guard lock(mutex_);
        // Set in the same lock as the swap: a concurrent add() either gets its member into the
        // swapped map or sees the flag and disposes it itself.
        disposed_ = true;
        members.swap(members_);
    }
    // In the order they were added; never under the lock, because a member may reach back.
    for (auto& [key, member] : members)
        member.dispose();
}

bool CompositeDisposable::isDisposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
}

std::size_t CompositeDisposable::count() const {
    std::lock_guard lock(mutex_);
    return members_.size();
}

} // namespace orvo::platform::rx
