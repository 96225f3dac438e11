#include "platform/calendarstore/ItemFile.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

namespace {

QByteArray repeated(const QByteArray& line, int times) {
    QByteArray text;
    text.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

QByteArray eventWith(const QByteArray& inside) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260101T090000Z\r\n"
           "SUMMARY:Kept\r\n" +
           inside + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The text folded as calendar programs write it: lines of 75 bytes at most.
QByteArray folded(const QByteArray& line) {
    QByteArray text = line.left(75);
    for (qsizetype at = 75; at < line.size(); at += 74)
        text += "\r\n " + line.mid(at, 74);
    return text + "\r\n";
}

// Runs the work on a thread of its own; false when it has not finished in time. Work that
// hangs is left behind, so that the test fails instead of hanging.
bool finishesWithin(std::chrono::seconds limit, std::function<void()> work) {
    auto finished = std::make_shared<std::promise<void>>();
    auto future = finished->get_future();
    std::thread([work = std::move(work), finished] {
        try {
            work();
            finished->set_value();
        } catch (...) {
            finished->set_exception(std::current_exception());
        }
    }).detach();
    if (future.wait_for(limit) != std::future_status::ready)
        return false;
    future.get();
    return true;
}

TEST(ItemFile, RefusesWhatCannotStandAsOneItem) {
    struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"not iCalendar", "hello"},
        {"binary", QByteArray("BEGIN:VCALENDAR\n\0\nEND:VCALENDAR\n", 32)},
        {"no item", "BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n"},
        {"two calendars", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:"
                          "VEVENT\nEND:VCALENDAR\n"
                          "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:b\nDTSTART:20260101T000000Z\nEND:"
                          "VEVENT\nEND:VCALENDAR\n"},
        {"two items", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:b\nDTSTART:20260101T000000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"an event and a reminder",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:VEVENT\n"
         "BEGIN:VTODO\nUID:a\nEND:VTODO\nEND:VCALENDAR\n"},
        {"an event without start",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nSUMMARY:x\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"a start that is no date",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:tomorrow\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"a day that does not exist", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:"
                                      "20260231T090000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"UTF-16 with its byte-order mark", QByteArray("\xFF\xFE"
                                                       "B\0E\0G\0I\0N\0:\0",
                                                       14)},
        {"Latin-1 text", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nSUMMARY:"
                         "Caf\xE9\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"every minute of 30 February",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T090000Z\n"
         "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"every second of 30 February, counted",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T090000Z\n"
         "RRULE:FREQ=SECONDLY;COUNT=3;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"every day of 30 February",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260101\n"
         "RRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"a reminder every hour of 31 April",
         "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:a\nDUE:20260101T090000Z\n"
         "RRULE:FREQ=HOURLY;BYMONTH=4;BYMONTHDAY=31\nEND:VTODO\nEND:VCALENDAR\n"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(parseItemFile(c.text), MalformedItemFile) << c.what;
}

TEST(ItemFile, FilesLibicalCannotKeepAreNotRewritten) {
    struct Case {
        const char* what;
        const char* extra;
        bool safe;
    } cases[] = {
        {"plain", "", true},
        {"an X- property with parameters", "X-ANYTHING;X-P=1;FOO=bar:value\n", true},
        {"an unknown property", "FUTURE-PROPERTY:value\n", false},
        {"an unknown component", "BEGIN:X-WIDGET\nX-A:1\nEND:X-WIDGET\n", false},
        {"a newer standard component", "BEGIN:VLOCATION\nUID:l\nEND:VLOCATION\n", false},
    };
    for (const auto& c : cases) {
        const QByteArray text = QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T090000Z\n") +
                                c.extra + "END:VEVENT\nEND:VCALENDAR\n";
        EXPECT_EQ(parseItemFile(text).safeToRewrite, c.safe) << c.what;
    }
}

TEST(ItemFile, RefusesComponentsNestedDeeperThanCalendarsNestThem) {
    const int deep = 100'000;
    struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"components nested 100,000 deep",
         eventWith(repeated("BEGIN:X-A\r\n", deep) + repeated("END:X-A\r\n", deep))},
        {"components opened 100,000 times and never closed", eventWith(repeated("begin:X-A\n", deep))},
        {"nesting hidden by folding the line", eventWith(repeated("BEG\r\n IN:X-A\r\n", deep) +
                                                         repeated("END:X-A\r\n", deep))},
    };
    for (const auto& c : cases)
        EXPECT_THROW(parseItemFile(c.text), MalformedItemFile) << c.what;
}

