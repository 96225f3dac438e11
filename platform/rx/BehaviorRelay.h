#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

#include <memory>

namespace orvo::platform::rx {

// A behavior subject that never ends: it holds a current value and only accepts values.
// Copies share one relay.
template <typename T>
class BehaviorRelay {
public:
    using Element = T;

    explicit BehaviorRelay(T initial)
        : core_(std::make_shared<Core>(Core::Replay::latest, std::move(initial))) {}

    T value() const { return *core_->latest(); }
    void accept(const T& value) const { core_->on(Event<T>::next(value)); }

    Observable<T> asObservable() const { return core_->asObservable(); }
    // An input that passes elements on and ignores errors and completion.
    Observer<T> asObserver() const {
        auto core = core_;
        return Observer<T>::make([core](const T& value) { core->on(Event<T>::next(value)); });
    }
    bool hasObservers() const { return core_->hasObservers(); }

private:
    using Core = detail::SubjectCore<T>;
    std::shared_ptr<Core> core_;
};

} // namespace orvo::platform::rx
