/*
 * Keeps one stop flag per thread for the lifetime of a guard object, so parsing code can poll it
 * without being handed it.
 */
#include "platform/calendarstore/ParseInterruption.h"

#include "platform/calendarstore/ItemFile.h"

namespace orvo::platform::calendarstore {
namespace {

thread_local const std::atomic<bool>* currentStop = nullptr;

} // namespace

ParseInterruption::ParseInterruption(const std::atomic<bool>& stop) : outer_(currentStop) {
    // Only the address is kept, so the flag must outlive this object.
    currentStop = &stop;
}

ParseInterruption::~ParseInterruption() {
    currentStop = outer_;
}

bool ParseInterruption::requested() {
    return currentStop && currentStop->load(std::memory_order_relaxed);
}

void ParseInterruption::check() {
    if (requested())
        throw MalformedItemFile("not read: the store stopped");
}

} // namespace orvo::platform::calendarstore
