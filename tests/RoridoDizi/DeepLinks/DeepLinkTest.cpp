/*
 * Checks links that stand for today, a day or an event, in both directions: DeepLink::url writes a
 * Route as text, and DeepLink::parse reads it back or gives nullopt. Tables pin the exact spelling
 * of both first, and a round trip then ties the two together. The last tests cover the day value
 * inside a link and snapshot events that build the link to their own occurrence.
 */
#include "RoridoDizi/DeepLinks/DeepLink.h"

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::core::DeepLink;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TimeZone;
using Route = DeepLink::Route;

namespace {

Date at(double seconds) {
    return Date::fromSecondsSince1970(seconds);
}

Calendar calendarWith(TimeZone zone) {
    return Calendar(Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                    std::move(zone));
}

TEST(DeepLink, BuildsTheLinkOfEachRoute) {
    struct Case {
        Route route;
        const char* link;
    };
    // The expected text is fully encoded, so a slash inside an id cannot split the path: "a b/c"
    // becomes a%20b%2Fc. A start of 1e15 is written 1e+15 with its plus as %2B, and a lone
    // surrogate, which has no UTF-8 form, leaves the id empty.
    const std::vector<Case> cases{
        {Route::today(), "orvocalendar://hoje"},
        {Route::onDay({2024, 5, 1}), "orvocalendar://dia/2024-05-01"},
        {Route::event("a b/c"), "orvocalendar://evento/a%20b%2Fc"},
        {Route::event("E1", at(1718000000)), "orvocalendar://evento/E1?inicio=1718000000"},
        {Route::event("E1", at(1718000000.5)), "orvocalendar://evento/E1?inicio=1718000000.5"},
        {Route::event(QStringLiteral("ç?#&"), at(-1)),
         "orvocalendar://evento/%C3%A7%3F%23%26?inicio=-1"},
        {Route::event("x", at(1e15)), "orvocalendar://evento/x?inicio=1e%2B15"},
        {Route::event(QString(QChar(0xD800))), "orvocalendar://evento/"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(DeepLink::url(row.route).toString(QUrl::FullyEncoded), QLatin1String(row.link))
            << row.link;
}

TEST(DeepLink, ParsesOnlyItsOwnForms) {
    struct Case {
        const char* link;
        std::optional<Route> route;
    };
    // Scheme and host match in either case. Escapes are decoded after the path is split, so a%2Fb
    // is one id while a/b is refused. A start that is missing, unreadable or infinite is dropped
    // and the event route remains; with inicio=5&inicio=6 the first one, 5, counts.
    const std::vector<Case> cases{
        {"orvocalendar://hoje", Route::today()},
        {"ORVOCALENDAR://HOJE", Route::today()},
        {"orvocalendar://hoje/", Route::today()},
        {"orvocalendar://hoje/x", std::nullopt},
        {"orvocalendar://dia/2024-05-01", Route::onDay({2024, 5, 1})},
        {"orvocalendar://DIA/2024-05-01/", Route::onDay({2024, 5, 1})},
        {"orvocalendar://dia/2024-5-1", std::nullopt},
        {"orvocalendar://dia/2024-02-30", std::nullopt},
        {"orvocalendar://dia/24-05-01", std::nullopt},
        {"orvocalendar://dia/2024-05-01/x", std::nullopt},
        {"orvocalendar://dia/2024-13-01", std::nullopt},
        {"orvocalendar://dia/%32024-05-01", Route::onDay({2024, 5, 1})},
        {"orvocalendar://dia/2024-05-01%2Fx", std::nullopt},
        {"orvocalendar://evento/", std::nullopt},
        {"orvocalendar://evento/a/b", std::nullopt},
        {"orvocalendar://evento/a%2Fb", Route::event("a/b")},
        {"orvocalendar://evento/abc?inicio=1718000000.5", Route::event("abc", at(1718000000.5))},
        {"orvocalendar://evento/abc?inicio=xyz", Route::event("abc")},
        {"orvocalendar://evento/abc?inicio=inf", Route::event("abc")},
        {"orvocalendar://evento/abc?inicio=%201", Route::event("abc")},
        {"orvocalendar://evento/abc?inicio", Route::event("abc")},
        {"orvocalendar://evento/abc?Inicio=5", Route::event("abc")},
        {"orvocalendar://evento/abc?x=1&inicio=5&inicio=6", Route::event("abc", at(5))},
        {"orvocalendar://evento/%FF", std::nullopt},
        {"orvocalendar://agenda", std::nullopt},
        {"orvocalendar:hoje", std::nullopt},
        {"orvocalendar:///hoje", std::nullopt},
        {"https://hoje", std::nullopt},
        {"orvoagenda://hoje", std::nullopt},
    };
    for (const Case& row : cases) {
        const QUrl url(QString::fromLatin1(row.link));
        EXPECT_EQ(DeepLink::parse(url), row.route) << row.link;
    }
}

TEST(DeepLink, RoutesComeBackUnchangedThroughTheirLinks) {
    // Values that strain the text form: an id with a bar, a slash and an emoji, a start with six
    // decimals, one before 1970 and a very large one.
    const std::vector<Route> routes{
        Route::today(),
        Route::onDay({2024, 2, 29}),
        Route::event("E1"),
        Route::event(QStringLiteral("série|ç/ 😀"), at(1718000000.123456)),
        Route::event("z", at(-0.1)),
        Route::event("big", at(1e17)),
    };
    for (const Route& route : routes)
        EXPECT_EQ(DeepLink::parse(DeepLink::url(route)), route)
            << DeepLink::url(route).toString().toStdString();
    // An event without an id still gets a link, but parse refuses it.
    EXPECT_EQ(DeepLink::parse(DeepLink::url(Route::event(""))), std::nullopt);
}

TEST(DeepLink, DaysFromDatesTextsAndBack) {
    // This is 22:30 UTC on 30 April, so the same instant gives a different day in each zone.
    const Date halfPastMidnight = at(1714516200); // 1 May 2024 00:30 at UTC+2
    EXPECT_EQ(DeepLink::Day(halfPastMidnight, calendarWith(TimeZone::fromSecondsFromGMT(7200))),
              DeepLink::Day(2024, 5, 1));
    EXPECT_EQ(DeepLink::Day(halfPastMidnight, calendarWith(TimeZone::utc())),
              DeepLink::Day(2024, 4, 30));
    EXPECT_EQ(DeepLink::Day(7, 3, 9).text(), QStringLiteral("0007-03-09"));
    EXPECT_EQ(DeepLink::Day::fromText("2024-02-29"), DeepLink::Day(2024, 2, 29));
    // Text must be four, two and two ASCII digits forming a real date; 2024--1-01 has the right
    // length but a sign where a digit belongs.
    for (const char* text : {"2023-02-29", "2024-1-01", "2024-01-01-", "２０２４-01-01", "2024-00-10",
                             "2024--1-01", ""})
        EXPECT_FALSE(DeepLink::Day::fromText(QString::fromUtf8(text))) << text;
    // A day becomes its midnight in the calendar's zone, here 22:00 UTC on 30 April.
    EXPECT_EQ(DeepLink::Day(2024, 5, 1).date(calendarWith(TimeZone::fromSecondsFromGMT(7200))),
              at(1714514400));
    // A Day can hold 31 April; the conversion then yields no date instead of rolling over to 1
    // May.
    EXPECT_FALSE(DeepLink::Day(2024, 4, 31).date(calendarWith(TimeZone::utc())));
}

TEST(DeepLink, SnapshotEventsLinkToTheirOccurrence) {
    struct Case {
        const char* id;
        const char* appEventID;
    };
    // What follows the last bar is cut off when it reads as a number, so A|B|5 gives A|B while
    // E1|x and E1| stay whole.
    for (const Case row : {Case{"E1|1718000000.0", "E1"}, Case{"E1|x", "E1|x"}, Case{"E1", "E1"},
                           Case{"A|B|5", "A|B"}, Case{"E1|", "E1|"}}) {
        AgendaSnapshot::Event event;
        event.id = QString::fromLatin1(row.id);
        EXPECT_EQ(event.appEventID(), QLatin1String(row.appEventID)) << row.id;
    }
    AgendaSnapshot::Event event;
    event.id = QStringLiteral("E 1|1718000000.0");
    event.start = at(1718000000);
    EXPECT_EQ(event.deepLinkRoute(), Route::event("E 1", at(1718000000)));
    EXPECT_EQ(event.deepLinkURL().toString(QUrl::FullyEncoded),
              QStringLiteral("orvocalendar://evento/E%201?inicio=1718000000"));
}

} // namespace
