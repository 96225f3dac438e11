#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/CalendarService/CalendarServiceSnapshot.h"
#include "Tivani/CalendarService/PrivacyEntity.h"
#include "Tivani/CalendarService/TaskBridge.h"
#include "Tivani/CalendarService/WritesInFlight.h"

#include "RoridoDizi/AgendaObservation.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/PublishRelay.h"

#include <memory>
#include <mutex>
#include <optional>

namespace orvo::core {
class AgendaStore;
}

namespace orvo::app {

class AccessAlertPresenting;
class LocalCalendarBackend;
class LocalStorageProvider;
class MicrosoftSourceProviding;

// The live calendar service: the screens' streams over the agenda store and its sources.
//
// It keeps a lock-guarded snapshot of the Microsoft account state for its synchronous
// answers, refreshed at construction, on every change the store announces and after every
// bridged operation. Its clock ticks every minute once the first access request started
// it. Writes go to the store (or, for reminders, to the local source) without retry,
// queueing or optimistic state of its own; the screens reload on the store's change.
//
// Made with `make` and held by shared pointer: running operations hold it weakly.
class AgendaStoreCalendarService final
    : public CalendarServiceProviding,
      public std::enable_shared_from_this<AgendaStoreCalendarService> {
public:
    struct Collaborators {
        std::shared_ptr<core::AgendaStore> store;
        // The local calendar store's source; none when the application has none.
        std::shared_ptr<LocalCalendarBackend> local;
        // The Microsoft 365 side; none when it is not set up.
        std::shared_ptr<MicrosoftSourceProviding> microsoft;
        std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder;
        // Keeps the suppressed access alerts; none shows no alert. Must outlive the service.
        LocalStorageProvider* localStorage = nullptr;
        // The access guide's alert; none shows no alert.
        std::shared_ptr<AccessAlertPresenting> accessAlert;
        // The clock's ticks; none ticks every 60 seconds on `timeScheduler`, the first one
        // 60 seconds after the clock starts.
        std::optional<platform::rx::Observable<platform::rx::Unit>> clock;
        // Where streams deliver; none is the main thread.
        platform::rx::ImmediateSchedulerPtr mainThread;
        // The time of the default clock and of the quit wait; none is the main thread's.
        platform::rx::SchedulerPtr timeScheduler;
    };

    // On the main thread. Takes the first snapshot and follows the store's changes; the
    // clock waits for the first `requestAccess`.
    static std::shared_ptr<AgendaStoreCalendarService> make(Collaborators collaborators);
    ~AgendaStoreCalendarService() override;
    AgendaStoreCalendarService(const AgendaStoreCalendarService&) = delete;
    AgendaStoreCalendarService& operator=(const AgendaStoreCalendarService&) = delete;

    // --- state ---
    platform::rx::Observable<platform::rx::Unit> changeObservable() const override;
    platform::rx::Observable<platform::rx::Unit> dataChangeObservable() const override;
    bool isCalendarListUnavailable() const override;
    std::optional<core::MicrosoftAccount> microsoftAccount() const override;
    std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder() const override;
    platform::rx::Single<bool> finishWritesInFlight(platform::rx::Duration limit) override;

    // --- access ---
    void requestAccess() override;
    void requestAccessAgain(CalendarEntityType kind) override;

    // --- reads ---
    platform::rx::Single<std::vector<core::CalendarModel>> calendars() override;
    platform::rx::Single<std::vector<core::CalendarModel>>
    calendars(CalendarEntityType forNew) override;
    std::optional<core::CalendarModel> defaultCalendar(CalendarEntityType forNew) const override;
    platform::rx::Single<std::vector<core::EventModel>>
    events(platform::Date from, platform::Date to, QStringList calendars) override;
    platform::rx::Single<EventsReport> eventsReportingGaps(platform::Date from, platform::Date to,
                                                           QStringList calendars) override;
    bool supportsTeams(const QString& calendarId) const override;
    bool supportsAttendees(const QString& calendarId) const override;

    // --- writes, meetings and attendees ---
    platform::rx::Completable createReminder(QString title, QString calendar, platform::Date date,
                                             bool isAllDay, std::optional<QString> notes) override;
    platform::rx::Completable completeReminder(QString id, bool complete) override;
    platform::rx::Completable rescheduleReminder(QString id, platform::Date to,
                                                 bool isAllDay) override;
    platform::rx::Completable changeEventStatus(QString id, platform::Date date,
                                                core::EventStatus to) override;
    platform::rx::Completable deleteEvent(QString id, platform::Date date,
                                          core::EventDeletionScope scope) override;
    platform::rx::Completable updateEvent(QString id, platform::Date date, core::EventUpdate update,
                                          core::EventDeletionScope scope) override;
    platform::rx::Single<std::optional<core::EventRecurrence>>
    seriesRecurrence(QString eventId) override;
    platform::rx::Single<core::MeetingResult> createMeeting(core::MeetingDraft draft) override;
    platform::rx::Single<std::vector<core::MeetingAttendee>>
    searchAttendees(QString query) override;

private:
    explicit AgendaStoreCalendarService(Collaborators collaborators);
    void followStoreChanges();

    CalendarServiceSnapshot snapshot() const;
    void refreshSnapshot();
    void startClock();
    void clockTicked();
    static QCoro::Task<void> askForAccess(std::shared_ptr<AgendaStoreCalendarService> self);
    static QCoro::Task<void> askForAccessAgain(std::shared_ptr<AgendaStoreCalendarService> self,
                                               CalendarEntityType kind);
    bool openPrivacySettings(PrivacyEntity entity);
    // An answer the store could not keep, with its reason.
    void showAccessFailure(const QString& message);
    // Runs `operation` through the bridge, refreshing the snapshot when it ends.
    template <typename T>
    platform::rx::Single<T> single(std::function<QCoro::Task<T>()> operation,
                                   BridgedOperation kind = BridgedOperation::read) const {
        return bridge_->single<T>(std::move(operation), kind);
    }
    platform::rx::Completable completable(std::function<QCoro::Task<void>()> operation) const {
        return bridge_->completable(std::move(operation), BridgedOperation::write);
    }

    const std::shared_ptr<core::AgendaStore> store_;
    const std::shared_ptr<LocalCalendarBackend> local_;
    const std::shared_ptr<MicrosoftSourceProviding> microsoft_;
    const std::shared_ptr<core::MeetingTimeFinding> meetingTimeFinder_;
    LocalStorageProvider* const localStorage_;
    const std::shared_ptr<AccessAlertPresenting> accessAlert_;
    const platform::rx::Observable<platform::rx::Unit> clockSource_;
    const platform::rx::ImmediateSchedulerPtr mainThread_;
    const platform::rx::SchedulerPtr timeScheduler_;

    platform::rx::PublishRelay<platform::rx::Unit> dataChange_;
    platform::rx::PublishRelay<platform::rx::Unit> clockTick_;
    platform::rx::Observable<platform::rx::Unit> changeObservable_;
    platform::rx::Observable<platform::rx::Unit> dataChangeObservable_;
    const std::shared_ptr<WritesInFlight> writes_ = std::make_shared<WritesInFlight>();
    // Made once the service is shared, so that its runs can hold the service weakly.
    std::optional<TaskBridge> bridge_;

    mutable std::mutex snapshotMutex_;
    CalendarServiceSnapshot snapshot_;

    std::shared_ptr<core::AgendaObservation> storeObservation_;
    bool clockRunning_ = false;
    platform::rx::Disposable clockSubscription_;
};

} // namespace orvo::app
