#pragma once

#include <QThreadPool>

#include <future>

namespace orvo::platform::rx {

// A pool of one thread held busy until release(), so that work handed to it waits.
class HeldPool {
public:
    HeldPool() {
        pool_.setMaxThreadCount(1);
        pool_.start([opened = opened_.get_future().share()] { opened.wait(); });
    }
    ~HeldPool() {
        release();
        pool_.waitForDone();
    }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    QThreadPool* pool() { return &pool_; }

    void release() {
        if (!released_) {
            released_ = true;
            opened_.set_value();
        }
    }

    // Releases the pool; whether everything handed to it has run within ten seconds.
    bool finish() {
        release();
        return pool_.waitForDone(10000);
    }

private:
    QThreadPool pool_;
    std::promise<void> opened_;
    bool released_ = false;
};

} // namespace orvo::platform::rx
