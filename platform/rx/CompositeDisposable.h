#pragma once

#include "platform/rx/Disposable.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace orvo::platform::rx {

// A group of disposables ended together. Once the group is disposed, anything added to it is
// disposed at once. Safe to use from several threads.
class CompositeDisposable final : public Disposer {
public:
    using Key = std::uint64_t;

    CompositeDisposable() = default;
    ~CompositeDisposable() override { dispose(); }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // The key removes this one member later. After disposal the member is disposed at once
    // and the key refers to nothing.
    Key add(Disposable disposable);
    // Disposes the member with that key, if it is still in the group.
    void remove(Key key);
    void dispose() override;

    bool isDisposed() const;
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::map<Key, Disposable> members_;
    Key nextKey_ = 0;
    bool disposed_ = false;
};

} // namespace orvo::platform::rx
