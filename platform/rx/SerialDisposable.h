#pragma once

#include "platform/rx/Disposable.h"

#include <mutex>

namespace orvo::platform::rx {

// Holds at most one disposable: setting a new one disposes the one before. Once disposed,
// anything set is disposed at once. Safe to use from several threads.
class SerialDisposable final : public Disposer {
public:
    SerialDisposable() = default;
    ~SerialDisposable() override { dispose(); }
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    void set(Disposable disposable);
    void dispose() override;
    bool isDisposed() const;

private:
    mutable std::mutex mutex_;
    Disposable current_;
    bool disposed_ = false;
};

} // namespace orvo::platform::rx
