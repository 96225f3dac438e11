/*
 * Pins down the words and colours the widgets show: colour texts, the choice of language, event
 * times and the due line of reminders. Tests of dates use fixed instants and an explicit calendar,
 * and tests of words set the language through ScopedEnvironment, so results do not hang on the
 * machine's zone or settings. Where cases sit in a table, SCOPED_TRACE names the one that failed.
 */
#include "widget/WidgetText.h"
#include "widget/WidgetTheme.h"

#include "tests/support/TestEnvironment.h"
#include "tests/widget/WidgetTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::platform::Calendar;
using orvo::test::calendarIn;
using orvo::test::ScopedEnvironment;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

constexpr double june10 = 1528588800; // Sunday 2018-06-10T00:00Z
// ICU puts this narrow no-break space before AM and PM. It looks like an ordinary space, so the
// expected texts add it by name.
const QString nnbsp = QString(QChar(0x202F));

TEST(WidgetTheme, ColourTextsReadAsSignedHexOrFallBackToAccent) {
    struct Case {
        const char* text;
        QColor color;
    };
    const QColor accent = WidgetTheme::accent();
    // A sign counts as one of the six characters. "+000FF" is 255, which is pure blue, while
    // "-00001" is minus one, whose low 24 bits are all set and give white. "#30D158" is the plain
    // case: 0x30, 0xD1 and 0x58 are 48, 209 and 88.
    const Case cases[] = {
        {"#3499FF", accent},
        {"3499ff", accent},
        {"##3499FF#", accent},
        {"#FFF", accent},
        {"#", accent},
        {"#3499FF00", accent},
        {"", accent},
        {"#GG0000", accent},
        {"0x00FF", accent},
        {"+000FF", QColor(0, 0, 255)},
        {"-00001", QColor(255, 255, 255)},
        {"#30D158", QColor(48, 209, 88)},
        {"#3#499F", accent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WidgetTheme::color(QString::fromLatin1(c.text)), c.color);
    }
}

