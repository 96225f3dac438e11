// The live calendar service's state: construction, the Microsoft snapshot behind the
// synchronous answers, the change streams and the clock.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"

#include "Tivani/CalendarService/CalendarServiceLog.h"
#include "Tivani/CalendarService/MicrosoftSourceProviding.h"

#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/async/AsyncConventions.h"
#include "platform/rx/Interval.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"

#include <chrono>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

constexpr std::chrono::seconds clockPeriod{60};

// Null selects the main thread.
rx::SchedulerPtr orMainThread(rx::SchedulerPtr scheduler) {
    return scheduler ? std::move(scheduler) : rx::MainThreadScheduler::instance();
}

} // namespace

std::shared_ptr<AgendaStoreCalendarService>
AgendaStoreCalendarService::make(Collaborators collaborators) {
    // The constructor is private, so make_shared cannot call it.
    std::shared_ptr<AgendaStoreCalendarService> service(
        new AgendaStoreCalendarService(std::move(collaborators)));
    std::weak_ptr<AgendaStoreCalendarService> weak = service;
    // The bridge and the store observation need a weak pointer to the service, which exists only
    // once a shared pointer owns it; that is why neither is set up in the constructor. The bridge
    // shares writes_ with the service, which is what finishWritesInFlight waits on.
    service->bridge_.emplace(
        service->mainThread_,
        [weak] {
            if (const auto alive = weak.lock())
                alive->refreshSnapshot();
        },
        service->writes_);
    service->followStoreChanges();
    return service;
}

// Members initialize in the order the header declares them: clockSource_ copies timeScheduler
// before timeScheduler_ moves it out. Swapping the two declarations would hand the default clock
// an emptied pointer, and it would quietly run on the main thread's scheduler instead.
AgendaStoreCalendarService::AgendaStoreCalendarService(Collaborators collaborators)
    : store_(std::move(collaborators.store)), local_(std::move(collaborators.local)),
      microsoft_(std::move(collaborators.microsoft)),
      meetingTimeFinder_(std::move(collaborators.meetingTimeFinder)),
      localStorage_(collaborators.localStorage), accessAlert_(std::move(collaborators.accessAlert)),
      clockSource_(collaborators.clock.value_or(
          rx::interval(clockPeriod, orMainThread(collaborators.timeScheduler)) |
          rx::mapTo(rx::Unit{}))),
      mainThread_(collaborators.mainThread ? std::move(collaborators.mainThread)
                                           : rx::MainThreadScheduler::instance()),
      timeScheduler_(orMainThread(std::move(collaborators.timeScheduler))) {
    platform::assertMainThread();
    Q_ASSERT_X(store_ != nullptr, "AgendaStoreCalendarService", "no agenda store");
    dataChangeObservable_ = dataChange_ | rx::observeOn(mainThread_);
    // Carries both data changes and clock ticks, while dataChangeObservable_ leaves the ticks out.
    changeObservable_ = rx::merge(dataChange_.asObservable(), clockTick_.asObservable()) |
                        rx::observeOn(mainThread_);
    refreshSnapshot();
}

AgendaStoreCalendarService::~AgendaStoreCalendarService() = default;

void AgendaStoreCalendarService::followStoreChanges() {
    std::weak_ptr<AgendaStoreCalendarService> weak = weak_from_this();
    storeObservation_ = store_->observeChanges([weak] {
        if (const auto alive = weak.lock()) {
            // The snapshot is renewed before the change is announced, so a subscriber that reads a
            // synchronous answer on hearing of it finds the new state.
            alive->refreshSnapshot();
            alive->dataChange_.accept(rx::Unit{});
        }
    });
}

rx::Observable<rx::Unit> AgendaStoreCalendarService::changeObservable() const {
    return changeObservable_;
}

rx::Observable<rx::Unit> AgendaStoreCalendarService::dataChangeObservable() const {
    return dataChangeObservable_;
}

rx::Single<bool> AgendaStoreCalendarService::finishWritesInFlight(rx::Duration limit) {
    return writes_->finished(limit, timeScheduler_);
}

// --- snapshot ---

CalendarServiceSnapshot AgendaStoreCalendarService::snapshot() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

// Gathers the new state in a local value and takes the lock only to move it in. Readers therefore
// see the old snapshot or the new one, never a mix, and the Microsoft source is queried without
// the mutex held, so a source that reads the service back meanwhile cannot deadlock on it.
void AgendaStoreCalendarService::refreshSnapshot() {
    platform::assertMainThread();
    CalendarServiceSnapshot fresh;
    if (microsoft_) {
        fresh.account = microsoft_->account();
        fresh.calendars = microsoft_->cachedCalendars();
    }
    // An account is present only if microsoft_ is set, so the calls below need no null check of
    // their own. Without one, the default calendar and the unavailable flag keep their initial
    // values.
    if (fresh.account) {
        if (const auto id = microsoft_->defaultCalendarId()) {
            // A default whose id is known but whose calendar is not cached yet stays unset until a
            // later refresh.
            if (const auto graphCalendar = microsoft_->cachedGraphCalendar(*id))
                fresh.defaultCalendar =
                    core::MicrosoftCalendarMapper::calendar(*graphCalendar, fresh.account->email);
        }
        fresh.listUnavailable = microsoft_->isCalendarListUnavailable();
    }
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(fresh);
}

bool AgendaStoreCalendarService::isCalendarListUnavailable() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_.listUnavailable;
}

std::optional<core::MicrosoftAccount> AgendaStoreCalendarService::microsoftAccount() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_.account;
}

std::shared_ptr<core::MeetingTimeFinding> AgendaStoreCalendarService::meetingTimeFinder() const {
    return meetingTimeFinder_;
}

// --- clock ---

void AgendaStoreCalendarService::startClock() {
    platform::assertMainThread();
    // A second subscription would double every tick, so repeated calls do nothing while the clock
    // runs.
    if (clockRunning_)
        return;
    // Set before subscribing: if the source fails during the subscribe call, the error handler's
    // reset to false must come last, or the clock could not be started again.
    clockRunning_ = true;
    std::weak_ptr<AgendaStoreCalendarService> weak = weak_from_this();
    clockSubscription_ = (clockSource_ | rx::observeOn(mainThread_))
                             .subscribe(
                                 [weak](const rx::Unit&) {
                                     if (const auto alive = weak.lock())
                                         alive->clockTicked();
                                 },
                                 [weak](std::exception_ptr) {
                                     // The next access request starts it again.
                                     qCWarning(calendarServiceLog)
                                         << "The clock stopped on an error";
                                     if (const auto alive = weak.lock())
                                         alive->clockRunning_ = false;
                                 });
}

// Every screen that shows time reloads, and the Microsoft side gets its chance to refresh.
void AgendaStoreCalendarService::clockTicked() {
    // With the default source this first runs 60 seconds after the start, then at 120. The tick
    // goes out before the Microsoft side is asked to refresh, so screens reacting to it at once
    // still read the current snapshot.
    clockTick_.accept(rx::Unit{});
    if (microsoft_)
        microsoft_->refreshOnClockTick();
}

} // namespace orvo::app
