/*
 * Checks the writer of iCalendar texts, from its building blocks up to whole files. Escaping,
 * parameter quoting, folding, offsets and repeat rules are tested alone with tables of cases.
 * Whole texts go from an ICalendarEvent through make and back through readInvite, which shows that
 * values survive and that nothing extra appears. Golden files pin the exact bytes and are then
 * read back against values written by hand. The current time is a constant passed to make and the
 * locale is set by the fixture, so the same event always gives the same text.
 */
#include "RoridoDizi/Meetings/ICalendarInvite.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Meetings/ICalendarReader.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::readInvite;
using orvo::test::ReadInvite;
using orvo::test::ReadPerson;
using orvo::test::utc;
using orvo::test::wallTime;
using orvo::test::zone;
using Method = ICalendarInvite::Method;

namespace {

// Handed to make as the present moment; the golden files only match while it stays the same.
const Date kNow = utc(2026, 2, 20, 8, 30, 15);

// The writer reads the first weekday from the locale; these tests fix it.
class ICalendarInviteTest : public ::testing::Test {
    orvo::test::ScopedEnvironment locale_{{"LC_ALL", "en_US.UTF-8"}};
};

// A timed event without organizer, attendees or rule. The uid is constant because it ends up in
// the golden files.
ICalendarEvent timedEvent(const char* zoneName, Date start, Date end) {
    ICalendarEvent event;
    event.uid = QStringLiteral("3f2a9c1e-0000-4000-8000-000000000001@orvo.mavelin.com");
    event.title = QStringLiteral("Budget review");
    event.start = start;
    event.end = end;
    event.timeZone = zone(zoneName);
    return event;
}

// The smallest event that can be sent as a request: an organizer and one attendee. Whether it
// remains a request depends on the address passed in.
ICalendarEvent requestFrom(const QString& organizerEmail) {
    ICalendarEvent event = timedEvent("UTC", utc(2026, 3, 2, 9), utc(2026, 3, 2, 10));
    event.organizer = MeetingAttendee{QStringLiteral("Ana Souza"), organizerEmail};
    event.attendees = {{QStringLiteral("Bo"), QStringLiteral("bo@example.com")}};
    return event;
}

// Text that ends with CR LF gives an empty last entry. A lone CR or LF does not split and stays
// inside its line.
QStringList physicalLines(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

// A fold is CR LF and one space, and all three go, so a space that belongs to the value is kept.
// The copy is needed because remove changes the string in place.
QString unfolded(const QString& text) {
    return QString(text).remove(QStringLiteral("\r\n "));
}

// The lines of one component kind inside the text, BEGIN to END.
QStringList componentLines(const QString& text, const QString& kind) {
    QStringList lines;
    bool inside = false;
    // Unfolded first, so that each entry is a whole property and can be compared as one line.
    for (const QString& line : physicalLines(unfolded(text))) {
        if (line == QStringLiteral("BEGIN:") + kind)
            inside = true;
        // Placed between the two checks so that both the BEGIN and the END line are kept.
        // Components nested inside come along, such as STANDARD and DAYLIGHT within VTIMEZONE.
        if (inside)
            lines += line;
        if (line == QStringLiteral("END:") + kind)
            inside = false;
    }
    return lines;
}

// Counts whole lines equal to the BEGIN line, so a kind mentioned within a value does not count.
int blocksOf(const QStringList& lines, const QString& kind) {
    return static_cast<int>(lines.count(QStringLiteral("BEGIN:") + kind));
}

// --- Building blocks -----------------------------------------------------------------------

TEST_F(ICalendarInviteTest, EscapeProtectsTextValues) {
    // Semicolon, comma and backslash get a backslash in front, and a line end becomes a backslash
    // and the letter n. CR LF has to be taken as one: CR LF LF gives two line ends, not three.
    // Control characters disappear without a replacement, except for the tab.
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"delimiters and backslash", QStringLiteral("a;b,c\\d"), QStringLiteral("a\\;b\\,c\\\\d")},
        {"CR LF is one line end", QStringLiteral("one\r\ntwo"), QStringLiteral("one\\ntwo")},
        {"lone CR and lone LF", QStringLiteral("a\rb\nc"), QStringLiteral("a\\nb\\nc")},
        {"CR LF then LF", QStringLiteral("a\r\n\nb"), QStringLiteral("a\\n\\nb")},
        {"controls dropped, tab kept", QStringLiteral("a\x01\x1f\x7f\tb"), QStringLiteral("a\tb")},
        {"colon and quote stay", QStringLiteral("Re: \"x\""), QStringLiteral("Re: \"x\"")},
        {"letters beyond the BMP stay", QStringLiteral("Café 🎉"), QStringLiteral("Café 🎉")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ICalendarInvite::escape(c.text), c.expected) << c.what;
}

TEST_F(ICalendarInviteTest, ParameterValuesAreCleanedAndQuotedWhenNeeded) {
    // Parameters follow other rules than text values: comma, colon and semicolon call for quotes
    // around the whole, not a backslash. A quote cannot be written inside quotes, so it is
    // dropped. Line ends are dropped as well, which joins "Ana" and "X-EVIL:1", and the colon left
    // in it then brings the quotes.
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"plain", QStringLiteral("Europe/Prague"), QStringLiteral("Europe/Prague")},
        {"comma", QStringLiteral("Souza, Ana"), QStringLiteral("\"Souza, Ana\"")},
        {"colon", QStringLiteral("GMT+02:00"), QStringLiteral("\"GMT+02:00\"")},
        {"semicolon", QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {"quote dropped", QStringLiteral("Ana \"Nina\" Souza"), QStringLiteral("Ana Nina Souza")},
        {"line ends dropped", QStringLiteral("Ana\r\nX-EVIL:1"), QStringLiteral("\"AnaX-EVIL:1\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ICalendarInvite::parameter(c.text), c.expected) << c.what;
}

TEST_F(ICalendarInviteTest, OffsetsShowSecondsOnlyWhenThereAreSome) {
    EXPECT_EQ(ICalendarInvite::offset(0), QStringLiteral("+0000"));
    EXPECT_EQ(ICalendarInvite::offset(-10800), QStringLiteral("-0300"));
    EXPECT_EQ(ICalendarInvite::offset(19800), QStringLiteral("+0530"));
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The sign stands once in front of all
    // parts, so the negative offset must show the same digits.
    EXPECT_EQ(ICalendarInvite::offset(3723), QStringLiteral("+010203"));
    EXPECT_EQ(ICalendarInvite::offset(-3723), QStringLiteral("-010203"));
}

TEST_F(ICalendarInviteTest, FoldingKeepsLinesWithin75OctetsAndCharactersWhole) {
    // One visible character of 1 + 100 * 2 = 201 octets, more than any line holds, so it has to be
    // split somewhere inside.
    const QString combining = QStringLiteral("e") + QString(100, QChar(0x0301));
    // The first line holds 75 octets and later ones 74, since their leading space counts too: 149
    // = 75 + 74 fits in two, 150 needs a third. The long character moves to a new line before it
    // is split: "DESCRIPTION:" alone, then 36, 37 and 27 accents, which makes four lines.
    struct Case {
        const char* what;
        QString line;
        int expectedLines;
    } cases[] = {
        {"75 octets stay whole", QString(75, u'a'), 1},
        {"76 octets fold after 75", QString(76, u'a'), 2},
        {"75 + 74 octets", QString(149, u'a'), 2},
        {"75 + 74 + 1 octets", QString(150, u'a'), 3},
        {"two-octet letters", QStringLiteral("SUMMARY:") + QString(60, QChar(0x00E9)), 2},
        {"four-octet letters",
         QStringLiteral("S:") + QString(30, u'x') + QStringLiteral("🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉"), 2},
        {"one character longer than a line", QStringLiteral("DESCRIPTION:") + combining, 4},
    };
    for (const auto& c : cases) {
        const QString folded = ICalendarInvite::fold(c.line);
        const QStringList lines = physicalLines(folded);
        EXPECT_EQ(lines.size(), c.expectedLines) << c.what;
        // Folding may only insert; taking the folds out must give back the line exactly.
        EXPECT_EQ(unfolded(folded), c.line) << c.what;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // The limit counts UTF-8 octets, which QString's own size does not give.
            EXPECT_LE(lines[index].toUtf8().size(), 75) << c.what;
            // An empty line would come from a fold at the very end or from a break before the
            // first character.
            EXPECT_FALSE(lines[index].isEmpty()) << c.what;
            if (index > 0) {
                EXPECT_TRUE(lines[index].startsWith(u' ')) << c.what;
            }
            // No line starts inside a surrogate pair.
            EXPECT_FALSE(lines[index].front().isLowSurrogate()) << c.what;
        }
    }
    // A two-octet letter that would end at octet 76 moves to the next line.
    const QString line = QStringLiteral("SUMMARY:") + QString(60, QChar(0x00E9));
    // "SUMMARY:" takes 8 octets and 33 letters take 66, together 74; one more letter would make
    // 76.
    EXPECT_EQ(physicalLines(ICalendarInvite::fold(line)).front().toUtf8().size(), 74);
}

TEST_F(ICalendarInviteTest, RepeatRulesSpellOutTheirDayPattern) {
    const Calendar prague = gregorian("Europe/Prague");
    const Date monday = wallTime(prague, 2026, 3, 2, 9, 30); // a Monday
    using Frequency = EventRecurrence::Frequency;
    using End = EventRecurrence::End;
    // Weekdays count from Sunday as 1, so {2, 4} is Monday and Wednesday, and {6, -1} is the last
    // Friday. WKST is written only for the weekly rules with an interval above 1, where the week's
    // start decides which weeks are skipped. A count of 0 is raised to 1, and the daily rule drops
    // the day fields it was given.
    struct Case {
        const char* what;
        EventRecurrence rule;
        bool isAllDay;
        Calendar calendar;
        QString expected;
    } cases[] = {
        {"every two weeks names the week start",
         EventRecurrence(Frequency::weekly, 2, {2, 4}, {}, {}, {}, End::never()), false, prague,
         QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=SU")},
        {"week start from the calendar",
         EventRecurrence(Frequency::weekly, 2, {2, 4}, {}, {}, {}, End::never()), false,
         prague.withFirstWeekday(2), QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=MO")},
        {"every week has neither interval nor week start",
         EventRecurrence(Frequency::weekly, 1, {2, 4}, {}, {}, {}, End::never()), false, prague,
         QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE")},
        {"weekly without days takes the start's", EventRecurrence::weekly(), false, prague,
         QStringLiteral("FREQ=WEEKLY;BYDAY=MO")},
        {"last Friday after no occurrences counts one",
         EventRecurrence(Frequency::monthly, 1, {}, {}, EventRecurrence::NthWeekday{6, -1}, {},
                         End::count(0)),
         false, prague, QStringLiteral("FREQ=MONTHLY;BYDAY=-1FR;COUNT=1")},
        {"monthly on the start's day", EventRecurrence::monthly(), false, prague,
         QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=2")},
        {"yearly on the start's month and day", EventRecurrence::yearly(), false, prague,
         QStringLiteral("FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=2")},
        {"daily with a count", EventRecurrence(Frequency::daily, 3, {2}, 5, {}, 4, End::count(10)),
         false, prague, QStringLiteral("FREQ=DAILY;INTERVAL=3;COUNT=10")},
        {"timed until: the last second of the day in UTC",
         EventRecurrence(Frequency::daily, 1, {}, {}, {}, {},
                         End::until(wallTime(prague, 2026, 3, 20))),
         false, prague, QStringLiteral("FREQ=DAILY;UNTIL=20260320T225959Z")},
        {"all-day until: the bare date",
         EventRecurrence(Frequency::daily, 1, {}, {}, {}, {},
                         End::until(wallTime(prague, 2026, 3, 20))),
         true, prague, QStringLiteral("FREQ=DAILY;UNTIL=20260320")},
    };
    for (const auto& c : cases) {
        // The start fills in what a rule leaves open: Monday 2 March gives BYDAY=MO, BYMONTHDAY=2
        // or BYMONTH=3. For the timed end, 20 March 23:59:59 in Prague is 22:59:59 UTC, as summer
        // time has not begun yet.
        EXPECT_EQ(ICalendarInvite::rrule(c.rule, monday, c.isAllDay, c.calendar), c.expected)
            << c.what;
    }
}

TEST_F(ICalendarInviteTest, MethodsFilesAndUids) {
    EXPECT_EQ(ICalendarInvite::methodFromRaw(QStringLiteral("REQUEST")), Method::request);
    EXPECT_EQ(ICalendarInvite::methodFromRaw(QStringLiteral("PUBLISH")), Method::publish);
    // Method names are matched with their letter case, so lower case is not accepted.
    EXPECT_EQ(ICalendarInvite::methodFromRaw(QStringLiteral("request")), std::nullopt);
    EXPECT_EQ(ICalendarInvite::contentType(Method::request),
              QStringLiteral("text/calendar; charset=utf-8; method=REQUEST"));
    EXPECT_EQ(ICalendarInvite::fileName(Method::request), QStringLiteral("invite.ics"));
    EXPECT_EQ(ICalendarInvite::fileName(Method::publish), QStringLiteral("event.ics"));

    // The uid has the 8-4-4-4-12 shape of a UUID in lower-case hex, followed by a host part.
    const QString uid = ICalendarInvite::makeUID();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                          "[0-9a-f]{12}@orvo\\.mavelin\\.com$"))
            .match(uid)
            .hasMatch())
        << uid.toStdString();
    // Two calls must differ, as calendars recognize an event by its uid.
    EXPECT_NE(uid, ICalendarInvite::makeUID());
}

// --- Whole texts ---------------------------------------------------------------------------

TEST_F(ICalendarInviteTest, RequestWithoutAUsableOrganizerIsWrittenAsAPublishedEvent) {
    // An unset address stands for an event without organizer; the others are addresses the writer
    // refuses. None of them is repaired, not even by cutting off "mailto:" or the display name.
    struct Case {
        const char* what;
        std::optional<QString> organizerEmail;
    } cases[] = {
        {"no organizer", std::nullopt},
        {"display name around the address", QStringLiteral("Ana <ana@example.com>")},
        {"blank", QStringLiteral("   ")},
        {"mailto prefix", QStringLiteral("mailto:ana@example.com")},
        {"no at sign", QStringLiteral("ana.example.com")},
        {"a line end inside", QStringLiteral("ana@example.com\r\nX-EVIL:1")},
        {"a control character inside", QStringLiteral("ana@exa\x01mple.com")},
    };
    for (const auto& c : cases) {
        // Only the organizer is taken away. The attendee stays in the event, so an empty list in
        // the result shows that publishing drops people.
        ICalendarEvent event = requestFrom(QString());
        event.organizer.reset();
        if (c.organizerEmail)
            event.organizer = MeetingAttendee{QStringLiteral("Ana"), *c.organizerEmail};
        EXPECT_EQ(ICalendarInvite::method(event), Method::publish) << c.what;
        // A request is asked for, yet the text says PUBLISH: make follows what the event can
        // carry, not only its argument.
        const ReadInvite read = readInvite(ICalendarInvite::make(event, Method::request, kNow));
        EXPECT_EQ(read.errors, 0) << c.what;
        EXPECT_EQ(read.method, QStringLiteral("PUBLISH")) << c.what;
        EXPECT_FALSE(read.organizer) << c.what;
        EXPECT_TRUE(read.attendees.empty()) << c.what;
    }
    // A usable organizer keeps the request, trimmed.
    const ICalendarEvent event = requestFrom(QStringLiteral("  ana@example.com "));
    // Blanks around the address are trimmed before it is judged, unlike the blanks-only address
    // above, which leaves nothing.
    EXPECT_EQ(ICalendarInvite::method(event), Method::request);
    EXPECT_EQ(readInvite(ICalendarInvite::make(event, Method::request, kNow)).organizer,
              (ReadPerson{QStringLiteral("ana@example.com"), QStringLiteral("Ana Souza")}));
    // A publish stays a publish even with an organizer.
    const ReadInvite published = readInvite(ICalendarInvite::make(event, Method::publish, kNow));
    EXPECT_EQ(published.method, QStringLiteral("PUBLISH"));
    EXPECT_FALSE(published.organizer);
}

TEST_F(ICalendarInviteTest, AttendeesAreListedOnceEachInOrderWithoutTheOrganizer) {
    ICalendarEvent event = requestFrom(QStringLiteral("Owner@Example.com"));
    // Addresses are compared without letter case. The owner's entry is therefore left out, and
    // "Ana again" loses to the earlier "Souza, Ana", whose name stays. Addresses with a blank
    // inside or with a display name around them are dropped, while blanks at the ends are trimmed.
    // A blank or unset name keeps the person but gives no common name.
    event.attendees = {
        {QStringLiteral("Owner"), QStringLiteral("owner@example.COM")},
        {QStringLiteral("Souza, Ana"), QStringLiteral("ana@example.com")},
        {QStringLiteral("Bo"), QStringLiteral("bo@example.com")},
        {QStringLiteral("Ana again"), QStringLiteral("ANA@example.com")},
        {QStringLiteral("Space"), QStringLiteral("c d@example.com")},
        {QStringLiteral("Quoted \"Di\""), QStringLiteral("  di@example.com  ")},
        {QStringLiteral("   "), QStringLiteral("eve@example.com")},
        {std::nullopt, QStringLiteral("fay@example.com")},
        {QStringLiteral("Gil"), QStringLiteral("Gil <gil@example.com>")},
    };
    const QString text = ICalendarInvite::make(event, Method::request, kNow);
    const ReadInvite read = readInvite(text);
    EXPECT_EQ(read.errors, 0);
    const std::vector<ReadPerson> expected = {
        {QStringLiteral("ana@example.com"), QStringLiteral("Souza, Ana")},
        {QStringLiteral("bo@example.com"), QStringLiteral("Bo")},
        {QStringLiteral("di@example.com"), QStringLiteral("Quoted Di")},
        {QStringLiteral("eve@example.com"), std::nullopt},
        {QStringLiteral("fay@example.com"), std::nullopt},
    };
    EXPECT_EQ(read.attendees, expected);
    // Looked up in the unfolded text, because this property is longer than 75 octets and is broken
    // in the written one. The name is quoted for its comma.
    EXPECT_TRUE(unfolded(text).contains(QStringLiteral(
        "ATTENDEE;CN=\"Souza, Ana\";CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;"
        "RSVP=TRUE:mailto:ana@example.com\r\n")));
}

TEST_F(ICalendarInviteTest, WrittenTextIsCrLfFoldedAndReadsBackWhole) {
    ICalendarEvent event = requestFrom(QStringLiteral("ana@example.com"));
    // The characters that need escaping and 40 two-octet letters share one value, so escaping and
    // folding have to work together.
    event.title = QStringLiteral("Revisão; orçamento, \\ Q3 — ") + QString(40, QChar(0x00E7));
    event.location = QStringLiteral("  Sala 4, 2º andar  ");
    // Blanks and line ends at both ends are cut, but those between the lines are kept and read
    // back as single line feeds.
    event.notes = QStringLiteral("\r\n  Pauta:\r\n1. números\r\n2. riscos  \n");
    event.url = QUrl(QStringLiteral("https://example.com/a b?x=1;y=2,3"));
    const QString text = ICalendarInvite::make(event, Method::request, kNow);

    EXPECT_TRUE(text.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    // Once all CR LF pairs are gone, a CR or LF left over would be one written alone.
    EXPECT_FALSE(QString(text).remove(QStringLiteral("\r\n")).contains(u'\n'));
    EXPECT_FALSE(QString(text).remove(QStringLiteral("\r\n")).contains(u'\r'));
    for (const QString& line : physicalLines(text))
        EXPECT_LE(line.toUtf8().size(), 75);

    const ReadInvite read = readInvite(text);
    EXPECT_EQ(read.errors, 0);
    EXPECT_EQ(read.eventCount, 1);
    EXPECT_EQ(read.summary, event.title);
    EXPECT_EQ(read.location, QStringLiteral("Sala 4, 2º andar"));
    EXPECT_EQ(read.description, QStringLiteral("Pauta:\n1. números\n2. riscos"));
    // The blank is encoded, but semicolon and comma stay as they are: a URL is not a text value
    // and takes no backslashes.
    EXPECT_EQ(read.url, QStringLiteral("https://example.com/a%20b?x=1;y=2,3"));
    EXPECT_EQ(read.start, event.start);
    EXPECT_EQ(read.end, event.end);
    // No availability was set, and the event then counts as busy.
    EXPECT_EQ(read.transp, QStringLiteral("OPAQUE"));
}

TEST_F(ICalendarInviteTest, NothingTypedCanAddAProperty) {
    // Holds CR LF, a lone LF and a lone CR, each followed by something that would read as a line
    // of its own if the line end were written as it is.
    const QString injected =
        QStringLiteral("\r\nATTENDEE:mailto:evil@attacker.example\r\nX-A:1;"
                       "b,\nORGANIZER:mailto:evil@attacker.example\rEND:VEVENT");
    ICalendarEvent event = requestFrom(QStringLiteral("ana@example.com"));
    event.title = QStringLiteral("Title") + injected;
    event.location = QStringLiteral("Place") + injected;
    event.notes = QStringLiteral("Notes") + injected;
    event.uid = QStringLiteral("uid") + injected;
    event.organizer->name = QStringLiteral("Ana") + injected;
    // Bo's address is fine and only his name holds line ends, so he stays. The addresses of Cy and
    // Di contain line ends themselves, so both entries are left out.
    event.attendees = {
        {QStringLiteral("Bo") + injected, QStringLiteral("bo@example.com")},
        {QStringLiteral("Cy"), QStringLiteral("cy@example.com") + injected},
        {QStringLiteral("Di"), QStringLiteral("di@example.com\r\nATTENDEE:mailto:evil@x.example")},
    };
    event.url = QUrl(QStringLiteral("https://example.com/join") + injected);
    event.timeZone = zone("America/Sao_Paulo");
    const QString text = ICalendarInvite::make(event, Method::request, kNow);

    const ReadInvite read = readInvite(text);
    EXPECT_EQ(read.errors, 0);
    EXPECT_EQ(read.eventCount, 1);
    const QStringList expectedProperties = {
        QStringLiteral("UID"),      QStringLiteral("DTSTAMP"),  QStringLiteral("DTSTART"),
        QStringLiteral("DTEND"),    QStringLiteral("SEQUENCE"), QStringLiteral("STATUS"),
        QStringLiteral("SUMMARY"),  QStringLiteral("LOCATION"), QStringLiteral("DESCRIPTION"),
        QStringLiteral("URL"),      QStringLiteral("TRANSP"),   QStringLiteral("ORGANIZER"),
        QStringLiteral("ATTENDEE"),
    };
    // The whole list of names is compared, so a property that was added, lost or moved shows up
    // here.
    EXPECT_EQ(read.eventProperties, expectedProperties);
    // Every kind of line end comes back as one line feed inside the value, and the rest of the
    // typed text is unchanged.
    const QString flattened = QStringLiteral(
        "\nATTENDEE:mailto:evil@attacker.example\nX-A:1;b,\nORGANIZER:mailto:evil@attacker.example"
        "\nEND:VEVENT");
    EXPECT_EQ(read.summary, QStringLiteral("Title") + flattened);
    EXPECT_EQ(read.location, QStringLiteral("Place") + flattened);
    EXPECT_EQ(read.description, QStringLiteral("Notes") + flattened);
    EXPECT_EQ(read.uid, QStringLiteral("uid") + flattened);
    EXPECT_EQ(read.organizer->address, QStringLiteral("ana@example.com"));
    // Stops the test before the first attendee is read from a list that may be empty.
    ASSERT_EQ(read.attendees.size(), 1u);
    EXPECT_EQ(read.attendees[0].address, QStringLiteral("bo@example.com"));
    // The link is written only in its encoded form.
    ASSERT_TRUE(read.url);
    EXPECT_FALSE(read.url->contains(u' '));
    // CR and LF appear as %0D%0A, which keeps the link on a single logical line.
    EXPECT_TRUE(read.url->startsWith(QStringLiteral("https://example.com/join%0D%0AATTENDEE")));
}

TEST_F(ICalendarInviteTest, NotesOfOnlyBlanksGiveNoDescription) {
    ICalendarEvent event = timedEvent("UTC", utc(2026, 3, 2, 9), utc(2026, 3, 2, 10));
    // Trimming leaves nothing of this, and an empty value must lead to no property rather than to
    // an empty one.
    event.notes = QStringLiteral(" \r\n\t \n");
    event.location = QStringLiteral("   ");
    const QString text = ICalendarInvite::make(event, Method::publish, kNow);
    const ReadInvite read = readInvite(text);
    EXPECT_EQ(read.errors, 0);
    EXPECT_EQ(read.description, std::nullopt);
    EXPECT_EQ(read.location, std::nullopt);

    // An empty title still gives its line, as iCalendar allows (libical alone rejects it).
    event.title = QString();
    EXPECT_TRUE(ICalendarInvite::make(event, Method::publish, kNow)
                    .contains(QStringLiteral("\r\nSUMMARY:\r\n")));
}

TEST_F(ICalendarInviteTest, AllDayEventsSpanWholeDaysUpToTheDayAfterTheLast) {
    const Calendar prague = gregorian("Europe/Prague");
    // The event's end is its last day, while the file names the day after: the 5th to the 7th
    // gives 20260308. An end before the start is raised to the start, which gives one day. 29
    // March has only 23 hours in Prague, and the end is still the 30th.
    struct Case {
        const char* what;
        Date start, end;
        QString startDate, endDate;
    } cases[] = {
        {"end on the start day", wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 5),
         QStringLiteral("20260305"), QStringLiteral("20260306")},
        {"5th to the 7th", wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 7),
         QStringLiteral("20260305"), QStringLiteral("20260308")},
        {"end before start", wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 1),
         QStringLiteral("20260305"), QStringLiteral("20260306")},
        {"over the spring change", wallTime(prague, 2026, 3, 28), wallTime(prague, 2026, 3, 29),
         QStringLiteral("20260328"), QStringLiteral("20260330")},
    };
    for (const auto& c : cases) {
        ICalendarEvent event = timedEvent("Europe/Prague", c.start, c.end);
        event.isAllDay = true;
        const QString text = ICalendarInvite::make(event, Method::publish, kNow);
        // Bare dates refer to no zone, so the zone must not be described either.
        EXPECT_FALSE(text.contains(QStringLiteral("VTIMEZONE"))) << c.what;
        const ReadInvite read = readInvite(text);
        EXPECT_EQ(read.errors, 0) << c.what;
        EXPECT_EQ(read.startDate, c.startDate) << c.what;
        EXPECT_EQ(read.endDate, c.endDate) << c.what;
    }
}

TEST_F(ICalendarInviteTest, TimedEventEndingBeforeItsStartEndsAtItsStart) {
    // The end is moved up to 10:00, which leaves an event without length instead of one running
    // backwards.
    const ICalendarEvent event = timedEvent("UTC", utc(2026, 3, 2, 10), utc(2026, 3, 2, 9));
    const ReadInvite read = readInvite(ICalendarInvite::make(event, Method::publish, kNow));
    EXPECT_EQ(read.start, utc(2026, 3, 2, 10));
    EXPECT_EQ(read.end, utc(2026, 3, 2, 10));
}

TEST_F(ICalendarInviteTest, UtcZoneHasOnlyItsOpeningBlock) {
    const ICalendarEvent event = timedEvent("UTC", utc(2026, 3, 2, 9), utc(2026, 3, 2, 10));
    const QStringList zoneLines =
        componentLines(ICalendarInvite::make(event, Method::publish, kNow), "VTIMEZONE");
    // UTC never changes its offset, so one block from 1970 with equal offsets before and after
    // covers all time.
    const QStringList expected = {
        QStringLiteral("BEGIN:VTIMEZONE"),    QStringLiteral("TZID:UTC"),
        QStringLiteral("BEGIN:STANDARD"),     QStringLiteral("DTSTART:19700101T000000"),
        QStringLiteral("TZOFFSETFROM:+0000"), QStringLiteral("TZOFFSETTO:+0000"),
        QStringLiteral("TZNAME:UTC"),         QStringLiteral("END:STANDARD"),
        QStringLiteral("END:VTIMEZONE"),
    };
    EXPECT_EQ(zoneLines, expected);
}

TEST_F(ICalendarInviteTest, DaylightSavingZoneListsTheChangesAroundTheEvent) {
    const Calendar prague = gregorian("Europe/Prague");
    const ICalendarEvent event = timedEvent("Europe/Prague", wallTime(prague, 2026, 7, 1, 9),
                                            wallTime(prague, 2026, 7, 1, 10));
    // Entries 0 and 1 are the BEGIN and TZID lines, so the six lines from index 2 on are the
    // opening block. It has to come first, as it gives the offset in force before the first listed
    // change.
    const QStringList lines =
        componentLines(ICalendarInvite::make(event, Method::publish, kNow), "VTIMEZONE");
    // From July 2025 to July 2027: opened in summer time, then four changes.
    EXPECT_EQ(
        lines.mid(2, 6),
        (QStringList{QStringLiteral("BEGIN:DAYLIGHT"), QStringLiteral("DTSTART:19700101T000000"),
                     QStringLiteral("TZOFFSETFROM:+0200"), QStringLiteral("TZOFFSETTO:+0200"),
                     QStringLiteral("TZNAME:GMT+2"), QStringLiteral("END:DAYLIGHT")}));
    // The changes to standard time are those of October 2025 and October 2026.
    EXPECT_EQ(blocksOf(lines, QStringLiteral("STANDARD")), 2);
    // The changes of March 2026 and March 2027, and the opening block, which is DAYLIGHT too
    // because July 2025 lies in summer time.
    EXPECT_EQ(blocksOf(lines, QStringLiteral("DAYLIGHT")), 3);
    // Each change starts at the wall-clock time just before it.
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART:20251026T030000")));
    // In spring the clock stands at 02:00 when it moves on; in autumn it stands at 03:00 when it
    // moves back.
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART:20260329T020000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART:20261025T030000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART:20270328T020000")));
    // This change comes after July 2027, where the listed span ends.
    EXPECT_FALSE(lines.contains(QStringLiteral("DTSTART:20271031T030000")));
}

TEST_F(ICalendarInviteTest, ZoneListsAtMost64Changes) {
    const Calendar newYork = gregorian("America/New_York");
    ICalendarEvent event = timedEvent("America/New_York", wallTime(newYork, 2026, 1, 5, 9),
                                      wallTime(newYork, 2026, 1, 5, 10));
    // New York changes its clocks twice a year, so a rule running to 2080 covers over a hundred
    // changes, well past the limit.
    event.recurrence = EventRecurrence(EventRecurrence::Frequency::yearly, 1, {}, {}, {}, {},
                                       EventRecurrence::End::until(wallTime(newYork, 2080, 1, 1)));
    const QString text = ICalendarInvite::make(event, Method::publish, kNow);
    const QStringList lines = componentLines(text, "VTIMEZONE");
    // The opening block is not counted against the limit, hence the separate 1.
    EXPECT_EQ(blocksOf(lines, QStringLiteral("STANDARD")) +
                  blocksOf(lines, QStringLiteral("DAYLIGHT")),
              1 + 64);
    // A list of changes that was cut short must still be a valid text.
    EXPECT_EQ(readInvite(text).errors, 0);
}

// --- Golden files --------------------------------------------------------------------------

struct Golden {
    // The name within the golden directory, also printed with each failed check.
    const char* file;
    ICalendarEvent event;
    Method method;
    // What a reader must find, written by hand.
    std::optional<QString> startDate, endDate; // all-day
    // Written in the reader's own notation, not as the RRULE line; unset for an event that does
    // not repeat.
    std::optional<QString> rule;
};

// Both golden tests build their events here, so the files are written from and read against the
// same values. A changed event needs its file written anew, and the expected dates and rule at the
// end adapted by hand.
std::vector<Golden> goldens() {
    const Calendar prague = gregorian("Europe/Prague");
    const Calendar newYork = gregorian("America/New_York");
    using Frequency = EventRecurrence::Frequency;
    using End = EventRecurrence::End;

    ICalendarEvent inUtc = requestFrom(QStringLiteral("ana.souza@example.com"));
    inUtc.title = QStringLiteral("Quarterly planning; budget, hiring");
    inUtc.location = QStringLiteral("Room 4");
    inUtc.notes = QStringLiteral("Agenda:\n1. Numbers\n2. Risks");
    inUtc.attendees = {{QStringLiteral("Bo Li"), QStringLiteral("bo.li@example.com")},
                       {QStringLiteral("Nowak, Jan"), QStringLiteral("jan.nowak@example.org")}};
    // Any value but zero shows that the sequence is really taken from the event.
    inUtc.sequence = 2;

    ICalendarEvent daylight = timedEvent("Europe/Prague", wallTime(prague, 2026, 3, 2, 9, 30),
                                         wallTime(prague, 2026, 3, 2, 10, 30));
    // Accented letters and an emoji of two code points in a title of more than 75 octets, so a
    // fold falls into text that is not plain ASCII.
    daylight.title =
        QStringLiteral("Revisão do orçamento com a equipe de Praga e São Paulo ✈️");
    daylight.location = QStringLiteral("Václavské náměstí 1, Praha");
    // Already percent-encoded; the writer must not encode it a second time.
    daylight.url = QUrl(QStringLiteral(
        "https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0?context=%7b%7d"));
    daylight.availability = EventAvailability::busy;

    ICalendarEvent allDay =
        timedEvent("Europe/Prague", wallTime(prague, 2026, 5, 4), wallTime(prague, 2026, 5, 6));
    // The end of 6 May is the last day, so the file has to say 20260507.
    allDay.isAllDay = true;
    allDay.title = QStringLiteral("Offsite");
    allDay.availability = EventAvailability::free;

    ICalendarEvent counted = timedEvent("America/New_York", wallTime(newYork, 2026, 3, 2, 15),
                                        wallTime(newYork, 2026, 3, 2, 15, 45));
    counted.title = QStringLiteral("Design sync");
    // Every other Monday and Wednesday, six times: 2, 4, 16, 18 and 30 March and 1 April. The
    // series therefore runs across New York's clock change on 8 March.
    counted.recurrence = EventRecurrence(Frequency::weekly, 2, {2, 4}, {}, {}, {}, End::count(6));
    counted.organizer = MeetingAttendee{QStringLiteral("Ana"), QStringLiteral("ana@example.com")};
    // An attendee without a name, who must be read back without a common name.
    counted.attendees = {{std::nullopt, QStringLiteral("bo@example.com")}};

    ICalendarEvent until = timedEvent("Europe/Prague", wallTime(prague, 2026, 10, 19, 8),
                                      wallTime(prague, 2026, 10, 19, 8, 15));
    until.title = QStringLiteral("Stand-up");
    // The series starts in summer time and ends after the change of 25 October. The last second of
    // 6 November in Prague is therefore 22:59:59 UTC, not 21:59:59.
    until.recurrence = EventRecurrence(Frequency::daily, 1, {}, {}, {}, {},
                                       End::until(wallTime(prague, 2026, 11, 6)));

    // Copied from allDay, so it keeps the whole-day flag, the zone and the free availability. Only
    // title, end and rule are replaced.
    ICalendarEvent allDayUntil = allDay;
    allDayUntil.title = QStringLiteral("Holiday");
    // Start and end on the same day make one day, written as 20260504 to 20260505.
    allDayUntil.end = allDay.start;
    allDayUntil.recurrence = EventRecurrence(Frequency::yearly, 1, {}, {}, {}, {},
                                             End::until(wallTime(prague, 2030, 5, 4)));

    // Where a rule names no week start, the reader reports Monday, which is iCalendar's default.
    // Only the rule with an interval of two weeks carries its own, SU.
    return {
        {"utc-request.ics", inUtc, Method::request, {}, {}, {}},
        {"daylight-saving-publish.ics", daylight, Method::publish, {}, {}, {}},
        {"all-day.ics",
         allDay,
         Method::publish,
         QStringLiteral("20260504"),
         QStringLiteral("20260507"),
         {}},
        {"recurring-count.ics",
         counted,
         Method::request,
         {},
         {},
         QStringLiteral("WEEKLY interval=2 count=6 byday=MO,WE wkst=SU")},
        {"recurring-until.ics",
         until,
         Method::publish,
         {},
         {},
         QStringLiteral("DAILY until=20261106T225959Z wkst=MO")},
        {"all-day-recurring-until.ics", allDayUntil, Method::publish, QStringLiteral("20260504"),
         QStringLiteral("20260505"),
         QStringLiteral("YEARLY until=20300504 bymonthday=4 bymonth=5 wkst=MO")},
    };
}

QString goldenPath(const char* file) {
    // The directory is a macro holding a string literal, so the slash is joined to it by the
    // compiler.
    return QStringLiteral(ORVO_MEETINGS_GOLDEN_DIR "/") + QLatin1String(file);
}

TEST_F(ICalendarInviteTest, GoldenFilesAreWrittenByteForByte) {
    // With this variable set, to any value, the test writes the files instead of comparing them,
    // so such a run proves nothing about the bytes.
    const bool update = qEnvironmentVariableIsSet("ORVO_UPDATE_GOLDEN");
    for (const Golden& golden : goldens()) {
        const QByteArray written =
            ICalendarInvite::make(golden.event, golden.method, kNow).toUtf8();
        QFile file(goldenPath(golden.file));
        if (update) {
            // Opened without QIODevice::Text, here and for reading, so that CR LF is not
            // translated on the way. WriteOnly also empties an existing file.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << golden.file;
            file.write(written);
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.file;
        // Compared as bytes, so a moved fold or a reordered property fails even if a reader would
        // find the same event.
        EXPECT_EQ(written, file.readAll()) << golden.file;
    }
}

TEST_F(ICalendarInviteTest, GoldenFilesReadBackFieldByField) {
    for (const Golden& golden : goldens()) {
        QFile file(goldenPath(golden.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.file;
        // Reads the stored file and not a fresh text, so wrong output that was saved as golden
        // still fails against the values set by hand.
        const ReadInvite read = readInvite(QString::fromUtf8(file.readAll()));
        const ICalendarEvent& event = golden.event;

        EXPECT_EQ(read.errors, 0) << golden.file;
        EXPECT_EQ(read.eventCount, 1) << golden.file;
        EXPECT_EQ(read.method, ICalendarInvite::rawValue(golden.method)) << golden.file;
        EXPECT_EQ(read.uid, event.uid) << golden.file;
        EXPECT_EQ(read.summary, event.title) << golden.file;
        EXPECT_EQ(read.location, event.location) << golden.file;
        EXPECT_EQ(read.description, event.notes) << golden.file;
        // Compared in encoded form, as that is what the file holds; an event without a link must
        // have no URL property.
        EXPECT_EQ(read.url, event.url ? std::optional(QString::fromUtf8(event.url->toEncoded()))
                                      : std::nullopt)
            << golden.file;
        EXPECT_EQ(read.sequence, event.sequence) << golden.file;
        // Only free time is transparent. Busy and unset availability both read as opaque.
        EXPECT_EQ(read.transp, event.availability == EventAvailability::free
                                   ? QStringLiteral("TRANSPARENT")
                                   : QStringLiteral("OPAQUE"))
            << golden.file;
        // Also checked for events that do not repeat, where both sides must be unset.
        EXPECT_EQ(read.rule, golden.rule) << golden.file;
        if (event.isAllDay) {
            // Whole days are compared as dates, since no moment or zone is written for them; timed
            // events are checked by zone and instant instead.
            EXPECT_EQ(read.startDate, golden.startDate) << golden.file;
            EXPECT_EQ(read.endDate, golden.endDate) << golden.file;
        } else {
            EXPECT_EQ(read.tzid, event.timeZone.identifier()) << golden.file;
            EXPECT_EQ(read.start, event.start) << golden.file;
            EXPECT_EQ(read.end, event.end) << golden.file;
        }
        if (golden.method == Method::request) {
            // Stops before the pointer-like access below when no organizer was read.
            ASSERT_TRUE(read.organizer) << golden.file;
            EXPECT_EQ(read.organizer->address, event.organizer->email) << golden.file;
            EXPECT_EQ(read.organizer->commonName, event.organizer->name) << golden.file;
            // The loop uses one index for both lists, so they must have the same length first.
            // Attendees are expected in the event's order.
            ASSERT_EQ(read.attendees.size(), event.attendees.size()) << golden.file;
            for (std::size_t index = 0; index < event.attendees.size(); ++index) {
                EXPECT_EQ(read.attendees[index].address, event.attendees[index].email);
                EXPECT_EQ(read.attendees[index].commonName, event.attendees[index].name);
            }
        } else {
            EXPECT_FALSE(read.organizer) << golden.file;
            EXPECT_TRUE(read.attendees.empty()) << golden.file;
        }
    }
}

} // namespace
