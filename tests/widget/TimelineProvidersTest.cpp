/*
 * Pins how the widget providers choose a snapshot and lay out timeline entries, and how the
 * calendar-store fallback builds one. The provider tests write a snapshot file and ask a shared
 * source, which takes a fresh file as it is and otherwise calls a lambda that answers with the
 * fixture's storeAnswer. The store tests further down write calendar folders to a temporary
 * directory and run the real loader over them. Times are passed in as fixed seconds since 1970.
 */
#include "widget/TimelineProviders.h"
#include "widget/WidgetSamples.h"
#include "widget/WidgetSnapshotLoader.h"

#include "platform/calendarstore/AccessConsent.h"
#include "platform/calendarstore/CalendarStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/widget/WidgetTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::calendarIn;
using orvo::test::calendarInfo;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

// Sunday 10 June 2018 (a plain day) and the night Sao Paulo skipped midnight.
constexpr double june10 = 1528588800;           // 2018-06-10T00:00Z
// The clock jumped from 23:59:59 to 01:00 that night, so these two instants are just 900 s apart
// and no 00:00 lies between them.
constexpr double saoPauloEve = 1541299500;      // 2018-11-03 23:45 in Sao Paulo (02:45Z)
constexpr double saoPauloMidnight = 1541300400; // 2018-11-04 01:00 BRST, the day's start

// Members initialise in the order declared: path needs the folder, and the source needs path and a
// lambda over storeAnswer and fallbackCalls. Keep that order when adding fields.
struct ProviderFixture : ::testing::Test {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("agenda-snapshot.json"));
    std::optional<AgendaSnapshot> storeAnswer;
    int fallbackCalls = 0;
    WidgetSnapshotSource source{
        path, [this](Date, const std::optional<AgendaSnapshot>&, const Calendar&) {
            ++fallbackCalls;
            return storeAnswer;
        }};
    Calendar utcCalendar = calendarIn("UTC");

    // A failed assertion here returns from this helper alone; the test is marked failed but runs
    // on.
    void store(const AgendaSnapshot& snapshot) {
        ASSERT_TRUE(orvo::test::writeBytes(path, snapshot.encoded()));
    }

    // The default is an empty reminders list, which is not the same to the providers as
    // std::nullopt, no list at all.
    static AgendaSnapshot
    snapshotAt(double generatedAt, std::vector<AgendaSnapshot::Event> events = {},
               std::optional<std::vector<AgendaSnapshot::Reminder>> reminders =
                   std::vector<AgendaSnapshot::Reminder>{}) {
        return AgendaSnapshot(utc(generatedAt), std::move(events),
                              std::vector<AgendaSnapshot::CalendarInfo>{
                                  calendarInfo(QStringLiteral("A"), QStringLiteral("Work"))},
                              std::move(reminders));
    }
};

