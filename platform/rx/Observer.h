#pragma once

#include "platform/rx/Event.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace orvo::platform::rx {

// What receives a stream's events. Implemented by the library's own sinks and subjects; code
// outside the library makes observers from functions with Observer<T>::make.
template <typename T>
class ObserverImpl {
public:
    virtual ~ObserverImpl() = default;
    virtual void onNext(const T& value) = 0;
    virtual void onError(std::exception_ptr error) = 0;
    virtual void onCompleted() = 0;
};

// The input side of a stream: a small shared handle, cheap to copy and safe to capture.
// An empty observer (default-constructed, or Observer::dummy()) ignores every event.
//
// Handlers must not throw: an exception leaving onNext unwinds into whoever emitted.
template <typename T>
class Observer {
public:
    using Element = T;
    using OnNext = std::function<void(const T&)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using OnCompleted = std::function<void()>;

    Observer() = default;
    explicit Observer(std::shared_ptr<ObserverImpl<T>> impl) : impl_(std::move(impl)) {}

    // Any handler may be empty; that event is then ignored.
    static Observer make(OnNext onNext, OnError onError = {}, OnCompleted onCompleted = {}) {
        return Observer(std::make_shared<FunctionObserver>(std::move(onNext), std::move(onError),
                                                           std::move(onCompleted)));
    }

    // An input whose handler does nothing for any event.
    static Observer dummy() { return Observer(); }

    void onNext(const T& value) const {
        if (impl_)
            impl_->onNext(value);
    }
    void onError(std::exception_ptr error) const {
        if (impl_)
            impl_->onError(std::move(error));
    }
    void onCompleted() const {
        if (impl_)
            impl_->onCompleted();
    }
    void on(const Event<T>& event) const {
        switch (event.kind()) {
        case Event<T>::Kind::next:
            onNext(event.value());
            break;
        case Event<T>::Kind::error:
            onError(event.error());
            break;
        case Event<T>::Kind::completed:
            onCompleted();
            break;
        }
    }

private:
    class FunctionObserver final : public ObserverImpl<T> {
    public:
        FunctionObserver(OnNext onNext, OnError onError, OnCompleted onCompleted)
            : onNext_(std::move(onNext)), onError_(std::move(onError)),
              onCompleted_(std::move(onCompleted)) {}
        void onNext(const T& value) override {
            if (onNext_)
                onNext_(value);
        }
        void onError(std::exception_ptr error) override {
            if (onError_)
                onError_(std::move(error));
        }
        void onCompleted() override {
            if (onCompleted_)
                onCompleted_();
        }

    private:
        OnNext onNext_;
        OnError onError_;
        OnCompleted onCompleted_;
    };

    std::shared_ptr<ObserverImpl<T>> impl_;
};

} // namespace orvo::platform::rx
