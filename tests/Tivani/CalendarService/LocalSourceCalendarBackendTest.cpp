#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"

#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "tests/RoridoDizi/EventKit/LocalSourceFixture.h"

#include <gtest/gtest.h>

using namespace orvo;
using orvo::app::CalendarEntityType;
using orvo::app::LocalSourceCalendarBackend;

namespace {

class LocalSourceCalendarBackendTest : public orvo::test::LocalSourceFixture {
protected:
    LocalSourceCalendarBackend backend() { return LocalSourceCalendarBackend(sharedSource()); }
};

TEST_F(LocalSourceCalendarBackendTest, AccessCalendarsAndDefaultsComeFromTheLocalSource) {
    auto local = backend();
    EXPECT_TRUE(await(local.requestAccess(CalendarEntityType::event)));
    EXPECT_TRUE(await(local.requestAccess(CalendarEntityType::reminder)));
    const auto lists = await(local.writableCalendars(CalendarEntityType::reminder));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front().id, QStringLiteral("personal/tasks"));
    EXPECT_EQ(local.currentDefaultCalendar(CalendarEntityType::event)->id, QStringLiteral("personal/home"));

    writeFile(consentPath(), R"({"events": "denied", "reminders": "granted"})");
    EXPECT_FALSE(await(local.requestAccess(CalendarEntityType::event)));
    EXPECT_FALSE(local.currentDefaultCalendar(CalendarEntityType::event));
    EXPECT_TRUE(await(local.writableCalendars(CalendarEntityType::event)).empty());
}

TEST_F(LocalSourceCalendarBackendTest, RemindersAreCreatedAndMoved) {
    auto local = backend();
    await(local.createReminder(QStringLiteral("Call"), QStringLiteral("personal/tasks"), at(2026, 2, 2, 9), false,
                               QStringLiteral("About the offer")));
    auto open = store()->incompleteReminders(std::nullopt, std::nullopt);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front().notes, QStringLiteral("About the offer"));
    await(local.rescheduleReminder(open.front().id, at(2026, 2, 3), true));
    const auto moved = store()->reminder(open.front().id);
    EXPECT_EQ(moved->due->day, 3);
    EXPECT_FALSE(moved->due->hour);

    const auto error = failure(local.createReminder(QStringLiteral("x"), QStringLiteral("personal/none"), at(2026, 2, 2),
                                                    true, std::nullopt));
    EXPECT_TRUE(orvo::test::holds<core::CalendarSourceError>(error));
}

} // namespace
