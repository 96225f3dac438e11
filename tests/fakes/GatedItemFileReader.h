#pragma once

#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/FileSystem.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace orvo::test {

// Reads the store's item files from disk, but holds every read at a gate, on whatever
// thread it runs, until the test opens it: a read of the store can be kept midway while the
// test checks what else still answers. A gate nobody opens lets the reads go after a safety
// limit, so that a store that wrongly waits makes its test fail instead of hang.
class GatedItemFileReader : public std::enable_shared_from_this<GatedItemFileReader> {
public:
    // With a name, only the files of that name are held; the others are read at once.
    explicit GatedItemFileReader(QString heldFileName = {})
        : heldFileName_(std::move(heldFileName)) {}

    platform::calendarstore::CalendarStoreOptions::ItemFileReader reader() {
        return [self = shared_from_this()](const QString& path, std::int64_t limit,
                                           platform::calendarstore::ReadFailure* failure) {
            if (self->heldFileName_.isEmpty() || path.endsWith(u'/' + self->heldFileName_))
                self->pass();
            return platform::calendarstore::readWholeFile(path, limit, failure);
        };
    }

    // True once a read (or `reads` reads at once) waits at the gate.
    bool waitUntilHolding(std::chrono::milliseconds limit = std::chrono::seconds(5),
                          int reads = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this, reads] { return holding_ >= reads; });
    }

    // How many reads passed the gate or wait at it.
    int reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    // Whether a read is still held (false once the gate opened or the safety limit passed).
    bool isHolding() const {
        std::lock_guard lock(mutex_);
        return holding_ > 0;
    }

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    void pass() {
        std::unique_lock lock(mutex_);
        ++reads_;
        ++holding_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        --holding_;
    }

    const QString heldFileName_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int holding_ = 0;
    int reads_ = 0;
    bool open_ = false;
};

} // namespace orvo::test
