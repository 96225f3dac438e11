/*
 * Compares three sets of identifiers in each pass: what the events call for, what the centre has
 * pending under our prefix, and what `scheduled_` recorded as added. `reschedule` leaves its
 * request in a single slot and waits on a shared runner; `run` empties that slot pass by pass, and
 * `apply` removes stale notifications before it adds new ones. The scheduler may be gone after a
 * wait, so the coroutines test a weak `alive` before touching members again.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/Error.h"

#include <algorithm>

namespace orvo::app {

const QString MeetingNotificationScheduler::joinActionIdentifier =
    QStringLiteral("orvo.meeting.join");

MeetingNotificationScheduler::MeetingNotificationScheduler(MeetingNotificationCentering& center,
                                                           Clock clock, CalendarSource calendar,
                                                           EnabledCheck isEnabled)
    : center_(center), clock_(std::move(clock)), calendar_(std::move(calendar)),
      isEnabled_(std::move(isEnabled)) {}

MeetingNotificationScheduler::~MeetingNotificationScheduler() = default;

QCoro::Task<void> MeetingNotificationScheduler::reschedule(std::vector<core::EventModel> events,
                                                           QSet<QString> keepingCalendars) {
    platform::assertMainThread();
    latestRequest_ = Request{std::move(events), std::move(keepingCalendars)};
    // Requests R2 and R3 arriving during R1's pass both wait here; R3 has overwritten R2 in the
    // slot, so one more pass serves both.
    if (runnerActive_ && running_) {
        const platform::SharedTask<void> runner = *running_;
        co_await runner;
        co_return;
    }
    runnerActive_ = true;
    const platform::SharedTask<void> runner(run(this, alive_));
    // A runner whose passes never suspended has already ended.
    if (runnerActive_)
        running_ = runner;
    co_await runner;
}

QCoro::Task<void> MeetingNotificationScheduler::run(MeetingNotificationScheduler* self,
                                                    std::weak_ptr<bool> alive) {
    while (!alive.expired() && self->latestRequest_) {
        Request request = std::move(*self->latestRequest_);
        // Emptied before the pass starts, so that a request arriving while it waits refills the
        // slot and brings another round.
        self->latestRequest_.reset();
        co_await self->apply(std::move(request));
    }
    if (alive.expired())
        co_return;
    // Nothing suspends between the loop's last test and this, so no request can slip in unserved.
    // Waiting callers hold their own copies of the task.
    self->runnerActive_ = false;
    self->running_.reset();
}

QCoro::Task<void> MeetingNotificationScheduler::apply(Request request) {
    const std::weak_ptr<bool> alive = alive_;
    const bool enabled = isEnabled_();
    // When the switch is off there are no plans and nothing is kept, so the pass removes all of
    // ours and ends before asking for authorization.
    const std::vector<MeetingNotification::Planned> plans =
        enabled ? MeetingNotification::plan(request.events, clock_(), horizonSeconds, &links_)
                : std::vector<MeetingNotification::Planned>{};
    QSet<QString> planned;
    for (const auto& plan : plans)
        planned.insert(plan.identifier);

    // Requests are delivered at an instant, but a new zone is taken as a reason to add every
    // plan again, as the centre may have read the old zone's wall clock.
    const QString timeZone = calendar_().timeZone().identifier();
    if (scheduledTimeZone_ != timeZone) {
        scheduled_.clear();
        scheduledTimeZone_ = timeZone;
    }

    QSet<QString> ours;
    for (const QString& identifier : co_await center_.pendingIdentifiers()) {
        if (identifier.startsWith(MeetingNotification::identifierPrefix))
            ours.insert(identifier);
    }
    if (alive.expired())
        co_return;

    QSet<QString> kept;
    if (enabled && !request.missing.isEmpty()) {
        kept = co_await keptIdentifiers(request.missing);
        if (alive.expired())
            co_return;
    }

    QStringList stale;
    // With A and B planned, A and C pending and none kept, only C is removed.
    for (const QString& identifier : std::as_const(ours)) {
        if (!planned.contains(identifier) && !kept.contains(identifier))
            stale.append(identifier);
    }
    if (!stale.isEmpty()) {
        stale.sort();
        center_.removePending(stale);
    }
    // Kept records survive, so unchanged plans of a calendar that loads again need not be added
    // anew.
    std::erase_if(scheduled_, [&](const auto& entry) {
        return !planned.contains(entry.first) && !kept.contains(entry.first);
    });

    std::vector<MeetingNotification::Planned> additions;
    for (const auto& plan : plans) {
        const auto recorded = scheduled_.find(plan.identifier);
        // The record starts empty, so the first pass adds every plan, even one already pending.
        // Later, a plan with an equal record is added again if it is no longer pending.
        if (recorded == scheduled_.end() || recorded->second != plan ||
            !ours.contains(plan.identifier))
            additions.push_back(plan);
    }
    if (additions.empty())
        co_return;

    // Only a yes is remembered; after a no or an error, the next pass with additions asks again.
    if (isAuthorized_ != true) {
        bool granted = false;
        try {
            granted = co_await center_.requestAuthorization();
        } catch (const Error&) {
            granted = false;
        }
        if (alive.expired())
            co_return;
        isAuthorized_ = granted;
        if (!granted)
            co_return;
    }

    co_await center_.ensureCategory(category());
    if (alive.expired())
        co_return;

    for (const auto& plan : additions) {
        bool added = false;
        try {
            co_await center_.add(MeetingNotification::request(plan));
            added = true;
        } catch (const Error&) {
            // Left unrecorded, so the next pass tries it again.
        }
        if (alive.expired())
            co_return;
        // If moving a 10:00 plan to 10:30 fails, the 10:00 record goes too. Should the meeting
        // move back, it is added again instead of passing as unchanged.
        if (added)
            scheduled_.insert_or_assign(plan.identifier, plan);
        else
            scheduled_.erase(plan.identifier);
    }
}

QCoro::Task<QSet<QString>> MeetingNotificationScheduler::keptIdentifiers(QSet<QString> missing) {
    const std::weak_ptr<bool> alive = alive_;
    const QSet<QString> missingCalendars = missing;
    QSet<QString> kept;
    const auto calendarOf = MeetingNotification::calendars(co_await center_.pendingRequests());
    if (alive.expired())
        co_return kept;
    for (auto entry = calendarOf.cbegin(); entry != calendarOf.cend(); ++entry) {
        if (missingCalendars.contains(entry.value()))
            kept.insert(entry.key());
    }
    // Recorded plans name their calendar themselves, so they count even where the pending requests
    // yield none.
    for (const auto& [identifier, plan] : scheduled_) {
        if (missingCalendars.contains(plan.calendarId))
            kept.insert(identifier);
    }
    co_return kept;
}

platform::NotificationCategory MeetingNotificationScheduler::category() const {
    return platform::NotificationCategory{
        MeetingNotification::categoryIdentifier,
        {platform::NotificationAction{
            joinActionIdentifier,
            core::L10n::text(QStringLiteral("Entrar"), QStringLiteral("Join"))}}};
}

} // namespace orvo::app
