#pragma once

#include "platform/rx/Observer.h"
#include "platform/rx/WritableKeyPath.h"

#include <memory>
#include <utility>

namespace orvo::platform::rx {

// An input that writes each element into the object's property, on the thread that sends it.
// The input keeps the object alive; errors and completion are ignored.
template <typename Object, typename Value>
Observer<Value> observer(std::shared_ptr<Object> object, WritableKeyPath<Object, Value> keyPath) {
    return Observer<Value>::make([object = std::move(object), keyPath = std::move(keyPath)](
                                     const Value& value) { keyPath.set(*object, value); },
                                 [](std::exception_ptr) {}, [] {});
}

template <typename Object, typename Value>
Observer<Value> observer(std::shared_ptr<Object> object, Value Object::*member) {
    return observer(std::move(object), WritableKeyPath<Object, Value>(member));
}

} // namespace orvo::platform::rx
