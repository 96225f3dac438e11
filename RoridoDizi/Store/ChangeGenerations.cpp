/*
 * Turns write endings and source notices into change signals: a Write raises the in-flight count
 * when built, and its destructor calls end(), which lowers the count before deciding whether to
 * send.
 */
#include "RoridoDizi/Store/ChangeGenerations.h"

#include "RoridoDizi/Store/CalendarSource.h"
#include "platform/async/AsyncConventions.h"

namespace orvo::core {

ChangeGenerations::Write::Write(std::shared_ptr<ChangeGenerations> generations)
    : generations_(std::move(generations)) {
    platform::assertMainThread();
    ++generations_->writesInFlight_;
}

ChangeGenerations::Write::~Write() {
    generations_->end(succeeded_);
}

// To be called once the source's write has completed: the generation grows and the caches drop
// before the destructor signals, so a handler that reads again meets neither stale. A notice
// raised inside invalidate() is held back, since this write still counts as in flight.
void ChangeGenerations::Write::succeeded(CalendarSource& writer) {
    succeeded_ = true;
    ++generations_->writeGeneration_;
    writer.invalidate();
}

void ChangeGenerations::end(bool succeeded) {
    platform::assertMainThread();
    --writesInFlight_;
    const bool missed = missedDuringWrite_;
    const bool lastWrite = writesInFlight_ == 0;
    if (lastWrite)
        missedDuringWrite_ = false;
    if (succeeded || (lastWrite && missed))
        changes_.send();
}

void ChangeGenerations::sourceChanged() {
    platform::assertMainThread();
    if (writesInFlight_ <= 0)
        changes_.send();
    else
        missedDuringWrite_ = true;
}

std::shared_ptr<AgendaObservation> ChangeGenerations::observe(std::function<void()> handler) {
    return changes_.observe([handler = std::move(handler)](std::monostate) { handler(); });
}

} // namespace orvo::core
