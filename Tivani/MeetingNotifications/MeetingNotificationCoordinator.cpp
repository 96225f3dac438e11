/*
 * Keeps the meeting notifications in step with the calendar once start() is called. A repeating
 * timer and debounced change signals each trigger a fetch of the Microsoft events in a window that
 * opens now, and the result goes to the scheduler. A fetch gives either a set of meetings,
 * possibly empty, or no result when loading failed. The second case skips the pass, so the
 * scheduler does not take a failed load for an empty calendar.
 */
#include "Tivani/MeetingNotifications/MeetingNotificationCoordinator.h"

#include "platform/rx/Catch.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Timer.h"

namespace orvo::app {

namespace rx = platform::rx;

namespace {

const QString kMicrosoftCalendarPrefix = QStringLiteral("ms:");

} // namespace

MeetingNotificationCoordinator::MeetingNotificationCoordinator(
    CalendarServiceProviding& calendarService, MeetingNotificationScheduler& scheduler, Clock clock,
    rx::Duration interval, rx::SchedulerPtr streamScheduler,
    rx::Observable<rx::Unit> timeZoneChanges, rx::Observable<rx::Unit> preferenceChanges)
    : calendarService_(calendarService), scheduler_(scheduler), clock_(std::move(clock)),
      interval_(interval), streamScheduler_(std::move(streamScheduler)),
      timeZoneChanges_(std::move(timeZoneChanges)),
      preferenceChanges_(std::move(preferenceChanges)) {}

MeetingNotificationCoordinator::~MeetingNotificationCoordinator() = default;

void MeetingNotificationCoordinator::start() {
    // Replacing the bag disposes of an earlier subscription, so calling start() again restarts the
    // timer rather than adding a second one.
    disposeBag_ = std::make_unique<rx::DisposeBag>();
    const auto ticks = rx::timer(firstPassDelay, interval_, streamScheduler_) |
                       rx::map([](std::int64_t) { return rx::Unit{}; });
    // Only changes are debounced: a burst of them leads to one fetch once it has been quiet for
    // changeDebounce, while ticks pass at once.
    const auto changes =
        rx::merge(calendarService_.dataChangeObservable(), timeZoneChanges_, preferenceChanges_) |
        rx::debounce(changeDebounce, streamScheduler_);
    const std::weak_ptr<bool> alive = alive_;
    // A new trigger drops the result of a fetch still under way, so an older answer can't follow a
    // newer one.
    disposeBag_->insert(
        (rx::merge(ticks, changes) | rx::flatMapLatest([this, alive](const rx::Unit&) {
             if (alive.expired())
                 return rx::Single<std::optional<UpcomingMeetings>>::just(std::nullopt);
             return upcomingMeetingsReportingGaps();
         }) |
         rx::compactMap([](const std::optional<UpcomingMeetings>& meetings) {
             return meetings;
         })).subscribe([this, alive](const UpcomingMeetings& meetings) {
            if (!alive.expired())
                hand(meetings);
        }));
}

void MeetingNotificationCoordinator::hand(UpcomingMeetings meetings) {
    // Nobody waits for the pass; the scheduler folds passes that pile up into one.
    [](MeetingNotificationScheduler& scheduler, UpcomingMeetings upcoming) -> QCoro::Task<void> {
        // The lambda captures nothing because its object is gone once the call returns; what the
        // coroutine needs comes as parameters, which live in its frame. The scheduler is passed by
        // reference and must outlive the pass.
        co_await scheduler.reschedule(std::move(upcoming.events), std::move(upcoming.missing));
    }(scheduler_, std::move(meetings));
}

rx::Single<std::optional<UpcomingMeetings>>
MeetingNotificationCoordinator::upcomingMeetingsReportingGaps() {
    using Result = std::optional<UpcomingMeetings>;
    const platform::Date start = clock_();
    const platform::Date end = start.addingSeconds(windowSeconds);
    CalendarServiceProviding* service = &calendarService_;
    // An error becomes an empty result within this inner stream; if it reached the outer one, it
    // would end the subscription and stop later passes.
    return rx::Single<Result>::fromObservable(
        calendarService_.calendars().asObservable() |
        rx::flatMap([service, start, end](const std::vector<core::CalendarModel>& calendars) {
            QStringList microsoft;
            for (const core::CalendarModel& calendar : calendars) {
                if (calendar.id.startsWith(kMicrosoftCalendarPrefix))
                    microsoft.append(calendar.id);
            }
            // Having no Microsoft calendar is ambiguous: if the list is unavailable the pass is
            // skipped, otherwise an empty set goes out.
            if (microsoft.isEmpty()) {
                return rx::Single<Result>::just(service->isCalendarListUnavailable()
                                                    ? Result()
                                                    : Result(UpcomingMeetings{}))
                    .asObservable();
            }
            return service->eventsReportingGaps(start, end, microsoft).asObservable() |
                   rx::map([service](const EventsReport& report) {
                       // Asked again here, as the list's state may have changed while the events
                       // loaded.
                       if (service->isCalendarListUnavailable())
                           return Result();
                       return Result(UpcomingMeetings{report.events, report.missing});
                   });
        }) |
        rx::catchAndReturn(Result()));
}

} // namespace orvo::app
