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
        {"two calendars", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:VEVENT\nEND:VCALENDAR\n"
                          "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:b\nDTSTART:20260101T000000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"two items", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:b\nDTSTART:20260101T000000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"an event and a reminder", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\nEND:VEVENT\n"
                                    "BEGIN:VTODO\nUID:a\nEND:VTODO\nEND:VCALENDAR\n"},
        {"an event without start", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nSUMMARY:x\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"a start that is no date", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:tomorrow\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"a day that does not exist", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260231T090000Z\nEND:VEVENT\nEND:VCALENDAR\n"},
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

} // namespace
