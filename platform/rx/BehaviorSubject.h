#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

#include <exception>
#include <memory>

namespace orvo::platform::rx {

// A subject with a current value: it starts with one, and each new subscriber gets the
// current value at once, then what follows. After the end a new subscriber gets only the
// terminal event. Copies share one subject.
template <typename T>
class BehaviorSubject {
public:
    using Element = T;

    explicit BehaviorSubject(T initial)
        : core_(std::make_shared<Core>(Core::Replay::latest, std::move(initial))) {}

    // The current value; throws the subject's error if it ended with one.
    T value() const {
        if (auto error = core_->error())
            std::rethrow_exception(error);
        return *core_->latest();
    }

    void onNext(const T& value) const { core_->on(Event<T>::next(value)); }
    void onError(std::exception_ptr error) const { core_->on(Event<T>::error(std::move(error))); }
    void onCompleted() const { core_->on(Event<T>::completed()); }

    Observable<T> asObservable() const { return core_->asObservable(); }
    Observer<T> asObserver() const { return core_->asObserver(); }
    bool hasObservers() const { return core_->hasObservers(); }

private:
    using Core = detail::SubjectCore<T>;
    std::shared_ptr<Core> core_;
};

} // namespace orvo::platform::rx
