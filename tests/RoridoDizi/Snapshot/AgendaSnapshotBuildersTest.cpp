/*
 * Checks how an AgendaSnapshot is built from calendar data and what its small helpers return. The
 * local builders create models with fixed ids and times, and build() passes them to
 * AgendaSnapshot::make with one window of two UTC days, so the tests can compare exact ids, order
 * and fields. A second route, fromEventKit, starts from store events and carries calendars and
 * reminders over from an earlier snapshot; it filters less than make does. The last tests cover
 * the fetch window, colour text and reminder access. Absent and empty lists mean different things
 * throughout.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "tests/RoridoDizi/Snapshot/SnapshotTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::core::CalendarColor;
using orvo::core::CalendarModel;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::core::Priority;
using orvo::platform::Calendar;
using orvo::platform::TimeZone;
using orvo::test::snapshotReminder;
using orvo::test::utc;

namespace {

// Monday 10 June 2024, 00:00 UTC: the window of today and tomorrow.
constexpr double today = 1718064000 - 86400;
// 12 June 00:00 UTC. The end is exclusive: an event that starts exactly here lies outside the
// window.
constexpr double tomorrowEnd = today + 2 * 86400;
const AgendaSnapshot::Window todayAndTomorrow{utc(today), utc(tomorrowEnd)};

// The colour is fixed so that one test can check its text form, #FF8000, on a built event.
CalendarModel calendar(QString id, QString title = QStringLiteral("Casa"),
                       QString account = QStringLiteral("Local")) {
    CalendarModel model;
    model.id = std::move(id);
    model.title = std::move(title);
    model.account.title = std::move(account);
    model.colorValue = CalendarColor::srgb(1, 0.5, 0, 1);
    return model;
}

// Builds a timed event in calendar C1. Start and end are taken as given, even when the end comes
// first, because one test needs such an event.
EventModel entry(QString id, double start, double end, QString title = QStringLiteral("Ev"),
                 EventType type = EventType::event(EventStatus::accepted)) {
    EventModel model;
    model.id = std::move(id);
    model.title = std::move(title);
    model.start = utc(start);
    model.end = utc(end);
    model.type = type;
    model.calendar = calendar(QStringLiteral("C1"));
    return model;
}

// A reminder has one due time, used here as both start and end. It sits in list L1 unless a test
// moves it, and that id is what marks L1 as a reminder list later on.
EventModel reminder(QString id, double due, bool completed = false,
                    std::optional<Priority> priority = std::nullopt) {
    EventModel model = entry(std::move(id), due, due, QStringLiteral("R"),
                             EventType::reminder(completed));
    model.calendar = calendar(QStringLiteral("L1"), QStringLiteral("Tarefas"));
    model.priority = priority;
    return model;
}

// Runs make with the shared window, a fixed instant in place of the clock and the plain colour
// writer. The two optional inputs matter: no calendars is different from an empty calendar list,
// and remindersAvailable set to false means the reminders are not known.
AgendaSnapshot build(const std::vector<EventModel>& from,
                     std::optional<std::vector<CalendarModel>> calendars = std::nullopt,
                     bool remindersAvailable = true, QSet<QString> lists = {},
                     AgendaSnapshot::MeetingURLRule meetingURL = {},
                     AgendaSnapshot::MeetingServiceRule service = {}) {
    // Without a rule from the test, the model's own url is offered as the meeting link, and make
    // then decides whether to keep it. The service rule gets no such default.
    if (!meetingURL)
        meetingURL = [](const EventModel& model) { return model.url; };
    return AgendaSnapshot::make(from, calendars, lists, remindersAvailable, todayAndTomorrow, utc(today),
                                AgendaSnapshot::plainHex, meetingURL, service);
}

// Keeps the snapshot's order, so comparing the result checks the sorting as well as the selection.
std::vector<QString> eventIds(const AgendaSnapshot& snapshot) {
    std::vector<QString> ids;
    for (const auto& event : snapshot.events)
        ids.push_back(event.id);
    return ids;
}

// An event stays if it overlaps the window or starts inside it. "ended" finishes exactly at the
// start and is dropped, yet "zero", with both times at that same instant, stays. "broken" ends
// before it starts but is kept for its start, today + 600, which gives the id 1717978200.0.
TEST(AgendaSnapshotMake, KeepsEventsThatTouchTheWindowAndNoOthers) {
    const std::vector<EventModel> from{
        entry("running", today - 7200, today + 3600),      // yesterday 22:00 to 01:00
        entry("ended", today - 7200, today),               // ends at the window's start
        entry("zero", today, today),                       // no length, at the start
        entry("atEnd", tomorrowEnd, tomorrowEnd + 3600),   // starts at the window's end
        entry("broken", today + 600, today + 60),          // ends before it starts
        entry("tomorrow", tomorrowEnd - 3600, tomorrowEnd),
    };
    const AgendaSnapshot snapshot = build(from);
    EXPECT_EQ(eventIds(snapshot),
              (std::vector<QString>{"running|1717970400.0", "zero|1717977600.0",
                                    "broken|1717978200.0", "tomorrow|1718146800.0"}));
    // Readers learn from this how far the events reach; it is the end of the window, not the end
    // of the last event.
    EXPECT_EQ(snapshot.coversUntil, utc(tomorrowEnd));
    EXPECT_EQ(snapshot.events[0].start, utc(today - 7200)); // not clipped
}

// Only a declined answer removes an event; maybe and pending stay. The open reminder falls inside
// the window but does not appear among the events. The birthday comes first by its start, and the
// other two share a start, so their titles M and P order them.
TEST(AgendaSnapshotMake, SkipsDeclinedEventsAndRemindersButKeepsOtherAnswersAndBirthdays) {
    const std::vector<EventModel> from{
        entry("declined", today + 3600, today + 7200, "D", EventType::event(EventStatus::declined)),
        entry("maybe", today + 3600, today + 7200, "M", EventType::event(EventStatus::maybe)),
        entry("pending", today + 3600, today + 7200, "P", EventType::event(EventStatus::pending)),
        entry("birthday", today, today + 86400, "B", EventType::birthday()),
        reminder("open", today + 3600),
    };
    const AgendaSnapshot snapshot = build(from);
    EXPECT_EQ(eventIds(snapshot), (std::vector<QString>{"birthday|1717977600.0",
                                                        "maybe|1717981200.0",
                                                        "pending|1717981200.0"}));
    // The green part 0.5 becomes 127.5 out of 255, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(snapshot.events[0].colorHex, QStringLiteral("#FF8000"));
}

// Occurrences of a series share one event id, so the start in seconds is appended to tell them
// apart. The second "series" entry has the same start as the first and is dropped as a repeat,
// while the one a day later gets its own id, 1718067600.0.
TEST(AgendaSnapshotMake, GivesEachOccurrenceItsOwnIdAndDropsRepeats) {
    const std::vector<EventModel> from{
        entry("series", today + 3600, today + 7200, "first"),
        entry("series", today + 3600, today + 7200, "repeat"),
        entry("series", today + 86400 + 3600, today + 86400 + 7200),
        entry("half", today + 0.5, today + 60),
    };
    const AgendaSnapshot snapshot = build(from);
    EXPECT_EQ(eventIds(snapshot),
              (std::vector<QString>{"half|1717977600.5", "series|1717981200.0",
                                    "series|1718067600.0"}));
    // The first of two equal occurrences wins. It is at index 1 because "half" starts earlier.
    EXPECT_EQ(snapshot.events[1].title, QStringLiteral("first"));
}

// The seconds are written with as few digits as still identify the number, but with at least one
// after the point: 1718000000 becomes 1718000000.0 and 0.1 stays 0.1. A bar inside the event id is
// not escaped, so "a|b" gives two bars and an id cannot be split at the first one.
TEST(AgendaSnapshotMake, WritesOccurrenceIdsAsShortestDecimalsWithAFraction) {
    EXPECT_EQ(AgendaSnapshot::occurrenceId("E1", utc(1718000000)), QStringLiteral("E1|1718000000.0"));
    EXPECT_EQ(AgendaSnapshot::occurrenceId("E1", utc(1718000000.25)),
              QStringLiteral("E1|1718000000.25"));
    EXPECT_EQ(AgendaSnapshot::occurrenceId("E1", utc(0.1)), QStringLiteral("E1|0.1"));
    EXPECT_EQ(AgendaSnapshot::occurrenceId("a|b", utc(-86400)), QStringLiteral("a|b|-86400.0"));
}

// A place of nothing but white space becomes absent, and other places lose the space around them.
// A link is kept only if its scheme is allowed, and the service is looked up only for a link that
// was kept.
TEST(AgendaSnapshotMake, TrimsPlacesAndKeepsOnlyAllowedMeetingLinks) {
    EventModel blank = entry("blank", today + 60, today + 120);
    blank.location = QStringLiteral(" \n\t ");
    EventModel room = entry("room", today + 60, today + 120);
    room.location = QStringLiteral("  Sala 3\n");
    // The upper-case scheme checks that case does not matter; QUrl lowers it on parsing, so the
    // later comparison with room.url still holds.
    room.url = QUrl(QStringLiteral("HTTPS://teams.microsoft.com/l/meetup-join/x"));
    EventModel mail = entry("mail", today + 60, today + 120);
    mail.url = QUrl(QStringLiteral("mailto:ana@example.com"));
    // Counts lookups of the service name. Three events go in but only "room" has an allowed link,
    // so the count must end at 1.
    int serviceCalls = 0;
    const AgendaSnapshot snapshot =
        build({blank, room, mail}, std::nullopt, true, {}, {}, [&](const EventModel&) {
            ++serviceCalls;
            return std::optional<QString>(QStringLiteral("Teams"));
        });
    ASSERT_EQ(snapshot.events.size(), 3u);
    // Matches by prefix because the stored ids end in a bar and the start. The id has to be
    // present, since the iterator is dereferenced without a check.
    const auto byId = [&](const char* id) {
        return *std::find_if(snapshot.events.begin(), snapshot.events.end(),
                             [&](const auto& event) { return event.id.startsWith(QLatin1String(id)); });
    };
    EXPECT_FALSE(byId("blank").location);
    EXPECT_EQ(byId("room").location, QStringLiteral("Sala 3"));
    EXPECT_EQ(byId("room").meetingURL, room.url);
    EXPECT_EQ(byId("room").meetingService, QStringLiteral("Teams"));
    EXPECT_EQ(byId("room").calendarID, QStringLiteral("C1"));
    EXPECT_FALSE(byId("mail").meetingURL);
    EXPECT_FALSE(byId("mail").meetingService);
    EXPECT_EQ(serviceCalls, 1);
}

// The window does not apply to reminders: one due a week ago and one due in 8 days are both taken,
// while a completed one is left out. Their ids carry no date, so the second "weekAgo" is a repeat
// in spite of its other due time, and the first one is kept.
TEST(AgendaSnapshotMake, TakesEveryOpenReminderOnceWhateverItsDate) {
    const std::vector<EventModel> from{
        reminder("weekAgo", today - 7 * 86400, false, Priority::low),
        reminder("ahead", today + 8 * 86400, false, Priority::high),
        reminder("done", today + 60, true),
        reminder("weekAgo", today),
        reminder("none", today - 7 * 86400),
    };
    // An empty calendar list is passed on purpose. With no list at all the snapshot would hold no
    // reminders either, as the next test shows.
    const AgendaSnapshot snapshot = build(from, std::vector<CalendarModel>{});
    ASSERT_TRUE(snapshot.reminders);
    std::vector<QString> ids;
    for (const auto& item : *snapshot.reminders)
        ids.push_back(item.id);
    // "weekAgo" and "none" share due time and title, so priority decides: low is stored as 3 and
    // comes before no priority.
    EXPECT_EQ(ids, (std::vector<QString>{"weekAgo", "none", "ahead"}));
    EXPECT_EQ((*snapshot.reminders)[0].priority, 3);
    EXPECT_EQ((*snapshot.reminders)[1].priority, std::nullopt);
    EXPECT_EQ((*snapshot.reminders)[2].priority, 1);
    EXPECT_TRUE(snapshot.events.empty());
}

// A calendar is marked as a reminder list for either of two reasons: its id is in the given set,
// as for L2, or an open reminder belongs to it, as for L1. C1 has neither and stays an event
// calendar.
TEST(AgendaSnapshotMake, MarksReminderListsAndHonoursWhetherRemindersAreKnown) {
    const std::vector<CalendarModel> calendars{calendar("C1", "Casa", "Local"),
                                               calendar("L1", "Tarefas", "Local"),
                                               calendar("L2", "Compras", "Another")};
    const std::vector<EventModel> from{reminder("r", today)};

    const AgendaSnapshot known = build(from, calendars, true, {QStringLiteral("L2")});
    ASSERT_TRUE(known.calendars);
    std::vector<std::pair<QString, bool>> marks;
    for (const auto& info : *known.calendars)
        marks.emplace_back(info.id, info.isReminderList);
    // Sorted by account, then title.
    EXPECT_EQ(marks, (std::vector<std::pair<QString, bool>>{
                         {"L2", true}, {"C1", false}, {"L1", true}}));
    EXPECT_TRUE(known.reminders);

    // With reminders not known, the list is absent and not empty, even though the input holds one.
    // The marks on calendars are still worked out from that input.
    const AgendaSnapshot unknown = build(from, calendars, false);
    EXPECT_FALSE(unknown.reminders);
    EXPECT_TRUE((*unknown.calendars)[2].isReminderList); // L1 holds an open reminder

    // Without calendars both lists are absent, although remindersAvailable is true.
    const AgendaSnapshot noCalendars = build(from, std::nullopt, true);
    EXPECT_FALSE(noCalendars.calendars);
    EXPECT_FALSE(noCalendars.reminders);
}

// This route differs from make in three ways: it leaves white space in places, takes the link
// exactly as the given function returns it, and keeps repeated occurrences. Calendars and
// reminders are copied from the earlier snapshot because the store events do not bring them.
TEST(AgendaSnapshotFromEventKit, SkipsWhatTheUserDeclinedAndKeepsTheStoredLists) {
    using orvo::platform::calendarstore::Event;
    using orvo::platform::calendarstore::Participant;
    using orvo::platform::calendarstore::ParticipantStatus;
    // Another attendee who declined is listed first, so a check that looked at the wrong
    // participant would drop each of these events. Only the status of the current user may count.
    const auto storeEvent = [](QString id, QString calendarId, ParticipantStatus own) {
        Event event;
        event.id = std::move(id);
        event.calendarId = std::move(calendarId);
        event.start = utc(today + 3600);
        event.end = utc(today + 7200);
        event.location = QStringLiteral(" ");
        Participant other;
        other.status = ParticipantStatus::declined;
        Participant self;
        self.isCurrentUser = true;
        self.status = own;
        event.attendees = {other, self};
        return event;
    };
    // Two of the four are dropped: the first for the user's own answer, and the third because
    // calendar C9 is not in the earlier snapshot. The last repeats the second's id and start and
    // still stays.
    const std::vector<Event> events{storeEvent("declined", "C1", ParticipantStatus::declined),
                                    storeEvent("accepted", "C1", ParticipantStatus::accepted),
                                    storeEvent("unknownCalendar", "C9", ParticipantStatus::accepted),
                                    storeEvent("accepted", "C1", ParticipantStatus::pending)};
    AgendaSnapshot kept(utc(0), {}, std::vector<AgendaSnapshot::CalendarInfo>{{"C1", "Casa", "Local", "#000000", false}},
                        std::vector<AgendaSnapshot::Reminder>{snapshotReminder("r", "R", today)});
    const AgendaSnapshot built = AgendaSnapshot::fromEventKit(
        events, utc(today), kept, [](const Event&) { return QStringLiteral("#123456"); },
        [](const Event&) { return std::optional<QUrl>(QUrl(QStringLiteral("mailto:x@y.z"))); });
    EXPECT_EQ(eventIds(built),
              (std::vector<QString>{"accepted|1717981200.0", "accepted|1717981200.0"}));
    EXPECT_EQ(built.events[0].location, QStringLiteral(" "));
    EXPECT_EQ(built.events[0].meetingURL, QUrl(QStringLiteral("mailto:x@y.z")));
    EXPECT_EQ(built.calendars, kept.calendars);
    EXPECT_EQ(built.reminders, kept.reminders);
    // The earlier snapshot is dated 0, so this shows the date is taken from the call and not
    // carried over.
    EXPECT_EQ(built.generatedAt, utc(today));

    // An empty calendar list knows no calendar, so the same events are all dropped.
    AgendaSnapshot emptyList = kept;
    emptyList.calendars.emplace();
    EXPECT_TRUE(AgendaSnapshot::fromEventKit(events, utc(today), emptyList,
                                             [](const Event&) { return QString(); },
                                             [](const Event&) { return std::optional<QUrl>(); })
                    .events.empty());
    // With no earlier snapshot there is no list to check against. C9 passes this time, and only
    // the declined event goes, leaving three.
    EXPECT_EQ(AgendaSnapshot::fromEventKit(events, utc(today), std::nullopt,
                                           [](const Event&) { return QString(); },
                                           [](const Event&) { return std::optional<QUrl>(); })
                  .events.size(),
              3u);
}

TEST(AgendaSnapshotHelpers, FetchWindowCountsCalendarDaysAcrossADaylightSavingChange) {
    // Lisbon moves to summer time on 31 March 2024: the bounds stay at local midnight.
    const Calendar lisbon(Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                          *TimeZone::fromIdentifier(QStringLiteral("Europe/Lisbon")));
    const auto window = AgendaSnapshot::fetchWindow(utc(1711825200), lisbon); // 30 Mar 19:00
    ASSERT_TRUE(window);
    EXPECT_EQ(window->eventsStart, utc(1711756800)); // 30 March 00:00 WET
    EXPECT_EQ(window->eventsEnd, utc(1711926000));   // 1 April 00:00 WEST
    // The two days last 47 hours, as 31 March is an hour short. Adding 2 * 86400 seconds to the
    // start would overshoot local midnight by that hour.
    EXPECT_EQ(window->eventsEnd.secondsSince(window->eventsStart), 2 * 86400 - 3600);
    // The fetch reaches wider than the event window: 14 calendar days back and 8 ahead from the
    // start of the current day, again at local midnights.
    EXPECT_EQ(window->fetchStart, utc(1710547200));  // 16 March 00:00 WET
    EXPECT_EQ(window->fetchEnd, utc(1712444400));    // 7 April 00:00 WEST
}

// Opacity has no place in the text form, so 0.2 leaves no trace.
TEST(AgendaSnapshotHelpers, PlainHexRoundsHalvesUpAndGivesTheFallbackForUnreadableComponents) {
    EXPECT_EQ(AgendaSnapshot::plainHex(CalendarColor::srgb(1, 0.5, 0, 0.2)), QStringLiteral("#FF8000"));
    // One component that is not a number gives the fallback for the whole colour; the red value of
    // 2 is not cut to FF and mixed in.
    EXPECT_EQ(AgendaSnapshot::plainHex(CalendarColor::srgb(2, -1, std::nan(""), 1)),
              QStringLiteral("#3499FF"));
}

// Named colours have no components given by the caller, so the expected values are spelled out
// here. A change to one of them changes the text stored in snapshots.
TEST(AgendaSnapshotHelpers, NamedColoursAreWrittenWithTheirOwnValues) {
    struct Case {
        CalendarColor color;
        const char* hex;
    } cases[] = {
        {CalendarColor::systemGreen, "#34C759"}, {CalendarColor::systemRed, "#FF3B30"},
        {CalendarColor::systemOrange, "#FF9500"}, {CalendarColor::systemTeal, "#30B0C7"},
        {CalendarColor::controlAccent, "#007AFF"}, {CalendarColor::purple, "#800080"},
        {CalendarColor::white, "#FFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgendaSnapshot::plainHex(c.color), QString::fromLatin1(c.hex)) << c.hex;
    // Calendars that differ only by their named colour stay apart in the widget.
    QSet<QString> written;
    // Collects the text of each named colour except the two skipped. A set drops equal entries, so
    // two names sharing a value would make it smaller than expected.
    for (const auto named : CalendarColor::allNamed)
        if (named != CalendarColor::Named::controlAccent && named != CalendarColor::Named::clear)
            written.insert(AgendaSnapshot::plainHex(CalendarColor::named(named)));
    // The 2 stands for the names skipped in the loop and has to change if another one is skipped.
    EXPECT_EQ(written.size(), CalendarColor::allNamed.size() - 2);
}

// Removal takes out each reminder with the id, both "a" entries here, and an unknown id leaves an
// equal snapshot.
TEST(AgendaSnapshotHelpers, RemovingAReminderAndReminderAccess) {
    const AgendaSnapshot snapshot(utc(0), {}, std::nullopt,
                                  std::vector<AgendaSnapshot::Reminder>{
                                      snapshotReminder("a", "A", 1), snapshotReminder("b", "B", 2),
                                      snapshotReminder("a", "A", 3)});
    EXPECT_EQ(snapshot.removingReminder("zzz"), snapshot);
    const AgendaSnapshot without = snapshot.removingReminder("a");
    ASSERT_EQ(without.reminders->size(), 1u);
    EXPECT_EQ((*without.reminders)[0].id, QStringLiteral("b"));
    // An empty list still means access to reminders; only an absent list means none.
    EXPECT_TRUE(AgendaSnapshot(utc(0), {}, std::nullopt, std::vector<AgendaSnapshot::Reminder>{})
                    .hasRemindersAccess());
    EXPECT_FALSE(AgendaSnapshot().hasRemindersAccess());
}

} // namespace
