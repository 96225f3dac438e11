#pragma once

#include "platform/rx/Disposable.h"

#include <mutex>
#include <vector>

namespace orvo::platform::rx {

// The subscriptions of one owner (a view model, a view): they end, in the order they were
// inserted, when the bag is destroyed or replaced (`bag = DisposeBag()`).
class DisposeBag {
public:
    DisposeBag() = default;
    ~DisposeBag();
    DisposeBag(DisposeBag&& other) noexcept;
    DisposeBag& operator=(DisposeBag&& other) noexcept;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;

    void insert(Disposable disposable);

private:
    void disposeAll();

    std::mutex mutex_;
    std::vector<Disposable> disposables_;
};

} // namespace orvo::platform::rx
