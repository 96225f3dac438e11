/*
 * Checks when the date provider builds a new calendar and whom it tells. The calendar joins the
 * system's current one with the first weekday stored in preferences, and it is rebuilt when the
 * preference changes or a locale, zone or day notification arrives. Each test plays the system: it
 * alters the shared fake calendar, then fires the matching subject, and reads the announced
 * calendars from a list. Subjects deliver at once, so no waiting is needed.
 */
#include "Tivani/Dates/DateProvider.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/PublishSubject.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::platform::rx::Observable;
using orvo::platform::rx::PublishSubject;
using orvo::platform::rx::Unit;

namespace {

// The system as a test sets it: a clock that stands still and a calendar it replaces.
struct FakeSystem final : SystemTimeProviding {
    // Held by shared pointer so that a test can change the calendar after the fake has been handed
    // over to the provider.
    std::shared_ptr<Calendar> calendar = std::make_shared<Calendar>(
        Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")), TimeZone::utc());
    Date now() const override { return Date::fromSecondsSince1970(1'797'422'400); }
    Calendar currentCalendar() const override { return *calendar; }
};

struct FakeNotifications final : SystemChangeNotifying {
    PublishSubject<Unit> locale, timeZone, day;
    Observable<Unit> currentLocaleDidChange() const override { return locale.asObservable(); }
    Observable<Unit> systemTimeZoneDidChange() const override { return timeZone.asObservable(); }
    Observable<Unit> calendarDayChanged() const override { return day.asObservable(); }
};

struct DateProviderTest : ::testing::Test {
    // Stored before a provider exists. The US locale begins its week on Sunday, 1, so a 2 in the
    // calendar can only come from the preference.
    DateProviderTest() { store.firstWeekday.set(2); }

    std::unique_ptr<DateProvider> makeProvider() {
        auto fake = std::make_unique<FakeSystem>();
        fake->calendar = systemCalendar;
        // The fake moves into the provider, so from here on a test reaches its calendar only
        // through the fixture's shared pointer.
        return std::make_unique<DateProvider>(notifications, store, std::move(fake));
    }

    std::shared_ptr<Calendar> systemCalendar = FakeSystem().calendar;
    FakeNotifications notifications;
    LocalStorageProvider store{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
};

TEST_F(DateProviderTest, TheFirstCalendarCarriesTheStoredFirstWeekdayAndIsAnnouncedToNobody) {
    const auto provider = makeProvider();
    std::vector<Calendar> updates;
    auto subscription = provider->calendarUpdated().subscribe(
        [&](const Calendar& calendar) { updates.push_back(calendar); });
    EXPECT_EQ(provider->calendar().firstWeekday(), 2);
    EXPECT_EQ(provider->calendar().timeZone(), TimeZone::utc());
    EXPECT_EQ(provider->now(), Date::fromSecondsSince1970(1'797'422'400));
    // Subscribing brings no first value; the starting calendar has to be read with calendar().
    EXPECT_TRUE(updates.empty());
}

TEST_F(DateProviderTest, EachChangeOfPreferenceLocaleZoneOrDayAnnouncesANewCalendar) {
    const auto provider = makeProvider();
    std::vector<Calendar> updates;
    auto subscription = provider->calendarUpdated().subscribe(
        [&](const Calendar& calendar) { updates.push_back(calendar); });

    store.firstWeekday.set(7);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates.back().firstWeekday(), 7);

    const TimeZone prague = *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    *systemCalendar = systemCalendar->withTimeZone(prague);
    // The system calendar is changed first and the notification sent second, since the provider
    // reads the calendar when notified. The other way round it would pick up the old zone.
    notifications.timeZone.onNext(Unit{});
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates.back().timeZone(), prague);
    // The system calendar is read afresh and knows nothing of the preference, so the stored
    // weekday has to be applied again each time.
    EXPECT_EQ(updates.back().firstWeekday(), 7)
        << "the preference still wins over the zone's rules";

    *systemCalendar = systemCalendar->withLocale(Locale(QStringLiteral("pt_BR")));
    notifications.locale.onNext(Unit{});
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates.back().locale(), Locale(QStringLiteral("pt_BR")));

    notifications.day.onNext(Unit{});
    ASSERT_EQ(updates.size(), 4u) << "midnight is announced though nothing in the calendar changed";
    // The fourth calendar equals the third, so equal calendars must not be filtered out, or a new
    // day would go unheard.
    EXPECT_EQ(updates.back(), updates[2]);
    EXPECT_EQ(provider->calendar(), updates.back());
}

TEST_F(DateProviderTest, AStoredFirstWeekdayOutsideTheWeekIsKeptWithinIt) {
    // Written under the preference's key with a value below the valid range of 1 to 7; it is
    // raised to the nearest valid day, 1, instead of falling back to the locale's.
    store.set(0, store.firstWeekday.key());
    EXPECT_EQ(makeProvider()->calendar().firstWeekday(), 1);
}

TEST_F(DateProviderTest, AGoneProviderHearsNothingMore) {
    auto provider = makeProvider();
    provider.reset();
    // Both kinds of source fire after the provider is destroyed. A subscription left behind would
    // call into an object that no longer exists.
    store.firstWeekday.set(3);
    notifications.day.onNext(Unit{});
    EXPECT_FALSE(notifications.day.hasObservers());
}

} // namespace
