#pragma once

#include <functional>
#include <utility>

namespace orvo::platform::rx {

// A property of an object that can be read and written: a data member, or a getter and a
// setter for properties kept elsewhere (a preference, say).
template <typename Object, typename Value> struct WritableKeyPath {
    WritableKeyPath(Value Object::*member)
        : get([member](const Object& object) { return object.*member; }),
          set([member](Object& object, const Value& value) { object.*member = value; }) {}
    WritableKeyPath(std::function<Value(const Object&)> getter,
                    std::function<void(Object&, const Value&)> setter)
        : get(std::move(getter)), set(std::move(setter)) {}

    std::function<Value(const Object&)> get;
    std::function<void(Object&, const Value&)> set;
};

} // namespace orvo::platform::rx
