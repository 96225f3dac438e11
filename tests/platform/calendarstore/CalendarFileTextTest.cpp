/*
 * Checks that calendar text leaves the store with CRLF as its only line break. A table first tries
 * withCrlfLineEndsOnly on short byte strings. Then nine ways of writing through CalendarStore are
 * each run over four styles of line ends, 36 cases in all, every one with its own calendar folder
 * and a single item.ics. After each write the folder is read back: changed and new files are
 * scanned for stray breaks and overlong lines, and a rewritten item.ics must still hold the lines
 * that the change did not concern.
 */
#include "platform/calendarstore/CalendarFileText.h"

#include "tests/platform/calendarstore/StoreFixture.h"

#include <QDir>

#include <functional>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;

namespace {

TEST(CalendarFileText, OnlyCrlfEndsALine) {
    // A CR or LF stays only as half of a CR LF pair. In "A:b\r\r\n" the first CR is followed by
    // another CR and goes, while the second pairs with the LF and stays. In "A:b\n\rC:d" the two
    // stand in the wrong order, so both go and the text closes up to "A:bC:d".
    const struct Case {
        const char* what;
        QByteArray written;
        QByteArray expected;
    } cases[] = {
        {"lines and folds in CRLF stay", "A:b\r\nC:d\r\n e\r\n", "A:b\r\nC:d\r\n e\r\n"},
        {"a CR inside a value goes", "URL:https://a/x\ry\r\n", "URL:https://a/xy\r\n"},
        {"an LF inside a value goes", "URL:https://a/x\ny\r\n", "URL:https://a/xy\r\n"},
        {"a CR just before a line's CRLF goes", "A:b\r\r\nC:d\r\n", "A:b\r\nC:d\r\n"},
        {"a CR at the very end goes", "A:b\r\nC:d\r", "A:b\r\nC:d"},
        {"an LF then a CR is no CRLF", "A:b\n\rC:d\r\n", "A:bC:d\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withCrlfLineEndsOnly(c.written), c.expected) << c.what;
}

// Every write path of the store, over files that end their lines in each way the reader
// takes: each file it writes ends every line and fold in CRLF, keeps its lines within 75
// octets, and keeps the lines the change did not touch.
class CalendarFileLineEnds : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        // The address is the one in the ATTENDEE line of itemLines, so that the invitation case
        // can find the user among the attendees.
        makeAccount(QStringLiteral("local"), {{QStringLiteral("email"), "me@example.com"}});
    }

    // A line break in the text that is not CRLF, or a line longer than a line may be; empty
    // when there is none.
    static QString lineFault(const QByteArray& text) {
        // Checked first, so that the last line has a break too and the loop below measures it like
        // the others. Empty text fails here as well.
        if (!text.endsWith("\r\n"))
            return QStringLiteral("the last line has no CRLF");
        qsizetype lineStart = 0;
        for (qsizetype index = 0; index < text.size(); ++index) {
            // An LF met here stands alone, because the LF of a pair is skipped together with its
            // CR.
            const bool carriageReturn = text[index] == '\r';
            if (text[index] == '\n' ||
                (carriageReturn && (index + 1 == text.size() || text[index + 1] != '\n')))
                return QStringLiteral("a lone line break at byte %1").arg(index);
            if (!carriageReturn)
                continue;
            // The index stands on the CR, so the difference is the line's length without its
            // break. A line that starts at byte 10 with its CR at byte 85 has 75 octets and
            // passes; one more is a fault.
            if (index - lineStart > 75)
                return QStringLiteral("a line of %1 octets at byte %2")
                    .arg(index - lineStart)
                    .arg(lineStart);
            // The next line starts two bytes on; the extra step here and the loop's own step bring
            // the index there too.
            lineStart = index + 2;
            ++index;
        }
        return {};
    }

    // Joins folded lines and splits at LF, so each line keeps its CR. The caller looks for a line
    // with '\r' appended, and a line that ended in LF alone would not match.
    static QList<QByteArray> unfoldedLines(QByteArray text) {
        text.replace("\r\n ", "");
        return text.split('\n');
    }
};

// 102 octets, too long for one line of 75 even without the property name, so writing it needs a
// fold.
const QByteArray longNotes =
    "Bring the signed forms and the keys to the second office and the printed agenda for "
    "everyone who comes";

// The item's lines before its own closing line; a fold in the notes uses the file's breaks.
QList<QByteArray> itemLines(bool reminder, bool strayCarriageReturn) {
    // A daily series of five from 2 to 6 March 2026, so 4 March is its third day. The description
    // is cut after 60 octets, giving lines of 72 and 43; the second starts with two spaces, one
    // marking the fold and one belonging to the text.
    QList<QByteArray> lines{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"};
    if (reminder)
        lines << "BEGIN:VTODO"
              << "UID:plants"
              << "DTSTART:20260302T090000Z"
              << "DUE:20260302T100000Z"
              << "RRULE:FREQ=DAILY;COUNT=5"
              << "STATUS:NEEDS-ACTION"
              << "SUMMARY:Water the plants";
    else
        lines << "BEGIN:VEVENT"
              << "UID:standup"
              << "DTSTART:20260302T090000Z"
              << "DTEND:20260302T100000Z"
              << "RRULE:FREQ=DAILY;COUNT=5"
              << "SUMMARY:Stand-up"
              << "ORGANIZER:mailto:boss@example.com"
              << "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com";
    lines << "X-VENDOR-NOTE:kept as it is"
          << (strayCarriageReturn ? QByteArray("X-VENDOR-LINK;VALUE=URI:https://example.com/a\rb")
                                  : QByteArray("X-VENDOR-LINK;VALUE=URI:https://example.com/ab"))
          << "DESCRIPTION:" + longNotes.left(60) << " " + longNotes.mid(60)
          << (reminder ? "END:VTODO" : "END:VEVENT") << "END:VCALENDAR";
    return lines;
}

// As they read after unfolding, so the store may fold at another place. The link has no CR here
// even for the file that was written with one, since a CR inside a value is dropped.
const QList<QByteArray> untouchedLines = {"X-VENDOR-NOTE:kept as it is",
                                          "X-VENDOR-LINK;VALUE=URI:https://example.com/ab",
                                          "DESCRIPTION:" + longNotes};

struct LineEnds {
    const char* what;
    const char* lineEnd;
    bool mixed; // every other line ends in LF alone, and one value holds a CR
};

struct WritePath {
    const char* what;
    bool reminder;
    // False where the write adds an item beside item.ics, which must then stay the same byte for
    // byte, whatever its line ends.
    bool rewritesTheFile;
    std::function<void(CalendarStore&, const QString& id, const QString& calendarId)> write;
};

// Nine o'clock UTC is when each occurrence of the series starts, so this date also picks an
// occurrence.
Date day(int number) {
    return utc(2026, 3, number, 9);
}

// A missing occurrence is recorded as a failure and an empty event goes back, so the remaining
// cases still run.
Event occurrence(CalendarStore& store, const QString& id, int dayNumber) {
    const auto found = store.event(id, day(dayNumber));
    EXPECT_TRUE(found) << dayNumber;
    return found.value_or(Event{});
}

TEST_F(CalendarFileLineEnds, EveryWritePathEndsItsLinesInCrlf) {
    const LineEnds lineEnds[] = {
        {"CRLF", "\r\n", false},
        {"LF alone", "\n", false},
        {"CR alone", "\r", false},
        {"CRLF and LF mixed, a CR inside a value", "\r\n", true},
    };
    const WritePath paths[] = {
        {"one occurrence renamed", false, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             Event third = occurrence(store, id, 4);
             third.title = QStringLiteral("Retro");
             store.saveEvent(third, Span::thisEvent);
         }},
        {"the whole series moved an hour", false, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             // Starting from the first occurrence, futureEvents covers the whole series; the next
             // case uses the same span from the third day and so changes only the later part.
             Event first = occurrence(store, id, 2);
             first.start = utc(2026, 3, 2, 10);
             first.end = utc(2026, 3, 2, 11);
             store.saveEvent(first, Span::futureEvents);
         }},
        {"the series split at its third day", false, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             Event third = occurrence(store, id, 4);
             third.start = utc(2026, 3, 4, 8);
             third.end = utc(2026, 3, 4, 9);
             store.saveEvent(third, Span::futureEvents);
         }},
        {"one occurrence removed", false, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             store.removeEvent(occurrence(store, id, 3), Span::thisEvent);
         }},
        {"the user's answer to the invitation", false, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             Event first = occurrence(store, id, 2);
             for (Participant& attendee : first.attendees)
                 if (attendee.isCurrentUser)
                     attendee.status = ParticipantStatus::tentative;
             store.saveEvent(first, Span::futureEvents);
         }},
        {"a new event beside it", false, false,
         [](CalendarStore& store, const QString&, const QString& calendarId) {
             Event event;
             event.calendarId = calendarId;
             event.title = QStringLiteral("Lunch");
             // The notes need folding and hold a line break of their own. Written raw, that break
             // would be a lone LF, which lineFault reports.
             event.notes = QString::fromUtf8(longNotes + "\nand a second line");
             event.start = day(5);
             event.end = utc(2026, 3, 5, 10);
             store.saveEvent(event);
         }},
        {"a repeating reminder completed", true, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             Reminder reminder = store.reminder(id).value();
             reminder.isCompleted = true;
             store.saveReminder(reminder);
         }},
        {"a reminder renamed", true, true,
         [](CalendarStore& store, const QString& id, const QString&) {
             Reminder reminder = store.reminder(id).value();
             reminder.title = QStringLiteral("Water the ferns");
             store.saveReminder(reminder);
         }},
        {"a new reminder beside it", true, false,
         [](CalendarStore& store, const QString&, const QString& calendarId) {
             Reminder reminder;
             reminder.calendarId = calendarId;
             reminder.title = QStringLiteral("Buy soil");
             reminder.notes = QString::fromUtf8(longNotes);
             store.saveReminder(reminder);
         }},
    };
    int folderNumber = 0;
    for (const WritePath& path : paths)
        for (const LineEnds& ends : lineEnds) {
            SCOPED_TRACE(std::string(path.what) + ", " + ends.what);
            // A new folder for each case, so no case sees files left by an earlier one.
            const QString name = QStringLiteral("c%1").arg(++folderNumber);
            const QString folder = makeCalendar(QStringLiteral("local"), name,
                                                {{QStringLiteral("components"), "VEVENT, VTODO"}});
            const QList<QByteArray> lines = itemLines(path.reminder, ends.mixed);
            QByteArray original;
            // In the mixed style the lines with an odd index end in LF: VERSION at index 1 does,
            // PRODID at index 2 does not. The event has 17 lines and ends in CRLF, the reminder
            // has 16 and ends in LF, so both endings of a file occur.
            for (qsizetype index = 0; index < lines.size(); ++index)
                original += lines[index] + (ends.mixed && index % 2 ? "\n" : ends.lineEnd);
            const QString fileName = QStringLiteral("item.ics");
            writeFile(folder + u'/' + fileName, original);

            auto store = makeStore();
            path.write(*store, QStringLiteral("local/") + name + u'/' + fileName,
                       QStringLiteral("local/") + name);
            store.reset();

            int written = 0;
            for (const QString& file :
                 QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files)) {
                const QByteArray text = readFile(folder + u'/' + file);
                // An item.ics equal to the original was not written. It may still have its old
                // line ends, which the scan below would report as a fault.
                if (file == fileName && text == original)
                    continue;
                ++written;
                const QString fault = lineFault(text);
                EXPECT_TRUE(fault.isEmpty())
                    << file.toStdString() << ": " << fault.toStdString() << "\n"
                    << text.constData();
                // Files made beside item.ics are checked for line ends only; a new event or
                // reminder has none of the vendor lines.
                if (file != fileName)
                    continue;
                const QList<QByteArray> unfolded = unfoldedLines(text);
                for (const QByteArray& untouched : untouchedLines)
                    EXPECT_TRUE(unfolded.contains(untouched + '\r'))
                        << untouched.constData() << "\n"
                        << text.constData();
            }
            EXPECT_EQ(readFile(folder + u'/' + fileName) != original, path.rewritesTheFile);
            // Without this, a write that did nothing would leave no file to scan and the checks in
            // the loop would pass unused.
            EXPECT_GE(written, 1);
        }
}

} // namespace
