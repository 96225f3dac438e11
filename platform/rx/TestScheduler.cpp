#include "platform/rx/TestScheduler.h"

#include <algorithm>
#include <cassert>

namespace orvo::platform::rx {

TestScheduler::TestScheduler(Date origin) : origin_(origin) {}

TestScheduler::~TestScheduler() {
    // Actions still waiting may own subscriptions that reach back here; they go first.
    std::map<Key, Item> remaining;
    {
        std::lock_guard lock(mutex_);
        remaining.swap(queue_);
    }
}

Date TestScheduler::now() const {
    return origin_.addingSeconds(std::chrono::duration<double>(clock()).count());
}

Duration TestScheduler::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

Disposable TestScheduler::schedule(Action action) {
    return scheduleRelative(Duration::zero(), std::move(action));
}

Disposable TestScheduler::scheduleRelative(Duration dueTime, Action action) {
    return scheduleAt(clock() + std::max(dueTime, Duration::zero()), std::move(action));
}

Disposable TestScheduler::scheduleAt(Duration time, Action action) {
    const Key key = insert(time, std::move(action));
    std::weak_ptr<TestScheduler> weak = weak_from_this();
    assert(!weak.expired() && "a TestScheduler is made with std::make_shared");
    return Disposables::create([weak, key] {
        if (auto scheduler = weak.lock())
            scheduler->cancel(key);
    });
}

void TestScheduler::scheduleDetached(Duration time, Action action) {
    insert(time, std::move(action));
}

TestScheduler::Key TestScheduler::insert(Duration time, Action action) {
    std::lock_guard lock(mutex_);
    const Key key{std::max(time, clock_), sequence_++};
    queue_.emplace(key, Item{std::move(action)});
    return key;
}

void TestScheduler::cancel(const Key& key) {
    Item removed;
    std::lock_guard lock(mutex_);
    if (auto found = queue_.find(key); found != queue_.end()) {
        removed = std::move(found->second);
        queue_.erase(found);
    }
}

std::function<Duration()> TestScheduler::clockReader() const {
    std::weak_ptr<const TestScheduler> weak = weak_from_this();
    return [weak] {
        auto scheduler = weak.lock();
        return scheduler ? scheduler->clock() : Duration::zero();
    };
}

bool TestScheduler::runNextDueBy(Duration limit) {
    Action action;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return false;
        auto first = queue_.begin();
        if (first->first.first > limit)
            return false;
        clock_ = std::max(clock_, first->first.first);
        action = std::move(first->second.action);
        queue_.erase(first);
    }
    if (action)
        action();
    return true;
}

void TestScheduler::advanceTo(Duration time) {
    while (runNextDueBy(time)) {
    }
    std::lock_guard lock(mutex_);
    clock_ = std::max(clock_, time);
}

void TestScheduler::advanceBy(Duration duration) { advanceTo(clock() + duration); }

void TestScheduler::start() {
    while (runNextDueBy(Duration::max())) {
    }
}

std::size_t TestScheduler::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace orvo::platform::rx