// Thirty-six hours is 129,600 s, and the limit itself is already stale: 129,599 s passes, 129,600
// s does not. A snapshot dated one minute ahead still counts as fresh, one dated a day ahead does
// not; where the line falls between them is not pinned here.
TEST_F(ProviderFixture, FreshnessEndsAtThirtySixHoursAndDistrustsTheFuture) {
    struct Case {
        const char* name;
        double age;
        bool fresh;
    };
    const Case cases[] = {
        {"129,599 s old", 129'599, true},
        {"129,600 s old", 129'600, false},
        {"a minute ahead (clock skew)", -60, true},
        {"a day ahead", -86'400, false},
    };
    const double now = june10 + 12 * 3600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(snapshotAt(now - c.age));
        // The fixture lives through the whole loop, so the count restarts for each case.
        fallbackCalls = 0;
        const ObtainedSnapshot obtained = source.obtain(utc(now), utcCalendar);
        EXPECT_EQ(fallbackCalls, c.fresh ? 0 : 1);
        // Without store access the stale file is still shown.
        ASSERT_TRUE(obtained.snapshot);
        EXPECT_EQ(obtained.snapshot->generatedAt, utc(now - c.age));
    }
}

// Three lookups make three fallback calls: no file, a file cut off in mid-JSON, and the same bad
// file once the store has an answer. The first two meet an empty storeAnswer and so give no
// snapshot.
TEST_F(ProviderFixture, MissingOrBadFileFallsBackToTheStoreOrNothing) {
    const double now = june10 + 3600;
    EXPECT_FALSE(source.obtain(utc(now), utcCalendar).snapshot);
    ASSERT_TRUE(orvo::test::writeBytes(path, "{\"version\": 1, \"events\": ["));
    EXPECT_FALSE(source.obtain(utc(now), utcCalendar).snapshot);
    storeAnswer = snapshotAt(now);
    EXPECT_EQ(source.obtain(utc(now), utcCalendar).snapshot, storeAnswer);
    EXPECT_EQ(fallbackCalls, 3);
}

// An age of 200,000 s is past the 129,600 s limit, so both lookups go to the store. The stale file
// still matters: it lists an ms: calendar that the store's answer lacks, which makes the result
// partial. Without that calendar in the file, the result is whole.
TEST_F(ProviderFixture, StoreBuiltEntryIsPartialWhileMicrosoftCalendarsAreKept) {
    const double now = june10 + 3600;
    AgendaSnapshot stale = snapshotAt(now - 200'000);
    stale.calendars->push_back(calendarInfo(QStringLiteral("ms:AAA"), QStringLiteral("Outlook")));
    store(stale);
    storeAnswer = snapshotAt(now);
    EXPECT_TRUE(source.obtain(utc(now), utcCalendar).partial);
    store(snapshotAt(now - 200'000));
    EXPECT_FALSE(source.obtain(utc(now), utcCalendar).partial);
}

// Entries fall at now, at event starts and ends before midnight, and at midnight itself, with
// equal times given once. The reload is the earlier of now + 1800 s and midnight: noon gives
// 12:30, while 23:45 would give 00:15 and is held to 00:00.
TEST_F(ProviderFixture, AgendaTimelineStepsAtChangesUntilMidnightAndReloadsByThen) {
    struct Case {
        const char* name;
        double now;
        std::vector<AgendaSnapshot::Event> events;
        std::vector<double> dates;
        double reload;
    };
    const double noon = june10 + 12 * 3600;
    const double midnight = june10 + 86'400;
    const Case cases[] = {
        {"no snapshot events: now and midnight", noon, {}, {noon, midnight}, noon + 1800},
        {"start and end of a meeting",
         noon,
         {snapshotEvent("e", "Meet", noon + 600, noon + 1200)},
         {noon, noon + 600, noon + 1200, midnight},
         noon + 1800},
        {"an end at midnight merges with it, later changes drop",
         noon,
         {snapshotEvent("e", "Late", noon + 3600, midnight),
          snapshotEvent("f", "Tomorrow", midnight + 60, midnight + 120)},
         {noon, noon + 3600, midnight},
         noon + 1800},
        {"at 23:45 the reload is midnight",
         midnight - 900,
         {},
         {midnight - 900, midnight},
         midnight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(snapshotAt(c.now, c.events));
        const Timeline<AgendaEntry> timeline =
            AgendaProvider(source).timeline(AgendaWidgetIntent{}, utc(c.now), utcCalendar);
        std::vector<double> dates;
        for (const AgendaEntry& entry : timeline.entries) {
            dates.push_back(entry.date.secondsSince1970());
            EXPECT_TRUE(entry.snapshot);
        }
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(timeline.reloadAfter, utc(c.reload));
    }
}

// Nothing is stored and storeAnswer is empty. At 00:01 the timeline still holds 00:01 and the next
// midnight, and asks for a reload at 00:31.
TEST_F(ProviderFixture, WithoutAnySnapshotTheTimelineStillHasNowAndMidnight) {
    const Timeline<AgendaEntry> timeline =
        AgendaProvider(source).timeline(AgendaWidgetIntent{}, utc(june10 + 60), utcCalendar);
    ASSERT_EQ(timeline.entries.size(), 2u);
    EXPECT_FALSE(timeline.entries[0].snapshot);
    EXPECT_EQ(timeline.entries[1].date, utc(june10 + 86'400));
    EXPECT_EQ(timeline.reloadAfter, utc(june10 + 60 + 1800));
}

// Half an hour after 23:45 is 01:15 on the new clock, past the day's start at 01:00, so that start
// is the reload time. The reminder due at 23:55 adds a step; the one due at the day's start shares
// the last entry instead of adding a fourth.
TEST_F(ProviderFixture, SaoPauloDaylightSavingNightEndsAtTheSkippedMidnight) {
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    store(snapshotAt(saoPauloEve, {},
                     std::vector{snapshotReminder("r", "Pay", saoPauloEve + 600),
                                 snapshotReminder("due at midnight", "Call", saoPauloMidnight)}));
    const Timeline<AgendaEntry> agenda =
        AgendaProvider(source).timeline(AgendaWidgetIntent{}, utc(saoPauloEve), saoPaulo);
    ASSERT_EQ(agenda.entries.size(), 3u); // now, the reminder's change, 01:00 BRST
    EXPECT_EQ(agenda.entries.back().date, utc(saoPauloMidnight));
    EXPECT_EQ(agenda.reloadAfter, utc(saoPauloMidnight));
    const Timeline<RemindersEntry> reminders =
        RemindersProvider(source).timeline(RemindersWidgetIntent{}, utc(saoPauloEve), saoPaulo);
    std::vector<Date> dates;
    for (const RemindersEntry& entry : reminders.entries)
        dates.push_back(entry.date);
    EXPECT_EQ(dates,
              (std::vector{utc(saoPauloEve), utc(saoPauloEve + 600), utc(saoPauloMidnight)}));
}

// At 10:00 just the 12:00 reminder adds a step. The one due now shares the first entry, the
// all-day one adds none although its date is 11:00, the one at midnight shares the last entry, and
// the one a minute later belongs to the next day.
TEST_F(ProviderFixture, RemindersTimelineSkipsDueNowAllDayAndAfterMidnight) {
    const double now = june10 + 10 * 3600;
    const double midnight = june10 + 86'400;
    AgendaSnapshot::Reminder allDay = snapshotReminder("all-day", "Plan", now + 3600);
    allDay.isAllDay = true;
    store(snapshotAt(now, {},
                     std::vector{snapshotReminder("now", "Now", now),
                                 snapshotReminder("later", "Later", now + 7200), allDay,
                                 snapshotReminder("midnight", "At midnight", midnight),
                                 snapshotReminder("tomorrow", "Tomorrow", midnight + 60)}));
    const Timeline<RemindersEntry> timeline =
        RemindersProvider(source).timeline(RemindersWidgetIntent{}, utc(now), utcCalendar);
    std::vector<Date> dates;
    for (const RemindersEntry& entry : timeline.entries)
        dates.push_back(entry.date);
    EXPECT_EQ(dates, (std::vector{utc(now), utc(now + 7200), utc(midnight)}));
}

// The first two checks need an empty folder: a preview then gets the three sample events, an
// ordinary request no snapshot. A stored file without events is still something to show, so the
// agenda preview drops its sample from then on.
TEST_F(ProviderFixture, PreviewShowsTheSampleOnlyWhenThereIsNothingToShow) {
    const double now = june10 + 3600;
    const Date at = utc(now);
    AgendaProvider agenda(source);
    RemindersProvider reminders(source);
    EXPECT_EQ(agenda.snapshot({}, true, at, utcCalendar).snapshot->events.size(), 3u);
    EXPECT_FALSE(agenda.snapshot({}, false, at, utcCalendar).snapshot);

    store(snapshotAt(now, {}, std::nullopt));
    EXPECT_TRUE(agenda.snapshot({}, true, at, utcCalendar).snapshot->events.empty());
    // No reminders list at all: the sample; an empty one is shown as it is.
    EXPECT_EQ(reminders.snapshot({}, true, at, utcCalendar).snapshot->reminders->size(), 3u);
    store(snapshotAt(now));
    EXPECT_TRUE(reminders.snapshot({}, true, at, utcCalendar).snapshot->reminders->empty());
}

// Work passes both filters. Home falls to the calendar choice, and Holiday, which is in the chosen
// calendar, to the all-day switch alone.
TEST_F(ProviderFixture, ConfigurationFiltersCalendarsAndAllDayEvents) {
    const double now = june10 + 3600;
    AgendaSnapshot::Event work = snapshotEvent("w", "Work", now + 60, now + 120);
    work.calendarID = QStringLiteral("A");
    AgendaSnapshot::Event home = snapshotEvent("h", "Home", now + 60, now + 120);
    home.calendarID = QStringLiteral("B");
    AgendaSnapshot::Event holiday = snapshotEvent("d", "Holiday", june10, june10 + 86'400, true);
    holiday.calendarID = QStringLiteral("A");
    store(snapshotAt(now, {work, home, holiday}));
    AgendaWidgetIntent intent;
    intent.calendars = std::vector{CalendarOptionEntity{"A", "Work", "Local"}};
    intent.allDayEvents = false;
    const AgendaEntry entry = AgendaProvider(source).snapshot(intent, false, utc(now), utcCalendar);
    ASSERT_TRUE(entry.snapshot);
    ASSERT_EQ(entry.snapshot->events.size(), 1u);
    EXPECT_EQ(entry.snapshot->events[0].title, "Work");
}

// The sample's first event starts at the first full hour that is at least an hour away. From
// 09:00:00 that is exactly 10:00; from 09:00:01 an hour on is 10:00:01, which rounds up to 11:00.
TEST(WidgetSamples, NextFullHourIsPinnedWhenAnHourOnIsOnTheHour) {
    const Calendar utcCalendar = calendarIn("UTC");
    const AgendaSnapshot onTheHour = WidgetSamples::agenda(utc(june10 + 9 * 3600), utcCalendar);
    EXPECT_EQ(onTheHour.events[0].start, utc(june10 + 10 * 3600));
    const AgendaSnapshot between = WidgetSamples::agenda(utc(june10 + 9 * 3600 + 1), utcCalendar);
    EXPECT_EQ(between.events[0].start, utc(june10 + 11 * 3600));
}

// --- the calendar-store fallback, on a temporary store ---

struct StoreFallback : ::testing::Test {
    QTemporaryDir folder;
    QString root = folder.filePath(QStringLiteral("calendars"));
    QString consent = folder.filePath(QStringLiteral("calendar-access.json"));

    // Both calendars hold one event on 10 June, so what keeps Hidden out of a result is the
    // loader's list of disabled ids, not its date.
    void SetUp() override {
        writeCalendar(QStringLiteral("work"), QStringLiteral("#3499FE80"));
        writeCalendar(QStringLiteral("off"), QStringLiteral("#FF0000"));
        writeEvent(QStringLiteral("work"), QStringLiteral("standup"), QStringLiteral("Standup"),
                   QStringLiteral("20180610T090000Z"),
                   QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
        writeEvent(QStringLiteral("off"), QStringLiteral("hidden"), QStringLiteral("Hidden"),
                   QStringLiteral("20180610T100000Z"), {});
    }

    void writeCalendar(const QString& name, const QString& color) {
        QDir().mkpath(root + u'/' + name);
        orvo::test::writeBytes(root + u'/' + name + QStringLiteral("/displayname"), name.toUtf8());
        orvo::test::writeBytes(root + u'/' + name + QStringLiteral("/color"), color.toUtf8());
    }

    void writeEvent(const QString& calendar, const QString& uid, const QString& title,
                    const QString& start, const QString& location) {
        // The three values go in with one arg call, so a percent sequence inside a value is not
        // taken for a placeholder. Lines end in CRLF, as iCalendar requires.
        QString ics = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                                     "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20180601T000000Z\r\n"
                                     "DTSTART:%2\r\nDURATION:PT30M\r\nSUMMARY:%3\r\n")
                          .arg(uid, start, title);
        if (!location.isEmpty())
            ics += QStringLiteral("LOCATION:%1\r\n").arg(location);
        ics += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
        orvo::test::writeBytes(root + u'/' + calendar + u'/' + uid + QStringLiteral(".ics"),
                               ics.toUtf8());
    }

    // Consent is read from this fixture's path, so a test that wants access records it before
    // opening. Watching is off: the tests write their files before they open the store.
    std::unique_ptr<orvo::platform::calendarstore::CalendarStore> openStore() {
        orvo::platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = root;
        options.consentPath = consent;
        options.indexPath = folder.filePath(QStringLiteral("index"));
        options.watchForChanges = false;
        options.floatingTimeZone = orvo::platform::TimeZone::utc();
        return std::make_unique<orvo::platform::calendarstore::CalendarStore>(options);
    }
};

// SetUp has written events for this very day, so the empty result comes from the consent that was
// never recorded.
TEST_F(StoreFallback, WithoutConsentTheStoreGivesNothing) {
    auto store = openStore();
    WidgetSnapshotLoader loader(*store, {});
    EXPECT_FALSE(loader.fromEventKit(utc(june10 + 3600), std::nullopt, calendarIn("UTC")));
}

TEST_F(StoreFallback, WithConsentBuildsTodayLeavingOutDisabledCalendars) {
    orvo::platform::calendarstore::AccessConsent(consent).record(
        orvo::platform::calendarstore::EntityType::event, true);
    auto store = openStore();
    // The loader leaves calendars out by id, and the id is the store's own, so it is looked up by
    // the title written to displayname.
    QString offId;
    for (const auto& calendar :
         store->calendars(orvo::platform::calendarstore::EntityType::event)) {
        if (calendar.title == u"off")
            offId = calendar.id;
    }
    ASSERT_FALSE(offId.isEmpty());
    WidgetSnapshotLoader loader(*store, {offId});
    const std::optional<AgendaSnapshot> built =
        loader.fromEventKit(utc(june10 + 3600), std::nullopt, calendarIn("UTC"));
    ASSERT_TRUE(built);
    ASSERT_EQ(built->events.size(), 1u);
    const AgendaSnapshot::Event& standup = built->events[0];
    EXPECT_EQ(standup.title, "Standup");
    EXPECT_EQ(built->generatedAt, utc(june10 + 3600));
    // The colour file's opacity is dropped; its channels read back exactly, never one less.
    EXPECT_EQ(standup.colorHex, "#3499FE");
    // The link was written as the event's LOCATION, so the meeting address has to be found there.
    EXPECT_EQ(standup.meetingURL,
              QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc")));
}

// A missing or unreadable colour gives the default #3499FF. Eight digits lose the last two, so
// #3499FE80 becomes #3499FE, and lower case comes back as upper.
TEST(WidgetSnapshotLoader, ColourFilesRoundAsTheApplicationDoes) {
    struct Case {
        std::optional<QString> file;
        const char* hex;
    };
    const Case cases[] = {
        {std::nullopt, "#3499FF"},
        {QStringLiteral("#3499FE80"), "#3499FE"},
        {QStringLiteral("#30d158"), "#30D158"},
        {QStringLiteral("not a colour"), "#3499FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidgetSnapshotLoader::hex(c.file), QString::fromLatin1(c.hex));
}

} // namespace
