/*
 * Holds the plain page reader to one rule: it may give up, but whatever it returns must equal what
 * the general JSON reader makes of the same bytes. Each page goes first to readPlain() and, if
 * that succeeds, through generallyRead() to samePages(). The pages are a full Graph answer, a
 * table of odd ones with the expected choice for each, and thousands of randomly damaged copies of
 * the full answer.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"

#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <optional>

using orvo::core::GraphDeltaItem;
using orvo::core::GraphDeltaPage;
using orvo::platform::JsonError;

namespace {

// What the general reader makes of the bytes, as the Graph client calls it; none when it
// refuses them.
std::optional<GraphDeltaPage> generallyRead(const QByteArray& bytes) {
    // A top-level array is passed on as an array, so fromJson() itself decides about it. Only
    // JsonError counts as a refusal; another exception would escape and fail the test.
    try {
        const QJsonDocument document = orvo::platform::json::parse(bytes);
        return GraphDeltaPage::fromJson(document.isObject() ? QJsonValue(document.object())
                                                            : QJsonValue(document.array()));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// Both events may be absent, as for a removed entry; an absent event equals only another absent
// one.
bool sameItems(const GraphDeltaItem& a, const GraphDeltaItem& b) {
    return a.id == b.id && a.isRemoved == b.isRemoved && a.event == b.event;
}

bool samePages(const GraphDeltaPage& a, const GraphDeltaPage& b) {
    // With both end iterators given, std::equal also compares the lengths, so a page that lost its
    // last item is not taken for equal.
    return a.nextLink == b.nextLink && a.deltaLink == b.deltaLink &&
           std::equal(a.value.begin(), a.value.end(), b.value.begin(), b.value.end(), sameItems);
}

// A page as Graph sends it: a changed event with every member an event has, a removed one
// and links.
const QByteArray graphPage = R"json({
  "@odata.context": "https://graph.microsoft.com/v1.0/$metadata#Collection(event)",
  "@odata.nextLink": "https://graph.microsoft.com/v1.0/me/calendarView/delta?$skiptoken=a%2Bb",
  "value": [
    {"@odata.type": "#microsoft.graph.event", "@odata.etag": "W/\"DwAAABYAAAA=\"",
     "id": "AAMkAGI2TG93AAA=", "iCalUId": "040000008200E00074C5B7101A82E008",
     "subject": "Reuni\u00e3o \"trimestral\" \ud83d\ude00 ✓", "bodyPreview": "Line 1\r\nLine 2",
     "body": {"contentType": "html", "content": "<p>Agenda</p>"},
     "start": {"dateTime": "2024-05-01T09:00:00.0000000", "timeZone": "UTC"},
     "end": {"dateTime": "2024-05-01T10:00:00.0000000", "timeZone": "UTC"},
     "isAllDay": false, "isCancelled": false, "isOrganizer": true,
     "location": {"displayName": "Room 4.12", "locationType": "default", "address": {}},
     "webLink": "https://outlook.office365.com/owa/?itemid=AAMk\u0026exvsurl=1",
     "isOnlineMeeting": true, "onlineMeeting": {"joinUrl": "https://teams.microsoft.com/l/1"},
     "onlineMeetingUrl": null,
     "attendees": [{"type": "required", "status": {"response": "accepted",
                    "time": "0001-01-01T00:00:00Z"},
                    "emailAddress": {"name": "Bruno Reis", "address": "bruno@contoso.com"}},
                   {"type": "optional", "status": null,
                    "emailAddress": {"name": null, "address": "c@contoso.com"}}],
     "organizer": {"emailAddress": {"name": "Ana Lima", "address": "ana@contoso.com"}},
     "responseStatus": {"response": "organizer", "time": "0001-01-01T00:00:00Z"},
     "type": "occurrence", "seriesMasterId": "AAMkMaster=", "importance": "high",
     "showAs": "busy", "categories": ["Blue category", "Red"], "isReminderOn": true,
     "reminderMinutesBeforeStart": 15, "sensitivity": "normal", "originalStartTimeZone": "UTC",
     "recurrence": null, "hasAttachments": false, "sequence": 3, "score": -1.25},
    {"id": "AAMkRemoved=", "@removed": {"reason": "deleted"}},
    {"id": "AAMkSparse=", "start": {"dateTime": "x", "timeZone": ""},
     "end": {"timeZone": "W. Europe Standard Time", "dateTime": "2024-05-01T10:00:00"},
     "attendees": [], "categories": []}
  ]
})json";

TEST(GraphDeltaPage, AGraphPageReadsPlainlyAndAsTheGeneralReaderReadsIt) {
    // The subject in this page mixes an escaped letter, escaped quotes, a surrogate pair and a
    // character in raw UTF-8, so each way of writing text is decoded once. Nulls, nested objects,
    // a negative fraction and unknown members have to be passed over without giving up.
    const auto plain = GraphDeltaPage::readPlain(graphPage);
    const auto general = generallyRead(graphPage);
    // Both must hold a page before they are dereferenced below, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(plain);
    ASSERT_TRUE(general);
    EXPECT_TRUE(samePages(*plain, *general));
    ASSERT_EQ(plain->value.size(), 3u);
    EXPECT_EQ(plain->value[0].event->subject,
              QString::fromUtf8("Reuni\xc3\xa3o \"trimestral\" \xf0\x9f\x98\x80 \xe2\x9c\x93"));
    EXPECT_TRUE(plain->value[1].isRemoved);
    EXPECT_FALSE(plain->value[1].event);
}

// Each case is read both ways: either the plain reader gives up, or it gives what the
// general reader gives.
TEST(GraphDeltaPage, ThePlainReaderNeverDisagreesWithTheGeneralOne) {
    // readsPlainly pins down which pages the plain reader accepts. Without it, a reader that gave
    // up on everything would satisfy the comparison too.
    struct Case {
        const char* shows;
        QByteArray page;
        bool readsPlainly;
    };
    // Only the two members, with no braces, so that each case can put its own members in front of
    // them and close the object itself.
    const QByteArray event =
        R"("start": {"dateTime": "2024-05-01T09:00:00", "timeZone": "UTC"},
           "end": {"dateTime": "2024-05-01T10:00:00", "timeZone": "UTC"})";
    // Wraps one item as the whole value array, followed by a delta link, so the reader also has to
    // find its way on after the item.
    const auto page = [](const QByteArray& item) -> QByteArray {
        return QByteArray(R"({"value": [)") + item + R"(], "@odata.deltaLink": "https://d"})";
    };
    // Giving up is the expected answer wherever the two readers might part ways: repeated members,
    // escaped keys, wrong types and 15.0 where a whole number is usual. A removed entry is known
    // by the presence of its key, so even null marks it. The truncated page loses its last three
    // bytes and so ends inside the link's text.
    const Case cases[] = {
        {"plain event", page(R"({"id": "a", )" + event + "}"), true},
        {"removed entry with any value", page(R"({"id": "a", "@removed": null})"), true},
        {"removed entry with odd members",
         page(R"({"@removed": {}, "id": "a", "start": 5, "subject": 1})"), false},
        {"entry without start", page(R"({"id": "a", "end": {"dateTime": "", "timeZone": ""}})"),
         true},
        {"entry without id", page("{" + event + "}"), false},
        {"id of another type", page(R"({"id": 5, )" + event + "}"), false},
        {"subject of another type", page(R"({"id": "a", "subject": true, )" + event + "}"), false},
        {"null start", page(R"({"id": "a", "start": null, "end": null})"), false},
        {"start without its zone",
         page(R"({"id": "a", "start": {"dateTime": ""}, "end": {"dateTime": "", "timeZone": ""}})"),
         false},
        {"attendee without address", page(R"({"id": "a", "attendees": [{}], )" + event + "}"),
         false},
        {"attendee that is no object", page(R"({"id": "a", "attendees": [1], )" + event + "}"),
         false},
        {"category that is null", page(R"({"id": "a", "categories": [null], )" + event + "}"),
         false},
        {"fractional reminder",
         page(R"({"id": "a", "reminderMinutesBeforeStart": 15.0, )" + event + "}"), false},
        {"member twice, the last one wins there",
         page(R"({"id": "a", "subject": "1", "subject": "2", )" + event + "}"), false},
        {"removed twice", page(R"({"id": "a", "@removed": {}, "@removed": {}})"), false},
        {"escaped key", page(R"({"id": "a", "subj\u0065ct": "x", )" + event + "}"), false},
        {"item that is no object", page("5"), false},
        {"no value", R"({"@odata.deltaLink": "https://d"})", false},
        {"value twice", R"({"value": [], "value": []})", false},
        {"null links", R"({"value": [], "@odata.nextLink": null, "@odata.deltaLink": null})", true},
        {"link of another type", R"({"value": [], "@odata.nextLink": 5})", false},
        {"array page", R"([{"value": []}])", false},
        {"truncated", page(R"({"id": "a", )" + event + "}").chopped(3), false},
    };
    for (const Case& item : cases) {
        const auto plain = GraphDeltaPage::readPlain(item.page);
        EXPECT_EQ(plain.has_value(), item.readsPlainly) << item.shows;
        // A page the plain reader gave up on needs no comparison, since giving up is allowed.
        if (plain) {
            const auto general = generallyRead(item.page);
            // Accepting a page the general reader refuses is a disagreement too, and stops the
            // test before the empty result is used.
            ASSERT_TRUE(general) << item.shows;
            EXPECT_TRUE(samePages(*plain, *general)) << item.shows;
        }
    }
}

TEST(GraphDeltaPage, DamagedPagesReadPlainlyOnlyAsTheGeneralReaderReadsThem) {
    // The fixed seed makes each run damage the pages in the same way, so a failure can be
    // repeated.
    QRandomGenerator random(38);
    int readPlainly = 0;
    for (int round = 0; round < 3'000; ++round) {
        QByteArray damaged = graphPage;
        // bounded() excludes its upper limit, so this gives one to three changes. Each round
        // starts from a fresh copy, and damage does not pile up across rounds.
        const int changes = 1 + static_cast<int>(random.bounded(3));
        for (int change = 0; change < changes; ++change) {
            // Drawn anew for each change because the size moves with every removal and insertion.
            // At most 12 bytes go in a round, so the page cannot become empty.
            const auto at = static_cast<qsizetype>(random.bounded(damaged.size()));
            switch (random.bounded(3)) {
            case 0:
                // Any byte value may come up, including zero and bytes that are not valid UTF-8.
                damaged[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                // Takes out one to four bytes; near the end, remove() stops at the last byte.
                damaged.remove(at, 1 + static_cast<qsizetype>(random.bounded(4)));
                break;
            default:
                // The string holds 12 characters that carry meaning in JSON, so an index from 0 to
                // 11 stays clear of its terminating zero. Such characters shift structure and
                // numbers more often than random bytes do.
                damaged.insert(at, "\"{}[],:\\0e.-"[random.bounded(12)]);
            }
        }
        const auto plain = GraphDeltaPage::readPlain(damaged);
        if (!plain)
            continue;
        // Counted so that the check after the loop can tell a real comparison from a run in which
        // nearly every page was given up on.
        ++readPlainly;
        const auto general = generallyRead(damaged);
        ASSERT_TRUE(general) << damaged.constData();
        ASSERT_TRUE(samePages(*plain, *general)) << damaged.constData();
    }
    // Most single changes fall inside texts, so a good share still reads plainly.
    EXPECT_GT(readPlainly, 300);
}

} // namespace
