/*
 * Checks GraphCalendarService's reads of calendars and events against a scripted local server. The
 * reading tests queue replies by method and path, start the call, wait for its outcome, then
 * inspect both the result and the requests the server recorded. Replies must be queued before the
 * call, and links to further pages are built from the server's own base URL so that they lead back
 * to it. The cap test also watches the Graph log through a process-wide Qt message handler, whose
 * counters are static.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

using orvo::core::GraphCalendarService;
using orvo::test::GraphServiceFixture;
using orvo::test::ScriptedReply;
using orvo::test::waitForOutcome;

namespace {

// Counts the error lines of the Graph log while it lives.
class GraphLogCounter {
public:
    // A Qt message handler is a plain function without a context pointer, so the tally has to be
    // static. The count restarts with each new counter, but last keeps its old text until another
    // matching line arrives.
    GraphLogCounter() {
        count = 0;
        previous_ = qInstallMessageHandler(&GraphLogCounter::handle);
    }
    // Puts the former handler back. Counters that overlap must end in reverse order of creation,
    // or a dead counter's handler would be installed again.
    ~GraphLogCounter() { qInstallMessageHandler(previous_); }
    GraphLogCounter(const GraphLogCounter&) = delete;
    GraphLogCounter& operator=(const GraphLogCounter&) = delete;

    static inline int count = 0;
    static inline QString last;

private:
    // Both the level and the category must match. Everything else is swallowed, not passed to
    // previous_, so other Qt log output is silent while a counter lives.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtCriticalMsg &&
            QLatin1String(context.category) == QLatin1String("com.mavelin.orvo.agenda.graph")) {
            ++count;
            last = text;
        }
    }
    QtMessageHandler previous_;
};

// Ids run on from first, so eventsPage(250, 250, ...) holds "250" to "499". A count of 0 gives an
// empty "value" array, and without nextLink the key is left out, which marks the last page.
QJsonObject eventsPage(int first, int count, const std::optional<QString>& nextLink) {
    QJsonArray items;
    for (int index = first; index < first + count; ++index)
        items.append(orvo::test::eventJson(QString::number(index)));
    QJsonObject page{{QStringLiteral("value"), items}};
    if (nextLink)
        page.insert(QStringLiteral("@odata.nextLink"), *nextLink);
    return page;
}

const QString kView = QStringLiteral("me/calendars/cal/calendarView");

// 600 events in pages of 250, linked by "@odata.nextLink".
void scriptSixHundredEvents(GraphServiceFixture& fixture) {
    const QString base = fixture.server.baseURL().toString();
    fixture.server.reply("GET", kView,
                         ScriptedReply::json(eventsPage(0, 250, base + QStringLiteral("/view2"))));
    fixture.server.reply(
        "GET", QStringLiteral("view2"),
        ScriptedReply::json(eventsPage(250, 250, base + QStringLiteral("/view3"))));
    fixture.server.reply("GET", QStringLiteral("view3"),
                         ScriptedReply::json(eventsPage(500, 100, std::nullopt)));
}

} // namespace

TEST(GraphCalendarReads, EventFieldsAreTheTwentyFourInOrder) {
    const QStringList fields = GraphCalendarService::eventFields().split(u',');
    // ASSERT rather than EXPECT, because the indexed reads below need a list of that length.
    ASSERT_EQ(fields.size(), 24);
    EXPECT_EQ(fields.first(), QStringLiteral("id"));
    EXPECT_EQ(fields[3], QStringLiteral("bodyPreview"));
    // split gives whole names, so this looks for the exact field "body" and is not misled by
    // "bodyPreview".
    EXPECT_FALSE(fields.contains(QStringLiteral("body")));
    EXPECT_EQ(fields.last(), QStringLiteral("reminderMinutesBeforeStart"));
}

TEST(GraphCalendarReads, CalendarsAreReadPageByPageWithTheirFields) {
    GraphServiceFixture fixture;
    const QString base = fixture.server.baseURL().toString();
    fixture.server.reply(
        "GET", QStringLiteral("me/calendars"),
        ScriptedReply::json(QJsonObject{
            {QStringLiteral("value"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                    {QStringLiteral("name"), QStringLiteral("Work")}}}},
            {QStringLiteral("@odata.nextLink"), QString(base + QStringLiteral("/calendars2"))}}));
    fixture.server.reply(
        "GET", QStringLiteral("calendars2"),
        ScriptedReply::json(QJsonObject{
            {QStringLiteral("value"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("b")},
                                    {QStringLiteral("name"), QStringLiteral("Home")}}}}}));

    const auto outcome = waitForOutcome(fixture.service->calendars());

    // value is read only after this check, since a failed read has nothing to dereference.
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.value->size(), 2u);
    EXPECT_EQ(outcome.value->at(1).name, QStringLiteral("Home"));
    // Only the first request is checked for the query: the second goes to the link the server
    // handed out.
    const auto& first = fixture.server.requests().front();
    EXPECT_EQ(first.query(QStringLiteral("$top")), QStringLiteral("100"));
    EXPECT_EQ(first.query(QStringLiteral("$select")),
              QStringLiteral("id,name,hexColor,color,canEdit,isDefaultCalendar,owner,"
                             "allowedOnlineMeetingProviders,defaultOnlineMeetingProvider"));
}

TEST(GraphCalendarReads, ACalendarViewAsksForThePeriodInUtc) {
    GraphServiceFixture fixture;
    // The id "a/b=" must stay a single path segment, so its slash becomes %2F and its equals sign
    // %3D.
    const QString path = QStringLiteral("me/calendars/a%2Fb%3D/calendarView");
    fixture.server.reply("GET", path, ScriptedReply::json(eventsPage(0, 0, std::nullopt)));
    // São Paulo is three hours behind UTC in May 2024, so local midnight on 1 May has to go out as
    // 03:00Z.
    const auto saoPaulo = orvo::test::gregorian("America/Sao_Paulo");

    const auto outcome = waitForOutcome(fixture.service->eventsPage(
        QStringLiteral("a/b="), orvo::test::wallTime(saoPaulo, 2024, 5, 1),
        orvo::test::wallTime(saoPaulo, 2024, 5, 2), 100));

    ASSERT_FALSE(outcome.error);
    // An empty page without a next link is a successful, complete read, not an error.
    EXPECT_TRUE(outcome.value->events.empty());
    EXPECT_FALSE(outcome.value->truncated);
    ASSERT_EQ(fixture.server.requests().size(), 1u);
    const auto& request = fixture.server.requests().front();
    EXPECT_EQ(request.path, path);
    EXPECT_EQ(request.query(QStringLiteral("startDateTime")),
              QStringLiteral("2024-05-01T03:00:00Z"));
    EXPECT_EQ(request.query(QStringLiteral("endDateTime")), QStringLiteral("2024-05-02T03:00:00Z"));
    // The page size is 250 although the caller's cap is 100: the cap does not shrink the page
    // asked for.
    EXPECT_EQ(request.query(QStringLiteral("$top")), QStringLiteral("250"));
    EXPECT_EQ(request.query(QStringLiteral("$orderby")), QStringLiteral("start/dateTime"));
    EXPECT_EQ(request.query(QStringLiteral("$select")), GraphCalendarService::eventFields());
}

TEST(GraphCalendarReads, TheCapStopsReadingAfterWholePages) {
    struct Case {
        qsizetype cap;
        std::size_t events;
        bool truncated;
        int logLines;
    };
    // With cap 250 the first page already reaches it while a link remains, so the result is
    // truncated. With 300, the first 250 are too few, the second page brings 500, and all 500 are
    // kept. With 600 the third page meets the cap exactly but has no link, so nothing is missing
    // and nothing is logged.
    const Case cases[] = {{250, 250, true, 1}, {300, 500, true, 1}, {600, 600, false, 0}};
    for (const Case& c : cases) {
        GraphServiceFixture fixture;
        scriptSixHundredEvents(fixture);
        // Created anew in each pass so that the count starts at zero for every case.
        GraphLogCounter log;

        const auto outcome = waitForOutcome(
            fixture.service->eventsPage(QStringLiteral("cal"), orvo::test::utc(2024, 5, 1),
                                        orvo::test::utc(2024, 6, 1), c.cap));

        ASSERT_FALSE(outcome.error) << c.cap;
        EXPECT_EQ(outcome.value->events.size(), c.events) << c.cap;
        EXPECT_EQ(outcome.value->truncated, c.truncated) << c.cap;
        EXPECT_EQ(GraphLogCounter::count, c.logLines) << c.cap;
        if (c.logLines > 0) {
            // The message names the cap that was asked for, not the number of events read: 300 in
            // the second case, though 500 came back.
            EXPECT_EQ(GraphLogCounter::last,
                      QStringLiteral("calendarView: teto de %1 eventos atingido "
                                     "(2024-05-01T00:00:00Z a 2024-06-01T00:00:00Z); o fim do "
                                     "período ficou de fora")
                          .arg(c.cap));
        }
    }
}

TEST(GraphCalendarReads, CancelledEventsAreDropped) {
    GraphServiceFixture fixture;
    // Three events go in: x is cancelled, z is left as eventJson builds it, and y says false
    // outright. Only x may vanish, and the order of the others must hold.
    QJsonObject cancelled = orvo::test::eventJson(QStringLiteral("x"));
    cancelled.insert(QStringLiteral("isCancelled"), true);
    QJsonObject kept = orvo::test::eventJson(QStringLiteral("y"));
    kept.insert(QStringLiteral("isCancelled"), false);
    fixture.server.reply(
        "GET", kView,
        ScriptedReply::json(QJsonObject{
            {QStringLiteral("value"),
             QJsonArray{cancelled, orvo::test::eventJson(QStringLiteral("z")), kept}}}));

    const auto outcome = waitForOutcome(fixture.service->events(
        QStringLiteral("cal"), orvo::test::utc(2024, 5, 1), orvo::test::utc(2024, 6, 1), 100));

    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.value->size(), 2u);
    EXPECT_EQ(outcome.value->at(0).id, QStringLiteral("z"));
    EXPECT_EQ(outcome.value->at(1).id, QStringLiteral("y"));
}

TEST(GraphCalendarReads, AnUnreadableEventFailsTheWholeRead) {
    GraphServiceFixture fixture;
    // The second item has an id and nothing else. The readable event before it must not come back
    // as a partial result, since a caller could take that for the full period.
    fixture.server.reply(
        "GET", kView,
        ScriptedReply::json(
            QJsonObject{{QStringLiteral("value"),
                         QJsonArray{orvo::test::eventJson(QStringLiteral("a")),
                                    QJsonObject{{QStringLiteral("id"), QStringLiteral("b")}}}}}));

    const auto outcome = waitForOutcome(fixture.service->events(
        QStringLiteral("cal"), orvo::test::utc(2024, 5, 1), orvo::test::utc(2024, 6, 1), 100));

    EXPECT_TRUE(orvo::test::holds<orvo::platform::JsonError>(outcome.error));
}