TEST(WidgetLanguage, FirstPreferredLanguageDecidesPortuguese) {
    struct Case {
        const char* language;
        bool portuguese;
    };
    const Case cases[] = {{"pt_PT", true}, {"pt_BR", true}, {"en_GB", false}, {"es", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // LANG stays English for each case, so a Portuguese answer can only come from LANGUAGE.
        const ScopedEnvironment environment{{"LANGUAGE", c.language}, {"LANG", "en_US.UTF-8"}};
        EXPECT_EQ(WidgetLanguage::isPortuguese(), c.portuguese);
    }
    const ScopedEnvironment none{
        {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}};
    EXPECT_FALSE(WidgetLanguage::isPortuguese());
}

TEST(TimeText, RangesInBothLanguagesWithIcusOwnCharacters) {
    const Calendar utcCalendar = calendarIn("UTC");
    // Runs from 22:00 to 01:00 the next day; the range is expected to show both times without a
    // date.
    const AgendaSnapshot::Event late =
        snapshotEvent("l", "Late", june10 + 22 * 3600, june10 + 25 * 3600);
    // Covers three days, yet the text must be the same as for a single all-day event.
    const AgendaSnapshot::Event holiday =
        snapshotEvent("h", "Holiday", june10, june10 + 3 * 86'400, true);
    {
        // The region is British, but the expected texts have a 12-hour clock and the month before
        // the day: only the language counts.
        const ScopedEnvironment english{{"LANGUAGE", "en_GB"}, {"LANG", "en_GB.UTF-8"}};
        EXPECT_EQ(TimeText::range(late, utcCalendar), QStringLiteral("10:00") + nnbsp +
                                                          QStringLiteral("PM – 1:00") + nnbsp +
                                                          QStringLiteral("AM"));
        EXPECT_EQ(TimeText::range(holiday, utcCalendar), "All day");
        // The pattern says which fields appear, while the language settles their order and
        // punctuation: "EEE d MMM" becomes "Sun, Jun 10" here and "dom., 10 de jun." below.
        EXPECT_EQ(TimeText::format(utc(june10), QStringLiteral("EEE d MMM"), utcCalendar),
                  "Sun, Jun 10");
    }
    {
        const ScopedEnvironment portuguese{{"LANGUAGE", "pt_PT"}, {"LANG", "pt_PT.UTF-8"}};
        EXPECT_EQ(TimeText::range(late, utcCalendar), QStringLiteral("22:00 – 01:00"));
        EXPECT_EQ(TimeText::range(holiday, utcCalendar), "Dia inteiro");
        EXPECT_EQ(TimeText::format(utc(june10), QStringLiteral("EEE d MMM"), utcCalendar),
                  QStringLiteral("dom., 10 de jun."));
    }
}

TEST(ReminderText, DueTextsByDayAndOverdue) {
    const Calendar utcCalendar = calendarIn("UTC");
    const double now = june10 + 12 * 3600; // Sunday noon
    struct Case {
        const char* name;
        double due;
        bool allDay;
        const char* english;
        const char* portuguese;
    };
    const QString n = nnbsp;
    // The @ marks where the narrow no-break space goes and is swapped in before comparing. A timed
    // reminder due exactly now is not overdue, but one an hour earlier is. An all-day one goes by
    // its day: due at midnight, twelve hours before now, it still reads "Today".
    const Case cases[] = {
        {"timed, later today", now + 3600, false, "Today · 1:00@PM", "Hoje · 13:00"},
        {"timed, exactly now", now, false, "Today · 12:00@PM", "Hoje · 12:00"},
        {"timed, earlier today", now - 3600, false, "Overdue · 11:00@AM", "Atrasado · 11:00"},
        {"timed, yesterday", now - 86'400, false, "Overdue · Yesterday · 12:00@PM",
         "Atrasado · Ontem · 12:00"},
        {"timed, tomorrow", now + 86'400, false, "Tomorrow · 12:00@PM", "Amanhã · 12:00"},
        {"timed, in five days", now + 5 * 86'400, false, "Fri, Jun 15 · 12:00@PM",
         "sex., 15 de jun. · 12:00"},
        {"all-day, today", june10, true, "Today", "Hoje"},
        {"all-day, yesterday", june10 - 86'400, true, "Overdue · Yesterday", "Atrasado · Ontem"},
        {"all-day, three days ago", june10 - 3 * 86'400, true, "Overdue · Thu, Jun 7",
         "Atrasado · qui., 7 de jun."},
        {"all-day, tomorrow", june10 + 86'400, true, "Tomorrow", "Amanhã"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaSnapshot::Reminder reminder = snapshotReminder("r", "R", c.due);
        reminder.isAllDay = c.allDay;
        {
            // The inner block ends the English environment before the Portuguese one is set up.
            const ScopedEnvironment english{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
            EXPECT_EQ(ReminderText::due(reminder, utc(now), utcCalendar),
                      QString::fromUtf8(c.english).replace(u'@', nnbsp));
        }
        const ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"}, {"LANG", "pt_BR.UTF-8"}};
        EXPECT_EQ(ReminderText::due(reminder, utc(now), utcCalendar),
                  QString::fromUtf8(c.portuguese));
    }
}

// A reminder row names the day it is due by the user's calendar, never by the hours between:
// 44 hours back from Friday 06:00 is Wednesday, and a day a clock change shortened or that
// began at 01:00 still has its tomorrow.
TEST(ReminderText, DayWordsCountTheUsersCalendarDays) {
    const ScopedEnvironment english{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
    struct Case {
        const char* name;
        const char* zone;
        double now;
        double due;
        const char* expected;
    };
    // From Saturday 23:30 to Monday 00:30 is half an hour, a Sunday of 23 hours and another half
    // hour: 24 hours in all, yet two days back. In São Paulo, 24 hours after a day that began at
    // 01:00 is Monday 01:00, so a reminder at 00:30 would wrongly count as today. In the last case
    // a single second is enough for "Yesterday".
    const Case cases[] = {
        // Fri 18 Dec 2026 06:00 CET; Wed 16 Dec 10:00.
        {"forty-four hours are two days", "Europe/Prague", 1'797'570'000, 1'797'411'600,
         "Overdue · Wed, Dec 16 · 10:00@AM"},
        // Mon 30 Mar 2026 00:30 CEST; Sat 28 Mar 23:30 CET, 24 hours before.
        {"a day of twenty-three hours", "Europe/Prague", 1'774'823'400, 1'774'737'000,
         "Overdue · Sat, Mar 28 · 11:30@PM"},
        // Sun 4 Nov 2018 12:00 -02, a day that began at 01:00; Mon 5 Nov 00:30.
        {"tomorrow of a day begun at one", "America/Sao_Paulo", 1'541'340'000, 1'541'385'000,
         "Tomorrow · 12:30@AM"},
        // Fri 18 Dec 2026 00:00 IST; Thu 17 Dec 23:59:59.
        {"one second before midnight", "Asia/Kolkata", 1'797'532'200, 1'797'532'199,
         "Overdue · Yesterday · 11:59@PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AgendaSnapshot::Reminder reminder = snapshotReminder("r", "R", c.due);
        EXPECT_EQ(ReminderText::due(reminder, utc(c.now), calendarIn(c.zone)),
                  QString::fromUtf8(c.expected).replace(u'@', nnbsp));
    }
}

} // namespace
