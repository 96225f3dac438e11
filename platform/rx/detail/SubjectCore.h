#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Event.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/MainThread.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::platform::rx::detail {

// The shared state and delivery of every subject, relay and shared stream.
//
// Delivery order: an event is sent to the observers subscribed when it was emitted, in the
// order they subscribed. An event emitted while the subject is delivering (from inside a
// handler, or from another thread) is queued and delivered after the current one has reached
// every observer, by the thread that is delivering; so every observer sees the same order
// and no handler is re-entered by the subject. The lock is never held while delivering.
//
// An event emitted on the main thread is delivered on the main thread: when another thread is
// delivering at that moment, it stops before that event and hands the rest of the queue to the
// main thread, which delivers it, in order, once it gets back to its event loop.
template <typename T>
class SubjectCore final : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    enum class Replay {
        none,                   // publish
        latest,                 // behavior: the latest value to new subscribers until terminated
        latestAfterTermination, // replay(1): the latest value, then the terminal event
    };

    explicit SubjectCore(Replay replay, std::optional<T> initial = std::nullopt)
        : replay_(replay), latest_(std::move(initial)) {}

    void on(const Event<T>& event) {
        std::unique_lock lock(mutex_);
        if (terminal_)
            return;
        if (event.isNext()) {
            if (replay_ != Replay::none)
                latest_ = event.value();
        } else {
            terminal_ = event;
        }
        std::vector<Observer<T>> targets;
        targets.reserve(observers_.size());
        for (const auto& [key, observer] : observers_)
            targets.push_back(observer);
        if (event.isTerminal())
            observers_.clear();
        pending_.push_back(Delivery{event, std::move(targets), onMainThread()});
        if (dispatching_)
            return;
        dispatching_ = true;
        drain(lock);
    }

    Disposable subscribe(Observer<T> observer) {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            const Event<T> terminal = *terminal_;
            std::optional<T> replayed;
            if (replay_ == Replay::latestAfterTermination)
                replayed = latest_;
            lock.unlock();
            if (replayed)
                observer.onNext(*replayed);
            observer.on(terminal);
            return Disposable();
        }
        const std::uint64_t key = nextKey_++;
        observers_.emplace(key, observer);
        std::weak_ptr<SubjectCore> weak = this->weak_from_this();
        Disposable subscription = Disposables::create([weak, key] {
            if (auto core = weak.lock())
                core->unsubscribe(key);
        });
        if (replay_ == Replay::none || !latest_)
            return subscription;

        // The replayed value is delivered at once, even from inside another delivery, so that
        // a subscriber reads the current value synchronously; what it emits in reaction waits.
        const T replayed = *latest_;
        const bool ownsDispatch = !dispatching_;
        dispatching_ = true;
        lock.unlock();
        try {
            observer.onNext(replayed);
        } catch (...) {
            lock.lock();
            if (ownsDispatch)
                dispatching_ = false;
            throw;
        }
        lock.lock();
        if (ownsDispatch)
            drain(lock);
        return subscription;
    }

    std::optional<T> latest() const {
        std::lock_guard lock(mutex_);
        return latest_;
    }

    // The error the subject ended with, or null.
    std::exception_ptr error() const {
        std::lock_guard lock(mutex_);
        return terminal_ && terminal_->isError() ? terminal_->error() : nullptr;
    }

    bool isStopped() const {
        std::lock_guard lock(mutex_);
        return terminal_.has_value();
    }

    bool hasObservers() const {
        std::lock_guard lock(mutex_);
        return !observers_.empty();
    }

    Observable<T> asObservable() {
        auto self = this->shared_from_this();
        return Observable<T>::create(
            [self](Observer<T> observer) { return self->subscribe(std::move(observer)); });
    }

    // An observer that emits into this subject.
    Observer<T> asObserver() {
        return Observer<T>(std::make_shared<Input>(this->shared_from_this()));
    }

private:
    struct Delivery {
        Event<T> event;
        std::vector<Observer<T>> targets;
        bool emittedOnMainThread = false;
    };

    class Input final : public ObserverImpl<T> {
    public:
        explicit Input(std::shared_ptr<SubjectCore> core) : core_(std::move(core)) {}
        void onNext(const T& value) override { core_->on(Event<T>::next(value)); }
        void onError(std::exception_ptr error) override {
            core_->on(Event<T>::error(std::move(error)));
        }
        void onCompleted() override { core_->on(Event<T>::completed()); }

    private:
        std::shared_ptr<SubjectCore> core_;
    };

    // Called with the lock held and dispatching_ set; returns with the lock held and
    // dispatching_ cleared, or still set when the rest was handed to the main thread.
    void drain(std::unique_lock<std::mutex>& lock) {
        try {
            while (!pending_.empty()) {
                if (pending_.front().emittedOnMainThread && !onMainThread()) {
                    handToMainThread();
                    return;
                }
                Delivery delivery = std::move(pending_.front());
                pending_.pop_front();
                lock.unlock();
                for (const auto& target : delivery.targets)
                    target.on(delivery.event);
                lock.lock();
            }
        } catch (...) {
            // A throwing handler unwinds into the emitter; what is still queued goes out with
            // the next emission.
            if (!lock.owns_lock())
                lock.lock();
            dispatching_ = false;
            throw;
        }
        dispatching_ = false;
    }

    // The main thread goes on with the queue; the subject stays busy until it has, so that
    // nothing emitted meanwhile overtakes what waits.
    void handToMainThread() {
        postToMainThread([self = this->shared_from_this()] {
            std::unique_lock lock(self->mutex_);
            self->drain(lock);
        });
    }

    void unsubscribe(std::uint64_t key) {
        Observer<T> removed;
        std::lock_guard lock(mutex_);
        auto found = observers_.find(key);
        if (found == observers_.end())
            return;
        removed = std::move(found->second);
        observers_.erase(found);
    }

    mutable std::mutex mutex_;
    const Replay replay_;
    std::optional<T> latest_;
    std::optional<Event<T>> terminal_;
    std::map<std::uint64_t, Observer<T>> observers_;
    std::uint64_t nextKey_ = 0;
    std::deque<Delivery> pending_;
    bool dispatching_ = false;
};

} // namespace orvo::platform::rx::detail
