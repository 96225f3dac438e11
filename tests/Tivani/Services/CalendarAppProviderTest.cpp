/*
 * Checks how an event is opened in the calendar application the user chose. The first tests read
 * the text of the links: dates, escaping, and the case where no link can be made. The last one
 * runs the provider with a fixed date, a wait that only counts and a fake workspace, and compares
 * how many links, waits and agenda windows each choice leads to.
 */
#include "Tivani/Services/CalendarAppProvider.h"

#include "Tivani/Services/CalendarAppLinks.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::CalendarApp;
using orvo::app::CalendarAppLinks;
using orvo::app::CalendarAppProvider;
using orvo::platform::Calendar;
using orvo::platform::Locale;
using orvo::test::utc;
using orvo::test::zone;

namespace {

// Knows one handler: Notion Calendar for "cron:" links.
class WorkspaceWithNotion : public orvo::test::FakeWorkspace {
public:
    // Lets a case remove the handler, so that no application is found for the links.
    bool notionInstalled = true;
    // Answers by scheme alone; any other link has no handler.
    std::optional<QString> applicationFor(const QUrl& url) const override {
        if (notionInstalled && url.scheme() == QLatin1String("cron"))
            return QStringLiteral("notion-calendar.desktop");
        return std::nullopt;
    }
};

// An event of one hour. The external id has a part after the slash that must not reach the link,
// and the title has spaces and an ampersand that need escaping.
orvo::core::EventModel meeting(orvo::platform::Date start) {
    orvo::core::EventModel event;
    event.id = QStringLiteral("local/work/abc");
    event.externalId = QStringLiteral("uid-1/RID=20250105");
    event.title = QStringLiteral("Plan & review");
    event.start = start;
    event.end = orvo::platform::Date::fromSecondsSince1970(start.secondsSince1970() + 3600);
    event.calendar.account.email = QStringLiteral("ana@example.com");
    return event;
}

// The user's locale may write other digits in another calendar; the links never do.
TEST(CalendarAppLinks, DatesAreGregorianWithWesternDigitsWhateverTheUsersCalendar) {
    // 12:30 UTC is 14:30 in Cairo on the same day. The link must still say 12:30 with a Z, while
    // the day path follows the user's zone.
    const auto start = utc(2025, 1, 5, 12, 30);
    // In this calendar 2025 is the year 2568, and the locale has its own digits, so either one
    // leaking into a link would show.
    const Calendar users(Calendar::Identifier::buddhist, Locale(QStringLiteral("ar_EG")),
                         zone("Africa/Cairo"));
    EXPECT_EQ(CalendarAppLinks::dayPath(start, users.timeZone()), QStringLiteral("./2025/1/5"));
    const auto link = CalendarAppLinks::eventURL(meeting(start), users.timeZone(),
                                                 QStringLiteral("com.mavelin.orvo.agenda"));
    ASSERT_TRUE(link.has_value());
    const QString& text = *link;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("cron://showEvent?accountEmail=ana%40example.com&iCalUID=uid-1&")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("startDate=2025-01-05T12:30:00.000Z")))
        << text.toStdString();
    // An unescaped ampersand would end the title early and start another parameter.
    EXPECT_TRUE(text.contains(QStringLiteral("title=Plan%20%26%20review"))) << text.toStdString();
}

// 23:00 UTC on the 4th is midnight on the 5th in Prague, one hour ahead. Taking the day in UTC
// would give the 4th.
TEST(CalendarAppLinks, AnAllDayEventIsWrittenAsItsDayInTheUsersZone) {
    auto event = meeting(utc(2025, 1, 4, 23));
    event.isAllDay = true;
    const auto link = CalendarAppLinks::eventURL(event, zone("Europe/Prague"), QStringLiteral("x"));
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->contains(QStringLiteral("startDate=2025-01-05"))) << link->toStdString();
}

// The link names the account by its address, so without one the result is empty rather than a link
// with a gap.
TEST(CalendarAppLinks, NoEventLinkWithoutTheAccountsAddress) {
    auto event = meeting(utc(2025, 1, 5));
    event.calendar.account.email.reset();
    EXPECT_FALSE(CalendarAppLinks::eventURL(event, zone("UTC"), QStringLiteral("x")).has_value());
}

// With Notion chosen, the agenda window is the fallback when no handler is installed, and for
// reminders even when there is one.
TEST(CalendarAppProvider, OpensWhereTheUserChose) {
    const auto now = utc(2025, 1, 1);
    struct Case {
        const char* name;
        CalendarApp app;
        bool notionInstalled;
        bool reminder;
        orvo::platform::Date start;
        int links;
        int waits;
        int agendaWindows;
    };
    // The distances are counted from 1 January 2025. 11 January is 10 days ahead and needs no
    // wait; 11 April and 23 September are each 100 days away, one ahead and one behind, and need
    // one. The rows do not pin where between 10 and 100 days the limit lies.
    const Case cases[] = {
        {"this application", CalendarApp::calendar, true, false, utc(2025, 1, 5), 0, 0, 1},
        {"Notion, soon", CalendarApp::notion, true, false, utc(2025, 1, 11), 2, 0, 0},
        {"Notion, far ahead", CalendarApp::notion, true, false, utc(2025, 4, 11), 2, 1, 0},
        {"Notion, long ago", CalendarApp::notion, true, false, utc(2024, 9, 23), 2, 1, 0},
        {"Notion not installed", CalendarApp::notion, false, false, utc(2025, 1, 5), 0, 0, 1},
        {"a reminder with Notion chosen", CalendarApp::notion, true, true, utc(2025, 1, 5), 0, 0,
         1},
    };
    for (const Case& c : cases) {
        // Counters are new for each case and declared before the provider, whose callbacks hold
        // references to them.
        int waits = 0;
        int agendaWindows = 0;
        CalendarAppProvider::Collaborators collaborators;
        collaborators.dateProvider =
            std::make_shared<orvo::test::FixedDateProvider>(orvo::test::gregorian("UTC"), now);
        // A coroutine that counts and finishes at once, so the test learns that a wait was asked
        // for without spending the time.
        collaborators.wait = [&waits](std::chrono::milliseconds) -> QCoro::Task<void> {
            ++waits;
            co_return;
        };
        collaborators.showAgendaAt = [&agendaWindows](orvo::platform::Date) { ++agendaWindows; };
        CalendarAppProvider provider(collaborators);
        WorkspaceWithNotion workspace;
        workspace.notionInstalled = c.notionInstalled;
        auto event = meeting(c.start);
        if (c.reminder)
            event.type = orvo::core::EventType::reminder(false);
        // Runs the asynchronous opening to its end before anything is counted. The fallbacks must
        // not show up as errors either.
        EXPECT_FALSE(orvo::test::waitForOutcome(provider.open(event, c.app, workspace)).error)
            << c.name;
        EXPECT_EQ(static_cast<int>(workspace.opened.size()), c.links) << c.name;
        EXPECT_EQ(waits, c.waits) << c.name;
        EXPECT_EQ(agendaWindows, c.agendaWindows) << c.name;
        // Guards front(), which needs a link to be there; the other cases open none.
        if (c.links == 2) {
            EXPECT_EQ(workspace.opened.front().scheme(), QStringLiteral("cron")) << c.name;
        }
    }
}

} // namespace
