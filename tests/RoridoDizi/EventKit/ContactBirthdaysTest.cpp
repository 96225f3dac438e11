/*
 * Tests the yearly items made from the BDAY lines of contact cards. A test writes vCards into a
 * temporary folder, a ContactsStore opened on that folder reads them, and ContactBirthdays turns
 * them into a calendar and into events for a span of time. Queries and expected dates both reckon
 * days in the São Paulo time zone.
 */
#include "RoridoDizi/EventKit/ContactBirthdays.h"

#include "platform/contacts/ContactsStore.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::DateComponents;

namespace {

class ContactBirthdaysTest : public ::testing::Test {
protected:
    // Opening with WriteOnly empties the file, so a second call replaces the earlier cards. A
    // failed ASSERT leaves this helper but not the test that called it.
    void write(const QByteArray& cards) {
        QFile file(folder.filePath("people.vcf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cards);
    }

    static QByteArray card(const QByteArray& name, const QByteArray& birthday) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\n" +
               (birthday.isEmpty() ? QByteArray() : "BDAY:" + birthday + "\r\n") + "END:VCARD\r\n";
    }

    Date day(int year, int month, int dayOfMonth) const {
        DateComponents components;
        components.year = year;
        components.month = month;
        components.day = dayOfMonth;
        return *days.date(components);
    }

    std::vector<EventModel> between(Date from, Date to) const {
        return birthdays.events(from, to, {ContactBirthdays::calendarId}, days);
    }

    // The order matters: contacts takes the path of folder and birthdays takes contacts, while
    // destruction runs the other way and removes the folder last.
    QTemporaryDir folder;
    Calendar days{Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                  *orvo::platform::TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo"))};
    std::shared_ptr<orvo::platform::contacts::ContactsStore> contacts =
        std::make_shared<orvo::platform::contacts::ContactsStore>(folder.path());
    ContactBirthdays birthdays{contacts, QStringLiteral("Others")};
};

TEST_F(ContactBirthdaysTest, TheCalendarExistsOnlyWhileACardGivesABirthday) {
    write(card("Ana", ""));
    EXPECT_EQ(birthdays.calendar(), std::nullopt);

    // A second store and a second object, so this answer cannot come from anything the first pair
    // read before the file changed.
    ContactBirthdays withOne(
        std::make_shared<orvo::platform::contacts::ContactsStore>(folder.path()),
        QStringLiteral("Others"));
    write(card("Ana", "") + card("Bruno", "1990-04-15"));
    const auto calendar = withOne.calendar();
    ASSERT_TRUE(calendar.has_value());
    EXPECT_EQ(calendar->id, ContactBirthdays::calendarId);
    EXPECT_EQ(calendar->account.title, QStringLiteral("Others"));
    EXPECT_FALSE(calendar->allowsContentModifications);
}

TEST_F(ContactBirthdaysTest, EachBirthdayIsAYearlyAllDayItemOfItsDay) {
    // "--0229" is a birthday without a year; Nobody has no BDAY line and must not show up.
    write(card("Bruno", "1990-04-15") + card("Leap", "--0229") + card("Baby", "2026-01-10") +
          card("Nobody", ""));

    const auto found = between(day(2025, 1, 1), day(2026, 12, 31));

    // The window spans two years, so Bruno and Leap come twice and Baby once, ordered by start
    // rather than by person.
    std::vector<std::pair<QString, Date>> seen;
    for (const EventModel& event : found) {
        EXPECT_TRUE(event.isAllDay);
        EXPECT_TRUE(event.type.isBirthday());
        EXPECT_EQ(event.end,
                  *days.dateByAdding(orvo::platform::CalendarComponent::day, 1, event.start));
        EXPECT_EQ(event.recurrence, EventRecurrence::yearly());
        seen.push_back({event.title, event.start});
    }
    const QString bruno = QStringLiteral("Bruno’s Birthday");
    const QString leap = QStringLiteral("Leap’s Birthday");
    const QString baby = QStringLiteral("Baby’s Birthday");
    EXPECT_EQ(seen, (std::vector<std::pair<QString, Date>>{
                        {leap, day(2025, 2, 28)}, // no 29 February that year
                        {bruno, day(2025, 4, 15)},
                        {baby, day(2026, 1, 10)}, // not before the year of birth
                        {leap, day(2026, 2, 28)},
                        {bruno, day(2026, 4, 15)}}));
}

TEST_F(ContactBirthdaysTest, NothingUnlessTheBirthdayCalendarIsAskedFor) {
    write(card("Bruno", "1990-04-15"));
    EXPECT_TRUE(
        birthdays.events(day(2026, 1, 1), day(2027, 1, 1), {QStringLiteral("work")}, days).empty());
    // The item covers 15 April and ends at midnight of the 16th; a window starting at that very
    // moment does not include it.
    EXPECT_EQ(between(day(2026, 4, 15), day(2026, 4, 16)).size(), 1u);
    EXPECT_TRUE(between(day(2026, 4, 16), day(2026, 4, 17)).empty());
}

} // namespace
