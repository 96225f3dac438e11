#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "RoridoDizi/ChangeBroadcaster.h"

#include <functional>
#include <memory>
#include <variant>

namespace orvo::core {

class CalendarSource;

// When the agenda store announces a change. A successful write is announced by one signal
// of its own, also while other writes still run; a source's notice that arrives while
// writes are in flight is held back and announced by the next write that succeeds, or by
// the last write to finish when that one fails, so no notice is lost and none is doubled.
//
// Shared by the store and its running writes, so a write that ends after the store is gone
// still brings the counts back. Main thread only. Handlers must not throw: a write that ends
// by its frame being destroyed announces from a destructor.
class ChangeGenerations {
public:
    ChangeGenerations() = default;
    ChangeGenerations(const ChangeGenerations&) = delete;
    ChangeGenerations& operator=(const ChangeGenerations&) = delete;

    // One write in flight, from its construction to its destruction, which ends it on every
    // path: a return, an exception, or the destruction of a suspended coroutine's frame. A
    // write that was not marked as succeeded counts as failed.
    class Write {
    public:
        explicit Write(std::shared_ptr<ChangeGenerations> generations);
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;

        // Counts the write and makes `writer` drop its caches; the signal follows at the end.
        void succeeded(CalendarSource& writer);

    private:
        std::shared_ptr<ChangeGenerations> generations_;
        bool succeeded_ = false;
    };

    // A source's notice that its data may have changed.
    void sourceChanged();

    [[nodiscard]] std::shared_ptr<AgendaObservation> observe(std::function<void()> handler);
    QCoro::AsyncGenerator<std::monostate> stream() { return changes_.stream(); }

    // Successful writes so far; only grows.
    long long writeGeneration() const { return writeGeneration_; }
    int writesInFlight() const { return writesInFlight_; }

private:
    void end(bool succeeded);

    ChangeBroadcaster<std::monostate> changes_;
    long long writeGeneration_ = 0;
    int writesInFlight_ = 0;
    bool missedDuringWrite_ = false;
};

} // namespace orvo::core
