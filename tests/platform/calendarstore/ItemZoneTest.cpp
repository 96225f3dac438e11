#include "platform/calendarstore/ItemZone.h"

#include "platform/calendarstore/ItemFile.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

namespace {

// The start of the file's event in UTC, or none when the file is skipped; parsed on a thread
// of its own so that a parse that never ends fails the test instead of hanging it.
struct Outcome {
    bool finished = false;
    std::optional<Date> start;
};

Outcome parseWithin(std::chrono::seconds limit, const QByteArray& text) {
    auto result = std::make_shared<std::promise<std::optional<Date>>>();
    auto future = result->get_future();
    std::thread([text, result] {
        try {
            const ItemFile file = parseItemFile(text);
            result->set_value(file.master->start->instant(TimeZone::utc()));
        } catch (const MalformedItemFile&) {
            result->set_value(std::nullopt);
        }
    }).detach();
    if (future.wait_for(limit) != std::future_status::ready)
        return {};
    return {true, future.get()};
}

// Changes at 19 hours of 28 days of every month from 2030: just within what one zone may cost
// up to the years libical works out.
const char* const denseRule = "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;"
                              "BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28;"
                              "BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18";

QByteArray zoneText(const QByteArray& tzid, const char* rule, int addedDates) {
    QByteArray text = "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
                      "\r\nBEGIN:STANDARD\r\nDTSTART:20300101T000000\r\nTZOFFSETFROM:+0100\r\n"
                      "TZOFFSETTO:+0100\r\n";
    if (rule)
        text += QByteArray("RRULE:") + rule + "\r\n";
    const QDateTime first(QDate(2031, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (int index = 0; index < addedDates; ++index)
        text += "RDATE:" + first.addSecs(index * 3600LL).toString(QStringLiteral("yyyyMMddTHHmmss")).toLatin1() +
                "\r\n";
    return text + "END:STANDARD\r\nEND:VTIMEZONE\r\n";
}

struct Zones {
    int count;
    const char* rule;
    int addedDates;
};

// A file defining the zones, whose one event starts in the first and names each other one by
// an added date.
QByteArray fileWith(const std::vector<Zones>& groups, const char* start) {
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    QByteArray dates;
    int zone = 0;
    for (const Zones& group : groups)
        for (int index = 0; index < group.count; ++index, ++zone) {
            const QByteArray tzid = "Own-" + QByteArray::number(zone);
            text += zoneText(tzid, group.rule, group.addedDates);
            dates += "RDATE;TZID=" + tzid + ":20260105T100000\r\n";
        }
    return text + "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Own-0:" + start + "\r\n" + dates +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The work libical does for a file's own zones is paid for from one budget for the whole
// file: many zones each within the bound of one, or a zone of many added dates, make the
// file one that is skipped, or read at a fixed offset, in bounded time.
TEST(ItemZone, TheZonesOfOneFileShareOneBudget) {
    const Date tenAtPlusOne = Date::fromSecondsSince1970(1'894'698'000); // 2030-01-15 09:00Z
    const struct {
        const char* what;
        std::vector<Zones> zones;
        std::optional<Date> start;
    } cases[] = {
        {"one zone within its bound", {{1, denseRule, 0}}, tenAtPlusOne},
        {"two zones within the file's budget", {{2, denseRule, 0}}, tenAtPlusOne},
        {"300 zones each within its bound", {{300, denseRule, 0}}, std::nullopt},
        {"30 zones each within its bound", {{30, denseRule, 0}}, std::nullopt},
        {"added dates count with the rules", {{2, denseRule, 0}, {1, nullptr, 70'000}}, std::nullopt},
        {"a zone of more added dates than a file holds properties is refused",
         {{1, nullptr, 120'000}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const Outcome outcome = parseWithin(std::chrono::seconds(20), fileWith(c.zones, "20300115T100000"));
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_EQ(outcome.start, c.start) << c.what;
    }
}

// libical works a zone's changes out up to the year asked for: a time centuries ahead in a
// zone just within its bound would cost many times that bound.
TEST(ItemZone, AFarFutureTimeCostsNoMoreThanANearOne) {
    const Outcome outcome = parseWithin(std::chrono::seconds(10), fileWith({{1, denseRule, 0}}, "25800717T100000"));
    ASSERT_TRUE(outcome.finished);
    // 2580-07-17 09:00Z.
    EXPECT_EQ(outcome.start, Date::fromSecondsSince1970(19'266'886'800));
}

} // namespace
