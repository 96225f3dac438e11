/*
 * Manages the state that the source's loads share: the account, the caches and the generation
 * number. An account change reads the sign-in again, drops what was kept for the earlier account
 * and ends in an invalidation. An invalidation raises the generation, empties or ages the caches,
 * marks the delta syncs stale and tells the observers. Work that was under way can then be
 * recognised as outdated through isCurrent. A change reported by the main delta sync goes straight
 * to the observers, without an invalidation.
 */
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "platform/async/AsyncConventions.h"

#include <utility>

namespace orvo::core {

std::shared_ptr<MicrosoftSource>
MicrosoftSource::make(std::shared_ptr<MicrosoftAuth> auth,
                      std::shared_ptr<GraphCalendarService> service,
                      std::shared_ptr<GraphDeltaSync> deltaSync, Clock clock,
                      DisabledCalendars disabledCalendars, qsizetype windowLimit) {
    std::shared_ptr<MicrosoftSource> source(
        new MicrosoftSource(std::move(auth), std::move(service), std::move(deltaSync),
                            std::move(clock), std::move(disabledCalendars), windowLimit));
    // Kept out of the constructor because weak_from_this yields an empty pointer until a
    // shared_ptr owns the object, and the callbacks set up in start would then do nothing.
    source->start();
    return source;
}

MicrosoftSource::MicrosoftSource(std::shared_ptr<MicrosoftAuth> auth,
                                 std::shared_ptr<GraphCalendarService> service,
                                 std::shared_ptr<GraphDeltaSync> deltaSync, Clock clock,
                                 DisabledCalendars disabledCalendars, qsizetype windowLimit)
    : auth_(std::move(auth)), service_(std::move(service)), deltaSync_(std::move(deltaSync)),
      clock_(std::move(clock)), disabledCalendars_(std::move(disabledCalendars)),
      windowLimit_(windowLimit) {}

// Loads in flight are not cancelled: they run to their end, and what they yield is dropped
// with the source.
MicrosoftSource::~MicrosoftSource() {
    if (accountObservation_)
        accountObservation_->cancel();
    // The delta sync is shared and may outlive this object.
    if (deltaSync_)
        deltaSync_->onChange = nullptr;
}

void MicrosoftSource::start() {
    platform::assertMainThread();
    if (auth_ && auth_->isSignedIn())
        account_ = auth_->account();
    // No delta state of an earlier account may survive a start while signed out.
    if (!account_ && deltaSync_)
        deltaSync_->reset();
    // The callbacks hold the source weakly. This object owns the delta sync, which stores one of
    // them, so a strong pointer there would form a cycle and the destructor would never run.
    const std::weak_ptr<MicrosoftSource> weak = weak_from_this();
    if (deltaSync_) {
        deltaSync_->onChange = [weak] {
            if (const auto self = weak.lock())
                self->changes_.send();
        };
    }
    if (auth_) {
        accountObservation_ = auth_->observeAccount([weak](const std::optional<MicrosoftAccount>&) {
            if (const auto self = weak.lock())
                self->accountDidChange();
        });
    }
}

QSet<QString> MicrosoftSource::disabledCalendarIds() const {
    QSet<QString> ids;
    if (!disabledCalendars_)
        return ids;
    for (const CalendarID& id : disabledCalendars_()) {
        // The result keeps only raw ids, which no longer tell their source, so ids of other
        // sources are left out here.
        if (id.source == CalendarSourceKind::microsoft)
            ids.insert(id.rawValue);
    }
    return ids;
}

// The broadcast's payload is not trusted: the sign-in is read afresh, as it stands now.
void MicrosoftSource::accountDidChange() {
    platform::assertMainThread();
    const bool signedIn = auth_ && auth_->isSignedIn();
    updateSnapshot(signedIn ? auth_->account() : std::optional<MicrosoftAccount>(), std::nullopt);
    lastCalendarList_.reset();
    if (deltaSync_)
        deltaSync_->reset();
    resetSecondaryDeltas();
    sharedCache_.clear();
    sharedLastRequested_.clear();
    sharedFailedWithoutCache_.clear();
    isCalendarListUnavailable_ = false;
    // Comes last, so that observers told by it find the new account and the emptied shared caches.
    invalidate();
}

void MicrosoftSource::updateSnapshot(std::optional<std::optional<MicrosoftAccount>> account,
                                     std::optional<std::vector<GraphCalendar>> calendars) {
    if (account)
        account_ = std::move(*account);
    if (calendars)
        calendarsSnapshot_ = std::move(*calendars);
    // Applied after both assignments: a calendar list passed in while nobody is signed in is
    // dropped too.
    if (!account_)
        calendarsSnapshot_.clear();
}

void MicrosoftSource::invalidate() {
    platform::assertMainThread();
    // Work begun under generation 4 no longer matches once this makes it 5.
    ++cacheGeneration_;
    calendarsCache_.reset();
    eventsCache_.clear();
    // Shared entries are aged rather than erased: their contents stay in the map but no longer
    // pass for recent.
    for (auto& [id, entry] : sharedCache_)
        entry.fetchedAt = platform::Date::distantPast();
    sharedTasks_.clear();
    sharedBackoffUntil_.clear();
    if (deltaSync_)
        deltaSync_->markStale();
    for (const auto& [id, delta] : secondaryDeltas_)
        delta->markStale();
    // Sent after all the caches are dealt with, so a handler that reloads does not meet the old
    // ones as fresh.
    changes_.send();
}

std::shared_ptr<AgendaObservation> MicrosoftSource::observeChanges(std::function<void()> handler) {
    // The broadcast carries no detail, so the handler takes no argument and has to read the state
    // it needs.
    return changes_.observe([handler = std::move(handler)](const std::monostate&) { handler(); });
}

// An entry dated in the future has a negative age, and counts as fresh.
bool MicrosoftSource::isFresh(platform::Date storedAt, double ttl) const {
    return clock_().secondsSince(storedAt) < ttl;
}

bool MicrosoftSource::isCurrent(const MicrosoftAccount& account, std::int64_t generation) const {
    // While signed out this is false for whatever account is passed, as an empty optional equals
    // no account.
    return generation == cacheGeneration_ && account_ == account;
}

} // namespace orvo::core
