#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

#include <exception>
#include <memory>

namespace orvo::platform::rx {

// A subject that replays its latest value (a buffer of one) to each new subscriber, also
// after it ended, followed then by the terminal event. It starts empty. Copies share one
// subject.
template <typename T>
class ReplaySubject {
public:
    using Element = T;

    ReplaySubject() : core_(std::make_shared<Core>(Core::Replay::latestAfterTermination)) {}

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
