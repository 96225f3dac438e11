#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "RoridoDizi/ChangeBroadcaster.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Source/CalendarViewResult.h"
#include "RoridoDizi/Microsoft/Source/SharedEntry.h"
#include "RoridoDizi/Microsoft/Source/SharedResult.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Store/EventRecurrenceProviding.h"
#include "RoridoDizi/Store/GapReportingSource.h"
#include "RoridoDizi/Store/OnlineMeetingProviding.h"
#include "platform/async/SharedTask.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orvo::core {

class GraphCalendarService;
class GraphDeltaSync;
class MicrosoftAuth;

// The agenda's source for the signed-in Microsoft 365 account. It keeps the calendar list and
// the event windows in short-lived caches, reads the default calendar through the account's
// delta sync and the other calendars through their own delta syncs or windowed loads, backs
// off when Graph throttles, refreshes itself on the clock, and carries the account's writes.
//
// Main thread only, without locks: every await may let an invalidation, an account change or
// another load run, so fields are read afresh after each one. The cache generation, raised by
// every invalidation, and the account a load began for keep results of work begun before a
// change out of the caches: such a result goes back to the caller that asked for it, and is
// never served to anyone as fresh afterwards. Make it with `make`.
class MicrosoftSource final : public GapReportingSource,
                              public OnlineMeetingProviding,
                              public EventRecurrenceProviding,
                              public std::enable_shared_from_this<MicrosoftSource> {
public:
    using Clock = std::function<platform::Date()>;
    using DisabledCalendars = std::function<std::vector<CalendarID>()>;

    // The largest number of events asked for in one windowed load of a shared calendar.
    static constexpr qsizetype sharedWindowLimit = 5000;
    // Freshness, in seconds: an age below it is fresh, an age equal to it stale.
    static constexpr double calendarsTTL = 300;
    static constexpr double eventsTTL = 55;
    // How long a throttled shared calendar is left alone, in seconds.
    static constexpr double throttleBackoff = 60;
    // The events one calendar-view read of a calendar stops at.
    static constexpr qsizetype calendarViewCap = 2000;
    // A store that takes the window cache above this many entries prunes the stale ones.
    static constexpr std::size_t eventsCacheLimit = 40;
    // How long after the agenda last asked for a shared calendar the clock still refreshes it.
    static constexpr double sharedRequestMemory = 900;

    // Reads the sign-in at once: signed out, the delta sync's state of an earlier account is
    // dropped. Follows the sign-in's account changes for the rest of its life.
    static std::shared_ptr<MicrosoftSource> make(std::shared_ptr<MicrosoftAuth> auth,
                                                 std::shared_ptr<GraphCalendarService> service,
                                                 std::shared_ptr<GraphDeltaSync> deltaSync,
                                                 Clock clock, DisabledCalendars disabledCalendars,
                                                 qsizetype windowLimit = sharedWindowLimit);
    ~MicrosoftSource() override;
    MicrosoftSource(const MicrosoftSource&) = delete;
    MicrosoftSource& operator=(const MicrosoftSource&) = delete;

    // --- state
    // The account served now; none while signed out.
    const std::optional<MicrosoftAccount>& account() const { return account_; }
    // A calendar-list request failed while no earlier list was known.
    bool isCalendarListUnavailable() const { return isCalendarListUnavailable_; }
    // Raised by one at every invalidation; never falls.
    std::int64_t cacheGeneration() const { return cacheGeneration_; }
    // The Graph ids of the Microsoft calendars the user switched off, read afresh.
    QSet<QString> disabledCalendarIds() const;
    // A clock-tick refresh is running.
    bool isRefreshing() const { return clockTickTask_.has_value(); }

    // --- CalendarSource
    CalendarSourceKind kind() const override { return CalendarSourceKind::microsoft; }
    QCoro::Task<std::vector<CalendarModel>> calendars() override;
    QCoro::Task<std::vector<EventModel>> events(platform::Date from, platform::Date to,
                                                QStringList calendarIds) override;
    // Drops the caches so that nothing stored before is served as fresh, and tells the
    // observers once.
    void invalidate() override;
    [[nodiscard]] std::shared_ptr<AgendaObservation>
    observeChanges(std::function<void()> handler) override;
    QCoro::Task<MeetingResult> createEvent(MeetingDraft draft, QString calendarId) override;
    // The scope is not sent: the id names what the edit reaches.
    QCoro::Task<void> updateEvent(QString id, platform::Date occurrence, EventUpdate update,
                                  EventDeletionScope scope) override;
    QCoro::Task<void> deleteEvent(QString id, platform::Date occurrence,
                                  EventDeletionScope scope) override;
    // `pending` and `unknown` cannot be sent to Graph: they fail with
    // CalendarSourceError::unsupported, without a request, rather than pass for an answer.
    QCoro::Task<void> respond(QString eventId, platform::Date occurrence,
                              EventStatus status) override;

    // --- GapReportingSource
    QCoro::Task<EventsWithGaps> eventsReportingGaps(platform::Date from, platform::Date to,
                                                    QStringList calendarIds) override;

    // --- OnlineMeetingProviding
    bool canCreateOnlineMeetings() const override { return account_.has_value(); }
    QCoro::Task<std::optional<QUrl>> createOnlineMeeting(QString subject, platform::Date start,
                                                         platform::Date end) override;

    // --- EventRecurrenceProviding
    QCoro::Task<std::optional<EventRecurrence>> recurrence(QString ofEventId) override;

    // --- calendar list
    // The account's Graph calendars: cached for five minutes, one request for all callers,
    // the last list when Graph fails. Empty while signed out.
    QCoro::Task<std::vector<GraphCalendar>> graphCalendars();
    // The last list of the current account, without a request; empty while signed out.
    const std::vector<GraphCalendar>& cachedCalendars() const { return calendarsSnapshot_; }
    std::optional<GraphCalendar> cachedGraphCalendar(const QString& id) const;
    // Where new events go by default: the marked default calendar, else the first writable.
    std::optional<QString> defaultCalendarId() const;
    std::optional<GraphCalendar> cachedDefaultCalendar() const;

    // --- shared calendars
    // The window of shared-calendar loads: the previous month to three months ahead.
    GraphSyncWindow sharedWindow() const;
    // Whether a per-calendar delta failed in a way that a windowed load avoids.
    static bool isDeltaUnsupported(const std::exception_ptr& error);

    // --- background refresh
    // Starts one refresh of the list, the account's delta and the recently shown shared
    // calendars, unless one runs or nobody is signed in. Returns at once.
    void refreshOnClockTick();

    // --- small services
    // Whether a new event in that calendar can carry a Teams meeting.
    bool supportsTeams(const CalendarID& calendar) const;
    // Attendee suggestions; empty when signed out or when Graph fails.
    QCoro::Task<std::vector<MeetingAttendee>> searchPeople(QString query);

private:
    struct CalendarsCache {
        platform::Date date;
        std::vector<GraphCalendar> items;
        MicrosoftAccount account;
    };
    struct CalendarsLoad {
        platform::SharedTask<std::vector<GraphCalendar>> task;
        std::int64_t generation;
        MicrosoftAccount account;
    };
    struct CachedWindow {
        platform::Date date;
        CalendarViewResult result;
        std::int64_t generation;
        MicrosoftAccount account;
    };
    struct WindowLoad {
        platform::SharedTask<CalendarViewResult> task;
        std::int64_t generation;
        MicrosoftAccount account;
    };
    struct Complement {
        std::vector<EventModel> items;
        bool complete = false;
    };

    MicrosoftSource(std::shared_ptr<MicrosoftAuth> auth,
                    std::shared_ptr<GraphCalendarService> service,
                    std::shared_ptr<GraphDeltaSync> deltaSync, Clock clock,
                    DisabledCalendars disabledCalendars, qsizetype windowLimit);
    void start();

    // --- state (MicrosoftSource.cpp)
    void accountDidChange();
    // `account`: none leaves the account as it is; a present empty value signs out.
    void updateSnapshot(std::optional<std::optional<MicrosoftAccount>> account,
                        std::optional<std::vector<GraphCalendar>> calendars);
    bool isFresh(platform::Date storedAt, double ttl) const;
    // Whether work begun for `account` under `generation` may still land in the caches.
    bool isCurrent(const MicrosoftAccount& account, std::int64_t generation) const;

    // --- calendar list (MicrosoftSourceCalendars.cpp)
    void adoptCalendarList(const std::vector<GraphCalendar>& list);
    std::vector<GraphCalendar> calendarListFallback(const std::exception_ptr& error);

    // --- event fetch (MicrosoftSourceEvents.cpp)
    QCoro::Task<EventsWithGaps> fetchEvents(platform::Date from, platform::Date to,
                                            QStringList calendarIds);
    // None when the account changed on the way: the answer would be another account's.
    QCoro::Task<std::optional<EventsWithGaps>> fetchOnce(platform::Date from, platform::Date to,
                                                         QSet<QString> calendarIds,
                                                         MicrosoftAccount account);
    QCoro::Task<CalendarViewResult> calendarViewEvents(std::vector<GraphCalendar> calendars,
                                                       MicrosoftAccount account,
                                                       platform::Date from, platform::Date to);
    QCoro::Task<Complement> complementTruncated(GraphCalendar calendar,
                                                std::vector<EventModel> partial,
                                                MicrosoftAccount account, platform::Date from,
                                                platform::Date to);
    void storeWindow(const QString& key, const CalendarViewResult& result,
                     const MicrosoftAccount& account, std::int64_t generation);

    // --- shared calendars (MicrosoftSourceShared.cpp)
    platform::SharedTask<SharedResult> sharedLoad(const GraphCalendar& calendar,
                                                  const MicrosoftAccount& account,
                                                  const GraphSyncWindow& window);
    static QCoro::Task<SharedResult> runSharedLoad(std::weak_ptr<MicrosoftSource> weak,
                                                   std::shared_ptr<GraphCalendarService> service,
                                                   GraphCalendar calendar, CalendarModel model,
                                                   MicrosoftAccount account, GraphSyncWindow window,
                                                   QString key, std::int64_t generation);
    SharedResult sharedFailure(const std::exception_ptr& error, const QString& calendarId,
                               const GraphSyncWindow& window, const QString& key,
                               std::int64_t generation);
    void storeShared(SharedEntry entry, const QString& key, std::int64_t generation);
    std::shared_ptr<GraphDeltaSync> secondaryDelta(const QString& calendarId);
    void markDeltaUnsupported(const QString& calendarId);
    void pruneSecondaryDeltas(const QSet<QString>& keeping);
    void resetSecondaryDeltas();

    // --- refresh (MicrosoftSourceRefresh.cpp)
    static QCoro::Task<void> runClockTick(std::weak_ptr<MicrosoftSource> weak,
                                          std::uint64_t serial);
    QCoro::Task<void> performClockTickRefresh();

    std::shared_ptr<MicrosoftAuth> auth_;
    std::shared_ptr<GraphCalendarService> service_;
    std::shared_ptr<GraphDeltaSync> deltaSync_;
    Clock clock_;
    ChangeBroadcaster<std::monostate> changes_;
    std::shared_ptr<AgendaObservation> accountObservation_;
    std::optional<CalendarsCache> calendarsCache_;
    std::optional<std::vector<GraphCalendar>> lastCalendarList_;
    std::optional<CalendarsLoad> calendarsTask_;
    std::map<QString, CachedWindow> eventsCache_;
    std::map<QString, WindowLoad> eventsTasks_;
    std::map<QString, SharedEntry> sharedCache_;
    std::map<QString, std::shared_ptr<GraphDeltaSync>> secondaryDeltas_;
    QSet<QString> secondaryDeltaUnsupported_;
    std::map<QString, platform::SharedTask<SharedResult>> sharedTasks_;
    std::int64_t cacheGeneration_ = 0;
    std::optional<platform::SharedTask<void>> clockTickTask_;
    std::uint64_t clockTickSerial_ = 0;
    std::map<QString, platform::Date> sharedBackoffUntil_;
    std::map<QString, platform::Date> sharedLastRequested_;
    QSet<QString> sharedFailedWithoutCache_;
    QSet<QString> complementFailed_;
    bool isCalendarListUnavailable_ = false;
    DisabledCalendars disabledCalendars_;
    std::optional<MicrosoftAccount> account_;
    std::vector<GraphCalendar> calendarsSnapshot_;
    qsizetype windowLimit_;
};

} // namespace orvo::core
