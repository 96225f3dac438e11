/*
 * Runs a repeating cycle: a plan is computed on a worker thread, alarms already past are shown,
 * and a timer is set that starts the next plan. The constructor, the switch, store changes and the
 * timer all enter through `replan`, which lets one plan run at a time. The delivered list ties the
 * cycles together: it holds the keys of alarms shown and the instant up to which everything is
 * handled. Answers to notifications come back by a separate path, where the alarm is rebuilt from
 * the data its notification carries and passed to the application's actions.
 */
#include "platform/storealarms/StoreAlarmService.h"

#include "platform/async/RunOnWorkerThread.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/notifications/NotificationError.h"
#include "platform/storealarms/StoreAlarmPlanner.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace orvo::platform::storealarms {
namespace {

Q_LOGGING_CATEGORY(storeAlarmsLog, "orvo.storealarms")

const QString identifierPrefix = QStringLiteral("orvo.storealarm.");
// `requestFor` writes these keys and `alarmOf` reads them back, so both must use the same names.
const QString kindKey = QStringLiteral("kind");
const QString itemIdKey = QStringLiteral("itemId");
const QString calendarIdKey = QStringLiteral("calendarId");
const QString occurrenceKey = QStringLiteral("occurrence");
const QString itemDateKey = QStringLiteral("itemDate");
const QString allDayKey = QStringLiteral("allDay");
const QString reminderKind = QStringLiteral("reminder");
const QString eventKind = QStringLiteral("event");
// The titles a collapsed notification names before it stops.
constexpr int collapsedTitlesShown = 3;

// Ownership rests on the identifier's prefix alone, so every request made here must start with it
// or its answers would go to the replaced delegate.
bool isOurs(const NotificationRequest& request) {
    return request.identifier.startsWith(identifierPrefix);
}

// The alarm a notification was made for, from what it carries.
std::optional<StoreAlarm> alarmOf(const QVariantMap& userInfo) {
    const QString itemId = userInfo.value(itemIdKey).toString();
    // A collapsed notification carries no item, so it ends here and gives no alarm.
    if (itemId.isEmpty())
        return std::nullopt;
    StoreAlarm alarm;
    // Any kind other than "reminder", a missing one included, reads as an event, which keeps the
    // reminder-only actions from running on it.
    alarm.kind = userInfo.value(kindKey).toString() == reminderKind ? StoreAlarm::ItemKind::reminder
                                                                    : StoreAlarm::ItemKind::event;
    alarm.itemId = itemId;
    alarm.calendarId = userInfo.value(calendarIdKey).toString();
    alarm.occurrence = Date::fromSecondsSince1970(userInfo.value(occurrenceKey).toDouble());
    alarm.itemDate = Date::fromSecondsSince1970(userInfo.value(itemDateKey).toDouble());
    alarm.isAllDay = userInfo.value(allDayKey).toBool();
    // The title, calendar title, instant and trigger are not carried, so they keep their defaults
    // here, and `key()` of this alarm does not match the one that was delivered.
    return alarm;
}

} // namespace

// The category identifiers share the prefix of the notifications, which is how
// `registerCategories` recognises its own earlier entries.
const QString StoreAlarmService::eventCategory = QStringLiteral("orvo.storealarm.event");
const QString StoreAlarmService::reminderCategory = QStringLiteral("orvo.storealarm.reminder");
const QString StoreAlarmService::collapsedCategory = QStringLiteral("orvo.storealarm.collapsed");
const QString StoreAlarmService::openAction = QStringLiteral("orvo.storealarm.open");
const QString StoreAlarmService::markAsDoneAction = QStringLiteral("orvo.storealarm.done");
const QString StoreAlarmService::remindLaterAction = QStringLiteral("orvo.storealarm.later");

// The earlier delegate must be read before this object takes the slot, or the fallback would be
// the service itself. The initialisers use `c_`, so it has to stay declared ahead of `fallback_`
// and `timer_`.
StoreAlarmService::StoreAlarmService(Collaborators collaborators, bool enabled)
    : c_(std::move(collaborators)), fallback_(c_.center->delegate()),
      timer_(c_.clock->makeTimer()) {
    c_.center->setDelegate(this);
    registerCategories();
    connect(c_.store.get(), &calendarstore::CalendarStore::changed, this,
            &StoreAlarmService::replan);
    // A start is not a switch: what went off while the program was not running is shown now.
    enabled_ = enabled;
    replan();
}

// The slot is handed back only while this object still holds it; a delegate set later by someone
// else stays in place.
StoreAlarmService::~StoreAlarmService() {
    timer_->cancel();
    if (c_.center->delegate() == this)
        c_.center->setDelegate(fallback_);
}

