#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

#include <memory>

namespace orvo::platform::rx {

// A publish subject that never ends: it only accepts values. Copies share one relay.
template <typename T>
class PublishRelay {
public:
    using Element = T;

    PublishRelay() : core_(std::make_shared<Core>(Core::Replay::none)) {}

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
