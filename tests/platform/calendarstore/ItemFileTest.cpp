/*
 * Tests parseItemFile from text to result: which files it refuses with MalformedItemFile, which it
 * marks as safe to rewrite, and what it reads from the others. Small builders wrap test lines in a
 * calendar with one event, repeat them or fold them, so that a case can be made very large or very
 * deep from a short description. Inputs that could keep the parser busy for long run through
 * finishesWithin, which turns a hang into a failed expectation. Refusal tests are paired with
 * tests of big but ordinary files, so a limit can be neither dropped nor tightened too far
 * unnoticed.
 */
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

// `inside` has to end with its own line break, because END:VEVENT is joined straight onto it. The
// title "Kept" is what later tests look for to see that the event itself was read.
QByteArray eventWith(const QByteArray& inside) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260101T090000Z\r\n"
           "SUMMARY:Kept\r\n" +
           inside + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The text folded as calendar programs write it: lines of 75 bytes at most.
QByteArray folded(const QByteArray& line) {
    // The first line takes 75 bytes and each further one 74, as the space that marks a
    // continuation counts too. A line of 150 bytes becomes lines of 75, 75 and 2 bytes, not
    // counting the breaks.
    QByteArray text = line.left(75);
    for (qsizetype at = 75; at < line.size(); at += 74)
        text += "\r\n " + line.mid(at, 74);
    return text + "\r\n";
}

// Runs the work on a thread of its own; false when it has not finished in time. Work that
// hangs is left behind, so that the test fails instead of hanging.
bool finishesWithin(std::chrono::seconds limit, std::function<void()> work) {
    // The promise is shared with the detached thread, so it still exists when the work ends after
    // this function has given up waiting and returned.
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
    // Rethrows in the calling thread whatever the work threw, so an unexpected exception fails the
    // test there instead of ending the process from the detached thread.
    future.get();
    return true;
}

TEST(ItemFile, RefusesWhatCannotStandAsOneItem) {
    // The binary and UTF-16 texts contain NUL bytes, so their lengths are given explicitly (32 and
    // 14); otherwise the text would stop at the first NUL. The event and the reminder share a UID
    // and are still refused, since they are of different kinds. The recurrence cases combine a
    // month with a day it does not have, which leaves a rule without a single matching date,
    // whatever its frequency or count.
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
    // `extra` goes inside the event, written with LF. `safe` is the expected flag: these files are
    // all read without an exception, and the flag alone tells whether writing them back would keep
    // their content.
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
        {"an error line written by an earlier reader", "X-LIC-ERROR:kept\n", true},
    };
    for (const auto& c : cases) {
        for (const char* end : {"\n", "\r\n", "\r"}) {
            QByteArray text = QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T090000Z\n") +
                              c.extra + "END:VEVENT\nEND:VCALENDAR\n";
            // Converts the frame and the extra lines together, so the whole text uses one kind of
            // line ending.
            text.replace("\n", end);
            EXPECT_EQ(parseItemFile(text).safeToRewrite, c.safe) << c.what << ", lines ending in " << QByteArray(end).toHex().constData();
        }
    }
}