void StoreAlarmService::registerCategories() {
    // The whole set is read, changed and written back, so other categories survive. Removing the
    // service's own first keeps a second registration from doubling them.
    std::vector<NotificationCategory> categories = c_.center->notificationCategories();
    std::erase_if(categories, [](const NotificationCategory& category) {
        return category.identifier.startsWith(identifierPrefix);
    });
    const NotificationAction open{openAction, c_.texts->openAction()};
    categories.push_back({eventCategory, {open}});
    categories.push_back({reminderCategory,
                          {open,
                           {markAsDoneAction, c_.texts->markAsDoneAction()},
                           {remindLaterAction, c_.texts->remindLaterAction()}}});
    categories.push_back({collapsedCategory, {open}});
    c_.center->setNotificationCategories(std::move(categories));
}

// Only a change from off to on moves the handled mark. Calling this with true while already on
// just plans again, so an alarm that has come due in between is still shown.
void StoreAlarmService::setEnabled(bool enabled) {
    const bool wasEnabled = enabled_;
    enabled_ = enabled;
    // What went off while alarms were off stays unshown: the plan starts from now.
    if (enabled && !wasEnabled) {
        c_.delivered->setHandledUntil(c_.clock->now());
        c_.delivered->save(c_.clock->now());
    }
    replan();
}

void StoreAlarmService::replan() {
    // Any number of calls during a plan fold into one further plan, since they set the same flag.
    if (planning_) {
        planAgain_ = true;
        return;
    }
    // Set before `run`, because the coroutine starts at once and runs on this thread until it
    // first waits.
    planning_ = true;
    run(this);
}

// Static, with a guarded pointer kept in the coroutine's frame, so that it can tell after each
// wait whether the service was destroyed meanwhile.
QCoro::Task<void> StoreAlarmService::run(QPointer<StoreAlarmService> self) {
    do {
        // Cleared before the plan, not after, so that a request arriving while it waits is kept
        // for the next round.
        self->planAgain_ = false;
        co_await self->planOnce();
        if (!self)
            co_return;
    } while (self->planAgain_);
    self->planning_ = false;
}

QCoro::Task<void> StoreAlarmService::planOnce() {
    const QPointer<StoreAlarmService> self(this);
    // The old wake-up belongs to the plan being replaced; a new one is set at the end, or none if
    // the service is off.
    timer_->cancel();
    nextWakeUp_.reset();
    const Date planned = c_.clock->now();
    if (!enabled_) {
        c_.delivered->setHandledUntil(planned);
        c_.delivered->save(planned);
        co_return;
    }
    // Everything before `handledUntil` was shown or passed over; the first plan ever starts now.
    // A clock set back leaves `handledUntil` ahead of now; the alarms between are still to come,
    // and the ones among them already shown are in the list.
    const Date handled = std::min(c_.delivered->handledUntil().value_or(planned), planned);
    StoreAlarmPlanner::Request request;
    // At most one day is caught up. If the last handled instant is three days back, the span still
    // starts 24 hours before now.
    request.from = std::max(handled, planned.addingSeconds(-StoreAlarmPlanner::staleAfterSeconds));
    request.to = planned.addingSeconds(horizonSeconds);
    request.now = planned;
    if (c_.disabledCalendars)
        request.disabledCalendars = c_.disabledCalendars();
    request.userZone = c_.userZone ? c_.userZone() : TimeZone::current();

    // The task is made outside the awaiting expression: g++ 12 destroys a lambda temporary
    // of a `co_await` inside a try block twice.
    QCoro::Task<StoreAlarmPlanner::Plan> planning = runOnWorkerThread(
        [store = c_.store, request] { return StoreAlarmPlanner(*store).plan(request); });
    StoreAlarmPlanner::Plan plan;
    try {
        plan = co_await std::move(planning);
    } catch (const Error& error) {
        qCWarning(storeAlarmsLog) << "the alarms could not be planned:" << error.message();
    }
    // Both may have changed during the wait. When alarms were switched off, that call also asked
    // for another plan, and the next round moves the handled mark.
    if (!self || !enabled_)
        co_return;

    // Read again because planning takes time: an alarm that came due during the read is shown now
    // instead of waiting for the timer.
    const Date now = c_.clock->now();
    std::vector<StoreAlarm> due;
    std::optional<Date> soonest;
    for (StoreAlarm& alarm : plan.alarms) {
        // The span includes its start, so an alarm exactly at the handled mark is read again by
        // the next plan; the list is what stops it from being shown twice.
        if (c_.delivered->contains(alarm.key()))
            continue;
        if (alarm.fireDate <= now)
            due.push_back(std::move(alarm));
        else if (!soonest || alarm.fireDate < *soonest)
            soonest = alarm.fireDate;
    }
    deliver(due, now);
    // What a plan cut short left out is still to come: the next plan starts where it ended,
    // at once when that is past.
    c_.delivered->setHandledUntil(plan.leftOutFrom ? std::min(*plan.leftOutFrom, now) : now);
    c_.delivered->save(now);

    // Half the horizon on: the next plan comes while this one still covers the time between.
    const Date nextPlan =
        std::min(now.addingSeconds(horizonSeconds / 2), plan.leftOutFrom.value_or(Date::distantFuture()));
    // With a 48-hour horizon the next plan is at most 24 hours off. At Monday 09:00 with the
    // soonest alarm on Wednesday, the timer is set for Tuesday 09:00; an alarm at Monday 15:00
    // would bring it forward to then.
    nextWakeUp_ = soonest && *soonest < nextPlan ? *soonest : nextPlan;
    timer_->start(*nextWakeUp_, [this] { replan(); });
}

