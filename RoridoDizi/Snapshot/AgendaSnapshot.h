#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/DeepLinks/DeepLink.h"
#include "RoridoDizi/Events/EventModel.h"
#include "platform/calendarstore/Event.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::core {

struct CompletedReminders;

// The picture of the coming days that the application hands to the widget program: the
// events of a window of days, the calendars and reminder lists, and the open reminders. It
// travels as one JSON file in the group folder the two programs share, plus a reduced copy
// for the companion product. Both programs run this same code on their side of the file, so
// the JSON form here is the file format: keys, their order, the date form and the escaping
// are fixed (a golden file in the tests holds them).
//
// A plain value; every field takes part in equality.
struct AgendaSnapshot {
    struct Event {
        // For the application's events, the occurrence identifier: the event's id, "|" and
        // its start in seconds since 1970 (see occurrenceId).
        QString id;
        QString title;
        platform::Date start;
        platform::Date end;
        bool isAllDay = false;
        QString colorHex; // "#RRGGBB"
        std::optional<QString> location;
        std::optional<QUrl> meetingURL;
        std::optional<QString> calendarID; // application-facing form, "ms:" for Microsoft
        std::optional<QString> meetingService;

        // The event's identifier without the occurrence's start.
        QString appEventID() const;
        DeepLink::Route deepLinkRoute() const;
        QUrl deepLinkURL() const;

        friend bool operator==(const Event&, const Event&) = default;
    };

    struct CalendarInfo {
        QString id;
        QString title;
        QString account;
        QString colorHex;
        bool isReminderList = false;

        friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
    };

    struct Reminder {
        QString id;
        QString title;
        platform::Date due;
        bool isAllDay = false;
        QString colorHex;
        QString calendarID;
        bool isFlagged = false;
        std::optional<std::int64_t> priority; // smaller first; none sorts as 9

        friend bool operator==(const Reminder&, const Reminder&) = default;
    };

    // The day bounds of one refresh: events of today and tomorrow, reminders from two weeks
    // back to eight days ahead.
    struct FetchWindow {
        platform::Date eventsStart;
        platform::Date eventsEnd;
        platform::Date fetchStart;
        platform::Date fetchEnd;

        friend bool operator==(const FetchWindow&, const FetchWindow&) = default;
    };

    struct Window {
        platform::Date start;
        platform::Date end;
    };

    // --- constants ---
    static constexpr std::int64_t currentVersion = 1;
    static const QString platformAppGroup;
    static const QString appGroup;
    static const QString iPhoneAppGroup;
    static const QString fileName;
    static const QString sharedRelativeDirectory;
    static const QSet<QString>& allowedMeetingSchemes();
    // A file larger than this is not read: a few days of events stay far below it.
    static constexpr qsizetype maxFileSize = 4 * 1024 * 1024;
    // How long the widget trusts a snapshot after it was made.
    static constexpr double freshnessSeconds = 129'600;
    // How far ahead of the reader's clock `generatedAt` may lie and still count as fresh: the
    // two programs share one clock, so more than a small skew means a file not to be trusted.
    static constexpr double futureToleranceSeconds = 300;
    static constexpr int overdueReminderDays = 14;
    static constexpr int upcomingReminderDays = 7;

    // --- fields ---
    std::int64_t version = currentVersion;
    platform::Date generatedAt;
    std::vector<Event> events;
    std::optional<std::vector<CalendarInfo>> calendars;
    std::optional<std::vector<Reminder>> reminders;
    std::optional<platform::Date> coversUntil;

    AgendaSnapshot() = default;
    // Version 1, no stated end; each list sorted in its order.
    AgendaSnapshot(platform::Date generatedAt, std::vector<Event> events,
                   std::optional<std::vector<CalendarInfo>> calendars,
                   std::optional<std::vector<Reminder>> reminders);

    friend bool operator==(const AgendaSnapshot&, const AgendaSnapshot&) = default;

    // --- orders (stable; texts by code points after NFC normalisation) ---
    // All-day first, then by start, then by title.
    static void sortEvents(std::vector<Event>& events);
    // By account, then by title.
    static void sortCalendars(std::vector<CalendarInfo>& calendars);
    // By due, then by priority (none counts as 9), then by title.
    static void sortReminders(std::vector<Reminder>& reminders);

    // --- format ---
    // Compact JSON, keys ascending, dates as "2024-06-10T08:00:00Z" (fractions dropped),
    // "/" escaped. Throws SnapshotEncodingError for a date that has no such text.
    QByteArray encoded() const;
    // None unless the bytes are a version-1 snapshot in exactly that form. A meeting link
    // whose scheme is not allowed is dropped: the file can be changed by other programs.
    static std::optional<AgendaSnapshot> decode(const QByteArray& bytes);
    // Equality apart from `version` and `generatedAt`.
    bool sameContent(const AgendaSnapshot& other) const;
    // Trusted by the widget: made at most `freshnessSeconds` before `now` and not more than
    // a small clock skew after it.
    bool isFresh(platform::Date now) const;

    // --- files ---
    // "$XDG_DATA_HOME/<group>/agenda-snapshot.json"; none without a data folder.
    static std::optional<QString> defaultURL(const QString& group);
    // "$XDG_DATA_HOME/Orvo/Rovore/agenda-snapshot.json"; none without a data folder.
    static std::optional<QString> sharedURL();
    // None for no path, a missing, unreadable or oversized file, or a file decode refuses.
    static std::optional<AgendaSnapshot> read(const std::optional<QString>& path);
    // Stores the snapshot unless the file already holds the same content; true when it
    // wrote. Missing folders are made 0700; the file is written whole under a temporary
    // name, 0600 from the start, and renamed into place. Throws CalendarStoreError when the
    // folder or the file cannot be written, SnapshotEncodingError when encoding fails.
    bool write(const std::optional<QString>& path) const;

