#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

#include <exception>
#include <memory>

namespace orvo::platform::rx {

// Both an input and a stream: what is sent in goes out to the current subscribers. A
// subscriber that comes after the end gets only the terminal event. Copies share one subject.
// See SubjectCore for the delivery order of re-entrant emissions.
template <typename T>
class PublishSubject {
public:
    using Element = T;

    PublishSubject() : core_(std::make_shared<Core>(Core::Replay::none)) {}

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
