#include "platform/calendarstore/ItemFile.h"

#include <gtest/gtest.h>

using namespace orvo::platform::calendarstore;

namespace {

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
