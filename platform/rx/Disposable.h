#pragma once

#include <functional>
#include <memory>

namespace orvo::platform::rx {

// Something that can be ended: a subscription, a pending timer, a group of them.
// dispose() may be called more than once and from any thread; only the first call acts.
class Disposer {
public:
    virtual ~Disposer() = default;
    virtual void dispose() = 0;
};

// The owner of one subscription or scheduled action. It ends what it owns when it is
// disposed, reassigned or destroyed, so a subscription lives exactly as long as the handle
// (or the DisposeBag, CompositeDisposable or SerialDisposable it was moved into).
class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<Disposer> disposer) : disposer_(std::move(disposer)) {}
    ~Disposable() { dispose(); }

    Disposable(Disposable&& other) noexcept = default;
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    void dispose();
    // Whether this handle still owns something that dispose() would end.
    bool isEmpty() const { return disposer_ == nullptr; }

private:
    std::shared_ptr<Disposer> disposer_;
};

namespace Disposables {

// A disposable that runs the action once, on its first disposal.
Disposable create(std::function<void()> action);
// A disposable that owns nothing.
inline Disposable create() { return Disposable(); }

} // namespace Disposables

} // namespace orvo::platform::rx