TEST(ItemFile, RefusesLinesLongerThanCalendarsWriteThem) {
    const QByteArray value = "DESCRIPTION:" + QByteArray(2 * 1024 * 1024, 'x');
    EXPECT_THROW(parseItemFile(eventWith(value + "\r\n")), MalformedItemFile);
    EXPECT_THROW(parseItemFile(eventWith(folded(value))), MalformedItemFile);
}

TEST(ItemFile, NestingAndLinesAsCalendarsWriteThemAreRead) {
    const QByteArray value(600 * 1024, 'x');
    const QByteArray text = eventWith(
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
        "BEGIN:X-A\r\nBEGIN:X-B\r\nBEGIN:X-C\r\nX-D:1\r\nEND:X-C\r\nEND:X-B\r\nEND:X-A\r\n"
        "DESCRIPTION:" + value + "\r\n" + folded("X-NOTE:" + value));
    const ItemFile file = parseItemFile(text);
    ASSERT_TRUE(file.master);
    EXPECT_EQ(file.master->title, QStringLiteral("Kept"));
    ASSERT_TRUE(file.master->notes);
    EXPECT_EQ(file.master->notes->size(), value.size());
}

// A file's own zone whose rules would have libical work out a change for every second (or
// minute, hour, day) since they began is read at the zone's standard offset; a zone the
// system knows by the same name is the system's.
TEST(ItemFile, ZoneRulesThatChangeTooOftenAreReadAtTheZonesStandardOffset) {
    struct Case {
        const char* what;
        const char* tzid;
        const char* standardStart;
        const char* standardRule;
        int utcHour;
    } cases[] = {
        {"every second", "Busy", "19700101T000000", "FREQ=SECONDLY", 9},
        {"every minute", "Busy", "19700101T000000", "FREQ=MINUTELY", 9},
        {"every hour", "Busy", "19700101T000000", "FREQ=HOURLY", 9},
        {"every day", "Busy", "19700101T000000", "FREQ=DAILY", 9},
        {"every hour of every day of the year", "Busy", "19700101T000000",
         "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,"
         "14,15,16,17,18,19,20,21,22,23,24,25,26,27,28;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,"
         "15,16,17,18,19,20,21,22,23",
         9},
        {"once a year, as zones change", "Busy", "16011028T030000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", 8},
        {"every second, named as a system zone", "Europe/Berlin", "19700101T000000", "FREQ=SECONDLY", 8},
    };
    for (const auto& c : cases) {
        const QByteArray text =
            QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:") + c.tzid +
            "\r\nBEGIN:STANDARD\r\nDTSTART:" + c.standardStart + "\r\nRRULE:" + c.standardRule +
            "\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" +
            c.tzid + ":20260717T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        auto start = std::make_shared<Date>();
        const bool finished = finishesWithin(std::chrono::seconds(10), [text, start] {
            const ItemFile file = parseItemFile(text);
            *start = file.master->start->instant(TimeZone::utc());
        });
        ASSERT_TRUE(finished) << c.what;
        EXPECT_EQ(start->secondsSince1970(),
                  Date::fromSecondsSince1970(1'784'246'400 + c.utcHour * 3600).secondsSince1970())
            << c.what;
    }
}

TEST(ItemFile, AUtf8ByteOrderMarkIsNoPartOfTheText) {
    const ItemFile file =
        parseItemFile("\xEF\xBB\xBF"
                      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\n"
                      "SUMMARY:Caf\xC3\xA9\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_TRUE(file.master);
    EXPECT_EQ(file.master->title, QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(file.safeToRewrite);
}

} // namespace
