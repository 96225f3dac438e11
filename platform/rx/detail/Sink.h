#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace orvo::platform::rx::detail {

// The guard between a stream and one subscriber. It keeps the grammar (elements, then at most
// one terminal event), stops delivery the moment the subscription is disposed, even from
// inside the subscriber's own handler, and ends the upstream subscription once the stream
// has terminated. The lock guards the state only; it is never held while an event is
// delivered.
template <typename T>
class Sink final : public ObserverImpl<T>, public Disposer {
public:
    explicit Sink(Observer<T> downstream) : downstream_(std::move(downstream)) {}

    void onNext(const T& value) override {
        Observer<T> target;
        {
            std::lock_guard lock(mutex_);
            if (done_)
                return;
            target = downstream_;
        }
        target.onNext(value);
    }

    void onError(std::exception_ptr error) override {
        Observer<T> target;
        if (!takeForTermination(target))
            return;
        target.onError(std::move(error));
        dispose();
    }

    void onCompleted() override {
        Observer<T> target;
        if (!takeForTermination(target))
            return;
        target.onCompleted();
        dispose();
    }

    // Called once, when the stream's subscribe function returns.
    void setUpstream(Disposable upstream) {
        {
            std::lock_guard lock(mutex_);
            if (!disposed_) {
                upstream_ = std::move(upstream);
                return;
            }
        }
        upstream.dispose();
    }

    void dispose() override {
        Disposable upstream;
        Observer<T> released;
        {
            std::lock_guard lock(mutex_);
            if (disposed_)
                return;
            disposed_ = true;
            done_ = true;
            upstream = std::move(upstream_);
            released = std::move(downstream_);
        }
        upstream.dispose();
        // `released` goes here, outside the lock: the subscriber's handlers may own anything.
    }

private:
    bool takeForTermination(Observer<T>& target) {
        std::lock_guard lock(mutex_);
        if (done_)
            return false;
        done_ = true;
        target = std::move(downstream_);
        return true;
    }

    std::mutex mutex_;
    Observer<T> downstream_;
    Disposable upstream_;
    bool done_ = false;
    bool disposed_ = false;
};

} // namespace orvo::platform::rx::detail