void StoreAlarmService::deliver(const std::vector<StoreAlarm>& due, Date now) {
    if (due.empty())
        return;
    // Marked before it is shown: a server that fails now is not asked again and again.
    for (const StoreAlarm& alarm : due)
        c_.delivered->insert(alarm.key(), alarm.fireDate);
    // Three alarms due together give three notifications; four give a single collapsed one. Their
    // keys are marked individually in both cases.
    if (due.size() > collapseAbove) {
        show(collapsedRequest(due, now));
        return;
    }
    for (const StoreAlarm& alarm : due)
        show(requestFor(alarm, now));
}

void StoreAlarmService::show(NotificationRequest request) {
    // The lambda captures nothing and takes what it needs as parameters, which are kept in the
    // coroutine's frame. Captures would be gone once the lambda temporary is destroyed, while
    // `add` may still be waiting.
    [](UserNotificationCenter* center, NotificationRequest shown) -> QCoro::Task<void> {
        try {
            co_await center->add(std::move(shown));
        } catch (const NotificationError& error) {
            qCWarning(storeAlarmsLog) << "an alarm could not be shown:" << error.message();
        }
    }(c_.center, std::move(request));
}

NotificationRequest StoreAlarmService::requestFor(const StoreAlarm& alarm, Date now) const {
    NotificationRequest request;
    request.identifier = identifierPrefix + alarm.key();
    request.content.title = alarm.title;
    request.content.body = c_.texts->body(alarm, now);
    request.content.playsSound = true;
    const bool reminder = alarm.kind == StoreAlarm::ItemKind::reminder;
    request.content.categoryIdentifier = reminder ? reminderCategory : eventCategory;
    // Only what `alarmOf` needs to rebuild the alarm for the user's answer; dates travel as
    // seconds since 1970.
    request.content.userInfo = {
        {kindKey, reminder ? reminderKind : eventKind},
        {itemIdKey, alarm.itemId},
        {calendarIdKey, alarm.calendarId},
        {occurrenceKey, alarm.occurrence.secondsSince1970()},
        {itemDateKey, alarm.itemDate.secondsSince1970()},
        {allDayKey, alarm.isAllDay},
    };
    return request;
}

NotificationRequest StoreAlarmService::collapsedRequest(const std::vector<StoreAlarm>& due,
                                                        Date now) const {
    NotificationRequest request;
    // Named by the current time in whole seconds, since no single alarm's key fits.
    request.identifier = identifierPrefix + QLatin1String("collapsed.") +
                         QString::number(now.secondsSince1970(), 'f', 0);
    request.content.title = c_.texts->collapsedTitle(static_cast<int>(due.size()));
    QStringList titles;
    for (const StoreAlarm& alarm : due) {
        // With five alarms due the body reads as the first three titles followed by "…". The
        // alarms come in planned order, so the earliest ones are named.
        if (titles.size() == collapsedTitlesShown) {
            titles.push_back(QStringLiteral("…"));
            break;
        }
        titles.push_back(alarm.title);
    }
    request.content.body = titles.join(QLatin1String(", "));
    request.content.playsSound = true;
    // This category offers only the open button, and no `userInfo` is set, so opening passes no
    // alarm to the application.
    request.content.categoryIdentifier = collapsedCategory;
    return request;
}

NotificationPresentation StoreAlarmService::willPresent(const NotificationRequest& request) {
    if (isOurs(request))
        return NotificationPresentation{true, true};
    if (fallback_)
        return fallback_->willPresent(request);
    return NotificationPresentation{true, true};
}

// The completion is called once here, after the action has run, or handed on to the replaced
// delegate, which then has charge of calling it.
void StoreAlarmService::didReceive(const UserNotificationResponse& response,
                                   std::function<void()> completion) {
    if (!isOurs(response.request)) {
        if (fallback_) {
            fallback_->didReceive(response, std::move(completion));
            return;
        }
        completion();
        return;
    }
    handle(response);
    completion();
}

void StoreAlarmService::handle(const UserNotificationResponse& response) {
    const QString& action = response.actionIdentifier;
    const std::optional<StoreAlarm> alarm = alarmOf(response.request.content.userInfo);
    // Clicking the notification itself counts as opening. This is tested before the alarm is
    // checked, because a collapsed notification has none and must still open the application.
    if (action == openAction || action == UserNotificationResponse::defaultActionIdentifier) {
        if (c_.actions.open)
            c_.actions.open(alarm);
        return;
    }
    if (!alarm || alarm->kind != StoreAlarm::ItemKind::reminder)
        return;
    if (action == markAsDoneAction && c_.actions.markAsDone)
        c_.actions.markAsDone(alarm->itemId);
    else if (action == remindLaterAction && c_.actions.remindAt)
        c_.actions.remindAt(alarm->itemId, c_.clock->now().addingSeconds(remindLaterSeconds));
}

} // namespace orvo::platform::storealarms
