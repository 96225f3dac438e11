/*
 * Tests the sources behind system change notices: a timer for midnight, a watcher for the time
 * zone, and the object that offers such notices as streams. Time comes from a fake wall clock that
 * a test advances by hand, so midnights pass without waiting. The zone comes from the TZ variable
 * and is cached by TimeZone, so a test sets the variable first, then resets the cache, and only
 * then builds the watcher. A temporary directory takes the place of the system's zone link.
 */
#include "Tivani/Dates/DayChangeTimer.h"
#include "Tivani/Dates/SystemChangeNotifications.h"
#include "platform/timers/TimeZoneChangeWatcher.h"

#include "tests/fakes/FakeWallClock.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/TimeZone.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::platform::TimeZoneChangeWatcher;
using orvo::platform::rx::Unit;
using orvo::test::FakeWallClock;
using orvo::test::ScopedEnvironment;

namespace {

// Two hours before midnight in UTC and one hour before it in Prague, which the advances below
// count on.
const Date tenPm = Date::fromSecondsSince1970(1'797'458'400); // 2026-12-16 22:00 UTC
const Calendar utcCalendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                           TimeZone::utc());

TEST(DayChangeTimer, FiresAtEveryMidnightOfTheCalendar) {
    FakeWallClock clock(tenPm);
    int days = 0;
    // The calendar is passed as a function, so the timer can ask for the current one whenever it
    // works out the next midnight.
    DayChangeTimer timer(
        clock, [] { return utcCalendar; }, [&] { ++days; });
    clock.advance(2 * 3600 - 1);
    EXPECT_EQ(days, 0);
    clock.advance(1);
    EXPECT_EQ(days, 1);
    // The second midnight shows that the timer arms itself again after firing, a full day later
    // and not a second early.
    clock.advance(24 * 3600 - 1);
    EXPECT_EQ(days, 1);
    clock.advance(1);
    EXPECT_EQ(days, 2);
}

TEST(DayChangeTimer, AComputerAsleepOverMidnightHearsOfTheNewDayOnceOnWaking) {
    FakeWallClock clock(tenPm);
    int days = 0;
    DayChangeTimer timer(
        clock, [] { return utcCalendar; }, [&] { ++days; });
    // Three midnights go by in this one jump, yet one call is enough: the listener needs to know
    // that the day is new, not how many passed.
    clock.advance(3 * 24 * 3600);
    EXPECT_EQ(days, 1);
    // One timer is waiting for the next midnight; missed ones must not pile up.
    EXPECT_EQ(clock.pendingTimers(), 1u);
}

TEST(DayChangeTimer, ANewZoneMovesMidnight) {
    FakeWallClock clock(tenPm);
    Calendar calendar = utcCalendar;
    int days = 0;
    DayChangeTimer timer(
        clock, [&] { return calendar; }, [&] { ++days; });
    // Midnight in Prague is 23:00 UTC in winter.
    calendar = utcCalendar.withTimeZone(*TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    // Changing the calendar alone does not move a timer already armed for midnight in UTC; restart
    // makes it work out the time again.
    timer.restart();
    clock.advance(3600);
    EXPECT_EQ(days, 1);
}

// Puts the test's zone back for every test after this one.
struct TimeZoneChangeWatcherTest : ::testing::Test {
    ~TimeZoneChangeWatcherTest() override { TimeZone::resetCurrent(); }
    ScopedEnvironment utc{{"TZ", "UTC"}};
    QTemporaryDir etc;
    QString link = etc.filePath(QStringLiteral("localtime"));
};

TEST_F(TimeZoneChangeWatcherTest, OnlyAnotherZoneIsAnnounced) {
    // Drops a zone cached by an earlier test, so the watcher starts from UTC and the first check
    // finds no difference.
    TimeZone::resetCurrent();
    TimeZoneChangeWatcher watcher(link);
    int changes = 0;
    auto subscription = watcher.changes().subscribe([&](const Unit&) { ++changes; });

    watcher.check();
    EXPECT_EQ(changes, 0) << "the same zone";
    // Lives in the test's own scope, so it ends before the fixture's UTC setting and the variables
    // are put back in reverse order.
    const ScopedEnvironment prague{{"TZ", "Europe/Prague"}};
    watcher.check();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(TimeZone::current().identifier(), QStringLiteral("Europe/Prague"))
        << "the zone the system uses is read again";
    // The new zone has become the known one, so a repeated check stays silent.
    watcher.check();
    EXPECT_EQ(changes, 1);
}

TEST_F(TimeZoneChangeWatcherTest, AReplacedZoneLinkIsNoticed) {
    // Opening for writing creates an empty file, which closes with the temporary; the watcher then
    // has something to see replaced.
    QFile(link).open(QIODevice::WriteOnly);
    TimeZone::resetCurrent();
    TimeZoneChangeWatcher watcher(link);
    int changes = 0;
    auto subscription = watcher.changes().subscribe([&](const Unit&) { ++changes; });

    // The files are empty, so the zone itself comes from this variable. Replacing the link only
    // prompts the watcher to look again.
    const ScopedEnvironment tokyo{{"TZ", "Asia/Tokyo"}};
    const QString replacement = etc.filePath(QStringLiteral(".localtime.new"));
    QFile(replacement).open(QIODevice::WriteOnly);
    // std::rename replaces an existing target on POSIX systems, while QFile::rename refuses to.
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(),
                          QFile::encodeName(link).constData()),
              0);

    // File changes are reported through the event loop, so the test has to run it until the count
    // moves.
    orvo::test::processEventsUntil([&] { return changes != 0; });
    EXPECT_EQ(changes, 1);
}

TEST(SystemChangeNotifications, AnnouncesQtsLocaleChangeAndMidnight) {
    QTemporaryDir etc;
    FakeWallClock clock(tenPm);
    const ScopedEnvironment utc{{"TZ", "UTC"}};
    TimeZone::resetCurrent();
    // No zone file is created in this directory, so the object also has to start without one.
    SystemChangeNotifications notifications(clock, etc.filePath(QStringLiteral("localtime")));
    int locales = 0;
    int days = 0;
    auto locale = notifications.currentLocaleDidChange().subscribe([&](const Unit&) { ++locales; });
    auto day = notifications.calendarDayChanged().subscribe([&](const Unit&) { ++days; });

    QEvent change(QEvent::LocaleChange);
    // Sent to the application object, where Qt itself reports a change of locale, and delivered
    // before the call returns.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    clock.advance(2 * 3600);

    EXPECT_EQ(locales, 1);
    EXPECT_EQ(days, 1);
}

} // namespace