    // The reduced copy for the companion product: events without calendar and service, no
    // calendars, reminders or stated end.
    AgendaSnapshot forOrvoVelkar() const;
    std::vector<CalendarInfo> eventCalendars() const;
    std::vector<CalendarInfo> reminderLists() const;
    // The URL when its lower-cased scheme is allowed.
    static std::optional<QUrl> allowedMeetingURL(const std::optional<QUrl>& url);

    // --- builders ---
    using ColorHexRule = std::function<QString(const CalendarColor&)>;
    using MeetingURLRule = std::function<std::optional<QUrl>(const EventModel&)>;
    using MeetingServiceRule = std::function<std::optional<QString>(const EventModel&)>;

    // From the application's own model: `from` mixes events and reminders.
    static AgendaSnapshot make(const std::vector<EventModel>& from,
                               const std::optional<std::vector<CalendarModel>>& calendars,
                               const QSet<QString>& reminderLists, bool remindersAvailable,
                               std::optional<Window> window, platform::Date generatedAt,
                               const ColorHexRule& colorHex, const MeetingURLRule& meetingURL,
                               const MeetingServiceRule& meetingService = {});

    using StoreColorRule = std::function<QString(const platform::calendarstore::Event&)>;
    using StoreMeetingURLRule =
        std::function<std::optional<QUrl>(const platform::calendarstore::Event&)>;
    // Straight from the calendar store, keeping the calendars and reminders of `keeping`.
    static AgendaSnapshot fromEventKit(const std::vector<platform::calendarstore::Event>& events,
                                       platform::Date generatedAt,
                                       const std::optional<AgendaSnapshot>& keeping,
                                       const StoreColorRule& colorHex,
                                       const StoreMeetingURLRule& meetingURL);

    static std::optional<FetchWindow> fetchWindow(platform::Date now,
                                                  const platform::Calendar& calendar);
    // "#RRGGBB" of an sRGB colour, or of a named colour's light value (one text serves both
    // of the widget's looks); "#3499FF" for a colour whose components are not finite numbers.
    static QString plainHex(const CalendarColor& color);
    // "E1|1718000000.0": the id, "|" and the start as the shortest decimal that reads back
    // the same, always with a fractional part.
    static QString occurrenceId(const QString& id, platform::Date start);
    AgendaSnapshot removingReminder(const QString& id) const;
    bool hasRemindersAccess() const { return reminders.has_value(); }

    // --- queries (pure; days from the calendar given) ---
    enum class NextLabelKind { inMinutes, day, now, later, tomorrow };
    struct NextLabel {
        NextLabelKind kind = NextLabelKind::now;
        int minutes = 0;       // inMinutes
        platform::Date date;   // day
        friend bool operator==(const NextLabel&, const NextLabel&) = default;
    };
    enum class ReminderDueKind { time, weekday, date, none, yesterday, tomorrow };
    struct ReminderDue {
        ReminderDueKind kind = ReminderDueKind::none;
        platform::Date date; // time, weekday, date
        friend bool operator==(const ReminderDue&, const ReminderDue&) = default;
    };

    AgendaSnapshot filtered(const std::optional<QSet<QString>>& calendarIDs,
                            bool includeAllDay) const;
    AgendaSnapshot filtered(const std::optional<QSet<QString>>& calendarIDs) const;
    std::vector<platform::Date> changeDates(platform::Date after, int limit) const;
    std::vector<Event> eventsOn(platform::Date date, const platform::Calendar& calendar) const;
    std::vector<Event> remainingToday(platform::Date now, const platform::Calendar& calendar) const;
    int laterTodayCount(platform::Date now, int shown, const platform::Calendar& calendar) const;
    std::optional<Event> nextEvent(platform::Date after) const;
    std::vector<Event> upcomingTimedEvents(platform::Date after, std::int64_t limit) const;
    std::optional<Event> featuredEvent(platform::Date now, const platform::Calendar& calendar) const;
    std::optional<Event> followingEvent(const Event& event, platform::Date now) const;
    static std::vector<platform::Date> timelineDates(const std::optional<AgendaSnapshot>& snapshot,
                                                     platform::Date now,
                                                     const platform::Calendar& calendar,
                                                     double countdown);
    static int dayOffset(platform::Date of, platform::Date from,
                         const platform::Calendar& calendar);
    static NextLabel nextLabel(const Event& event, platform::Date now,
                               const platform::Calendar& calendar);
    static int minutesUntilStart(const Event& event, platform::Date now);
    static double countdownProgress(const Event& event, platform::Date now, double window);
    std::vector<Reminder> remindersDueToday(platform::Date now,
                                            const platform::Calendar& calendar) const;
    std::vector<Reminder> upcomingReminders(platform::Date now,
                                            const platform::Calendar& calendar) const;
    static bool isOverdue(const Reminder& reminder, platform::Date now,
                          const platform::Calendar& calendar);
    static ReminderDue reminderDue(const Reminder& reminder, platform::Date now,
                                   const platform::Calendar& calendar);
    bool covers(platform::Date date) const;
    static bool eventKitFallbackAllowed(const std::optional<AgendaSnapshot>& keeping);
    AgendaSnapshot asEventKitFallback(platform::Date coversUntil) const;

    // Without the reminders completed within ten minutes of `at`; unchanged when none is.
    AgendaSnapshot hidingCompletedReminders(const CompletedReminders& completed,
                                            platform::Date at) const;
};

} // namespace orvo::core
