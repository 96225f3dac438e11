#pragma once

#include "platform/rx/Observer.h"
#include "platform/rx/WritableKeyPath.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace orvo::platform::rx {

// An input of single elements over a property that holds a list: an element the list holds is
// removed, every occurrence of it, keeping the others in order; any other element is appended.
// The whole list is written back in one assignment, on the thread that sends the element. The
// input keeps the object alive; errors and completion are ignored.
template <typename Object, typename List>
Observer<typename List::value_type> toggleObserver(std::shared_ptr<Object> object,
                                                   WritableKeyPath<Object, List> keyPath) {
    using Element = typename List::value_type;
    return Observer<Element>::make(
        [object = std::move(object), keyPath = std::move(keyPath)](const Element& element) {
            List list = keyPath.get(*object);
            if (std::find(list.begin(), list.end(), element) != list.end())
                list.erase(std::remove(list.begin(), list.end(), element), list.end());
            else
                list.push_back(element);
            keyPath.set(*object, list);
        },
        [](std::exception_ptr) {}, [] {});
}

template <typename Object, typename List>
Observer<typename List::value_type> toggleObserver(std::shared_ptr<Object> object,
                                                   List Object::*member) {
    return toggleObserver(std::move(object), WritableKeyPath<Object, List>(member));
}

} // namespace orvo::platform::rx