TEST(ItemFile, RefusesComponentsNestedDeeperThanCalendarsNestThem) {
    const int deep = 100'000;
    // The depth has to be counted on unfolded lines and without regard to case: "BEG", a fold and
    // "IN:X-A" open a component just as "begin:X-A" does. Components that are never closed count
    // as well.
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

// However its lines end, a file is read as deep as libical would build it: the check before
// libical takes the same lines as libical's reader.
TEST(ItemFile, NestingIsCheckedWhateverTheLinesEndWith) {
    struct Ending {
        const char* what;
        QByteArray outer;  // the calendar's and the event's lines
        QByteArray begins; // the nested BEGIN lines
        QByteArray ends;   // the nested END lines
    } endings[] = {
        {"LF", "\n", "\n", "\n"},
        {"CRLF", "\r\n", "\r\n", "\r\n"},
        {"CR alone", "\r", "\r", "\r"},
        {"LF, then CR alone past the last LF", "\r\n", "\n", "\r"},
    };
    // The calendar and the event are two levels; calendars nest no deeper than 32.
    for (const int depth : {31, 33, 20'000, 80'000}) {
        for (const Ending& ending : endings) {
            // Depth 31 gives 29 nested components and is read; depth 33 gives 31 and is refused.
            // The two large depths show that the refusal also comes in time when the nesting is
            // extreme.
            const int nested = depth - 2;
            QByteArray text = "BEGIN:VCALENDAR" + ending.outer + "VERSION:2.0" + ending.outer +
                              "BEGIN:VEVENT" + ending.outer + "UID:a" + ending.outer +
                              "DTSTART:20260101T090000Z" + ending.outer;
            text += repeated("BEGIN:X" + ending.begins, nested);
            // An END closes the innermost component whatever it names.
            text += repeated("END:" + ending.ends, nested);
            text += "END:VEVENT" + ending.ends + "END:VCALENDAR" + ending.ends;
            const bool read = depth <= 32;
            bool refused = false;
            EXPECT_TRUE(finishesWithin(std::chrono::seconds(10), [&] {
                try {
                    // Only MalformedItemFile counts as a refusal. Another exception leaves through
                    // finishesWithin and fails the test, so it cannot pass for the expected
                    // result.
                    EXPECT_EQ(parseItemFile(text).uid(), QStringLiteral("a"));
                } catch (const MalformedItemFile&) {
                    refused = true;
                }
            })) << ending.what << " at depth " << depth;
            EXPECT_EQ(refused, !read) << ending.what << " at depth " << depth;
        }
    }
}

// A file that would cost libical more than any item's file is refused before libical reads
// it, in a time that does not grow with what it holds.
TEST(ItemFile, RefusesFilesThatHoldMoreThanAnItemDoes) {
    const QByteArray thirtyValues = "CATEGORIES:" + repeated("tag,", 29) + "tag\r\n";
    // Each case is large in a different measure: properties, values, components, parameters or the
    // length of a line. In "parameters copied into every value" the line has about 6 KB, but 1,000
    // parameters for each of 1,001 values make 1,001,000 copies, so the size of the text alone
    // does not show the cost. Removing the LF from CRLF text leaves lines that end in CR alone.
    struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"1.5 million short properties", eventWith(repeated("X-A:1\r\n", 1'500'000))},
        {"1.5 million short properties, lines ending in CR alone",
         eventWith(repeated("X-A:1\r", 1'500'000)).replace('\n', "")},
        {"145,000 lines of 30 categories", eventWith(repeated(thirtyValues, 145'000))},
        {"655,000 sibling components", eventWith(repeated("BEGIN:X-A\r\nEND:X-A\r\n", 655'000))},
        {"one property of 2.5 million parameters",
         eventWith("X-A" + repeated(";P=1", 2'500'000) + ":1\r\n")},
        {"one property of 2.5 million parameters, folded",
         eventWith(folded("X-A" + repeated(";P=1", 2'500'000) + ":1"))},
        {"parameters copied into every value",
         eventWith("X-A" + repeated(";P=1", 1'000) + ":" + repeated("1,", 1'000) + "1\r\n")},
        {"a million values, folded", eventWith(folded("X-A:" + repeated("1,", 1'000'000) + "1"))},
        {"9 MiB of notes on one line, unfolded",
         eventWith("DESCRIPTION:" + QByteArray(9 * 1024 * 1024, 'x') + "\r\n")},
    };
    for (const Case& c : cases) {
        // The time limit is part of the expectation: a refusal that comes after the costly work
        // has been done fails here too.
        EXPECT_TRUE(finishesWithin(std::chrono::seconds(5), [&] {
            EXPECT_THROW(parseItemFile(c.text), MalformedItemFile) << c.what;
        })) << c.what;
    }
}

// Files as calendar programs write them are read up to the store's file size limit: an inline
// attachment folded into short lines, long lists.
TEST(ItemFile, FilesAsCalendarsWriteThemAreReadUpToTheSizeLimit) {
    const QByteArray attach = "ATTACH;FMTTYPE=application/pdf;ENCODING=BASE64;VALUE=BINARY;"
                              "X-FILENAME=\"Agenda.pdf\":";
    // Base64 turns 3 bytes into 4 characters, so `size` is the length of the encoded text. For
    // 1100 * 1024 = 1,126,400 characters, 844,800 bytes are encoded.
    const auto base64 = [](qsizetype size) { return QByteArray(size * 3 / 4, 'p').toBase64(); };
    QByteArray overrides;
    // Builds 27 overrides, for 2 to 28 February 2026. The day is padded to two digits, as in
    // 20260202, because a date in iCalendar has a fixed width. The UID is the event's own, which
    // makes them part of its series and not further items.
    for (int day = 2; day <= 28; ++day)
        overrides += QByteArrayLiteral("BEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:202602") +
                     QByteArray::number(day).rightJustified(2, '0') +
                     "T090000Z\r\nDTSTART:20260301T090000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    // The 9 MiB of notes are accepted here because they are folded, while the same notes on a
    // single line are refused in the test above. The exception dates stay on one unfolded line of
    // about 170 KB, which has to be read as well.
    struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a PDF of 800 KB, folded", eventWith(folded(attach + base64(1100 * 1024)))},
        {"a 9 MiB attachment, folded", eventWith(folded(attach + base64(9 * 1024 * 1024)))},
        {"9 MiB of notes, folded, lines ending in CR alone",
         eventWith(folded("DESCRIPTION:" + QByteArray(9 * 1024 * 1024, 'x'))).replace('\n', "")},
        {"10,000 exception dates",
         eventWith("RRULE:FREQ=DAILY\r\nEXDATE:" + repeated("20270101T090000Z,", 9'999) +
                   "20270101T090000Z\r\n")},
        {"2,000 attendees", eventWith(repeated("ATTENDEE;CN=\"Doe, Jo\";PARTSTAT=ACCEPTED;ROLE=REQ-"
                                               "PARTICIPANT;RSVP=TRUE:mailto:jo@example.org\r\n",
                                               2'000))},
        {"a series with its overrides",
         eventWith("RRULE:FREQ=DAILY\r\n").replace("END:VCALENDAR", QByteArray(overrides + "END:VCALENDAR"))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(finishesWithin(std::chrono::seconds(10), [&] {
            const ItemFile file = parseItemFile(c.text);
            ASSERT_TRUE(file.master) << c.what;
            // The overrides are titled "Moved", so this also shows that the master is the event
            // without a RECURRENCE-ID.
            EXPECT_EQ(file.master->title, QStringLiteral("Kept")) << c.what;
        })) << c.what;
    }
}

TEST(ItemFile, NestingAndLinesAsCalendarsWriteThemAreRead) {
    // 600 KiB on one unfolded line has to pass, although 9 MiB on one line is refused. Together
    // with the calendar and the event, X-A, X-B and X-C make five levels, well within the 32
    // allowed.
    const QByteArray value(600 * 1024, 'x');
    const QByteArray text = eventWith(
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
        "BEGIN:X-A\r\nBEGIN:X-B\r\nBEGIN:X-C\r\nX-D:1\r\nEND:X-C\r\nEND:X-B\r\nEND:X-A\r\n"
        "DESCRIPTION:" + value + "\r\n" + folded("X-NOTE:" + value));
    const ItemFile file = parseItemFile(text);
    ASSERT_TRUE(file.master);
    EXPECT_EQ(file.master->title, QStringLiteral("Kept"));
    ASSERT_TRUE(file.master->notes);
    // Comparing the length shows that the long line was neither cut nor lost bytes between reads.
    EXPECT_EQ(file.master->notes->size(), value.size());
}

// A file's own zone whose rules would have libical work out a change for every second (or
// minute, hour, day) since they began is read at the zone's standard offset; a zone the
// system knows by the same name is the system's.
TEST(ItemFile, ZoneRulesThatChangeTooOftenAreReadAtTheZonesStandardOffset) {
    // `utcHour` is the UTC hour expected for 10:00 local time on 17 July 2026. It is 9 at the
    // standard offset of +0100 and 8 when daylight time at +0200 is in force. The long yearly rule
    // names 12 months, 28 days and 24 hours, which is 8,064 changes a year, so looking at FREQ
    // alone would not catch it. The once-a-year case makes sure that ordinary zone rules are still
    // followed.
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
        // Every case has the same ordinary daylight rule, starting on the last Sunday of March, so
        // July falls in daylight time unless the zone is read at its standard offset.
        const QByteArray text =
            QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:") + c.tzid +
            "\r\nBEGIN:STANDARD\r\nDTSTART:" + c.standardStart + "\r\nRRULE:" + c.standardRule +
            "\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=" +
            c.tzid + ":20260717T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        auto start = std::make_shared<Date>();
        // The text and the shared result are captured by value, because the thread may still be
        // running after a timeout, when this round's variables are gone.
        const bool finished = finishesWithin(std::chrono::seconds(10), [text, start] {
            const ItemFile file = parseItemFile(text);
            *start = file.master->start->instant(TimeZone::utc());
        });
        ASSERT_TRUE(finished) << c.what;
        // 1,784,246,400 is midnight UTC on 17 July 2026. With `utcHour` 9, 32,400 seconds are
        // added, giving 09:00 UTC.
        EXPECT_EQ(start->secondsSince1970(),
                  Date::fromSecondsSince1970(1'784'246'400 + c.utcHour * 3600).secondsSince1970())
            << c.what;
    }
}

TEST(ItemFile, AUtf8ByteOrderMarkIsNoPartOfTheText) {
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // after it, and the B and E of BEGIN are hex digits. If the mark were kept as text, the first
    // line would no longer be BEGIN:VCALENDAR.
    const ItemFile file =
        parseItemFile("\xEF\xBB\xBF"
                      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260101T000000Z\n"
                      "SUMMARY:Caf\xC3\xA9\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_TRUE(file.master);
    EXPECT_EQ(file.master->title, QStringLiteral("Caf\u00e9"));
    // Leaving out the mark does not count as losing content, so the file may still be written
    // back.
    EXPECT_TRUE(file.safeToRewrite);
}

} // namespace
