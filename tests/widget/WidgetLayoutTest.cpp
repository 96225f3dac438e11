/*
 * Checks what the agenda and reminders layouts draw for a given moment, widget size and snapshot,
 * without opening a window. Each test goes through the fixture's helpers or calls AgendaLayout
 * directly, gets a WidgetDrawing and searches its texts, colours, symbols, links and rows. The
 * fixture fixes the language to English and the calendar to UTC, because expected strings and day
 * boundaries depend on both. Times are written as june10 plus hours, so june10 + 33 * hour is 9:00
 * on the next day.
 */
#include "widget/AgendaLayout.h"
#include "widget/RemindersLayout.h"
#include "widget/WidgetText.h"

#include "tests/support/TestEnvironment.h"
#include "tests/widget/WidgetTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::kit::OrvoColorScheme;
using orvo::platform::Calendar;
using orvo::test::calendarIn;
using orvo::test::ScopedEnvironment;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

constexpr double june10 = 1528588800; // Sunday 2018-06-10T00:00Z
constexpr double hour = 3600;
const WidgetColors light = WidgetColors::forScheme(OrvoColorScheme::light);

// The environment is declared ahead of the calendar, so the language is already set when the
// calendar is made, and it is restored after the calendar is gone.
struct LayoutFixture : ::testing::Test {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
    Calendar calendar = calendarIn("UTC");

    // Uses now both as the entry's date and as the snapshot's, so the data is as fresh as the
    // moment drawn. The snapshot carries neither a calendar list nor reminders. With partial set,
    // the entry is marked as lacking some events.
    WidgetDrawing agenda(WidgetFamily family, double now, std::vector<AgendaSnapshot::Event> events,
                         bool partial = false) {
        return AgendaLayout::make(
            family,
            {utc(now),
             shareSnapshot(AgendaSnapshot(utc(now), std::move(events), std::nullopt, std::nullopt)),
             partial},
            calendar, light);
    }

    // A list of nullopt means there is no reminders list at all, which the layouts treat
    // differently from an empty list.
    WidgetDrawing reminders(WidgetFamily family, double now,
                            std::optional<std::vector<AgendaSnapshot::Reminder>> list) {
        return RemindersLayout::make(
            family,
            {utc(now), shareSnapshot(AgendaSnapshot(utc(now), {}, std::nullopt, std::move(list)))},
            calendar, light);
    }

    // Makes half-hour events one hour apart, titled from "Event 0". For example, hourly(6, june10
    // + 9 * hour) starts them at 9:00, 10:00 and so on to 14:00. Ids are the bare index, so a
    // caller that joins two batches has to change the ids of one.
    static std::vector<AgendaSnapshot::Event> hourly(int count, double from) {
        std::vector<AgendaSnapshot::Event> events;
        for (int index = 0; index < count; ++index) {
            events.push_back(snapshotEvent(QString::number(index),
                                           QStringLiteral("Event %1").arg(index),
                                           from + index * hour, from + index * hour + 1800));
        }
        return events;
    }
};

TEST_F(LayoutFixture, SmallShowsTheNextEventOfTodayWithItsState) {
    struct Case {
        const char* name;
        double now;
        AgendaSnapshot::Event event;
        const char* label;
        QColor labelColor;
    };
    // At 9:30 an event from 9:00 to 10:00 is under way; at 8:00 one at 14:00 is still to come. The
    // last case runs from 23:00 the day before to 1:00, so at 0:30 it must count as running
    // although it did not begin today.
    const Case cases[] = {
        {"under way", june10 + 9.5 * hour,
         snapshotEvent("a", "Standup", june10 + 9 * hour, june10 + 10 * hour), "NOW",
         WidgetTheme::green()},
        {"later today", june10 + 8 * hour,
         snapshotEvent("b", "Lunch", june10 + 14 * hour, june10 + 15 * hour), "NEXT",
         WidgetTheme::accent()},
        {"began yesterday", june10 + 0.5 * hour,
         snapshotEvent("c", "Night", june10 - hour, june10 + hour), "NOW", WidgetTheme::green()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetDrawing drawing = agenda(WidgetFamily::small, c.now, {c.event});
        const DrawnText* label = drawing.findText(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color, c.labelColor);
        EXPECT_TRUE(drawing.findText(c.event.title));
        EXPECT_FALSE(drawing.findText(QStringLiteral("Nothing else today")));
        EXPECT_TRUE(drawing.links.empty());
    }
}

TEST_F(LayoutFixture, SmallSaysNothingElseWhenTheNextEventIsTomorrowOrAllDay) {
    AgendaSnapshot::Event allDay = snapshotEvent("d", "Holiday", june10, june10 + 86'400, true);
    // At 20:00 neither event qualifies: one starts at 9:00 tomorrow, and the other covers today
    // but lasts all day. Both must give the empty message rather than a NEXT label.
    for (const auto& events :
         {std::vector{snapshotEvent("t", "Tomorrow", june10 + 33 * hour, june10 + 34 * hour)},
          std::vector{allDay}}) {
        const WidgetDrawing drawing = agenda(WidgetFamily::small, june10 + 20 * hour, events);
        EXPECT_TRUE(drawing.findText(QStringLiteral("Nothing else today")));
        EXPECT_FALSE(drawing.findText(QStringLiteral("NEXT")));
    }
}

TEST_F(LayoutFixture, JoinOpensOnlyAllowedMeetingLinks) {
    AgendaSnapshot::Event meeting =
        snapshotEvent("m", "Review", june10 + 9 * hour, june10 + 10 * hour);
    meeting.meetingURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/x"));
    AgendaSnapshot::Event hostile = meeting;
    // A separate id keeps the two events distinct, as they otherwise differ just in their link.
    hostile.id = QStringLiteral("h");
    hostile.meetingURL = QUrl(QStringLiteral("file:///etc/passwd"));
    const WidgetDrawing small = agenda(WidgetFamily::small, june10 + 8 * hour, {meeting});
    ASSERT_EQ(small.links.size(), 1u);
    EXPECT_TRUE(small.findText(QStringLiteral("Join")));
    EXPECT_EQ(small.linkAt(small.links[0].rect.center())->url, *meeting.meetingURL);
    // Both events are in the snapshot, but the file: address gets no Join, so one link remains.
    const WidgetDrawing medium =
        agenda(WidgetFamily::medium, june10 + 8 * hour, {meeting, hostile});
    ASSERT_EQ(medium.links.size(), 1u);
    EXPECT_EQ(medium.links[0].accessibleName, "Join meeting");
    EXPECT_TRUE(agenda(WidgetFamily::small, june10 + 8 * hour, {hostile}).links.empty());
}

TEST_F(LayoutFixture, ListsStopAtTheirLimitAndCountTheRest) {
    const double now = june10 + 8 * hour;
    // The medium widget lists four events, so of six it shows Event 0 to Event 3 and counts the
    // other two.
    const WidgetDrawing medium = agenda(WidgetFamily::medium, now, hourly(6, june10 + 9 * hour));
    EXPECT_TRUE(medium.findText(QStringLiteral("Event 3")));
    EXPECT_FALSE(medium.findText(QStringLiteral("Event 4")));
    EXPECT_TRUE(medium.findText(QStringLiteral("+2 more")));

    std::vector<AgendaSnapshot::Event> both = hourly(7, june10 + 9 * hour);
    // Tomorrow's events reuse the titles Event 0 to Event 4, so their ids get a suffix to stay
    // distinct from today's. No title above 4 comes from this batch, so finding "Event 5" would
    // mean that today's list ran past its limit of five.
    for (AgendaSnapshot::Event event : hourly(5, june10 + 33 * hour)) {
        event.id += QStringLiteral("t");
        both.push_back(event);
    }
    const WidgetDrawing large = agenda(WidgetFamily::large, now, both);
    EXPECT_TRUE(large.findText(QStringLiteral("Event 4")));
    EXPECT_FALSE(large.findText(QStringLiteral("Event 5")));
    EXPECT_TRUE(large.findText(QStringLiteral("Tomorrow · Mon, Jun 11")));
    // Tomorrow's rows that the widget has no room for are counted, never lost.
    const QStringList texts = large.texts();
    const QStringList more = texts.filter(QRegularExpression(QStringLiteral("^\\+\\d+ more$")));
    ASSERT_EQ(more.size(), 2);
    EXPECT_EQ(more[0], "+2 more");
    // Titles repeat across the two days, so tomorrow's rows are all the event titles less today's
    // five. The second count loses its plus sign and is read up to the space. If two rows fit, the
    // text is "+3 more" and 2 + 3 gives the 5 events of that day.
    const qsizetype tomorrowRows =
        texts.filter(QRegularExpression(QStringLiteral("^Event \\d+$"))).size() - 5;
    EXPECT_EQ(tomorrowRows + more[1].mid(1).section(u' ', 0, 0).toInt(), 5);
    EXPECT_TRUE(agenda(WidgetFamily::large, now, {}).findText(QStringLiteral("Nothing scheduled")));

    // Declared after the English checks, because it changes the language from here to the end of
    // the test.
    const ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"}, {"LANG", "pt_BR.UTF-8"}};
    EXPECT_TRUE(agenda(WidgetFamily::medium, now, hourly(6, june10 + 9 * hour))
                    .findText(QStringLiteral("+2 eventos")));
}

TEST_F(LayoutFixture, NothingIsDrawnPastTheWidgetsEdge) {
    const double now = june10 + 8 * hour;
    // Twelve events on each day and 24 reminders twelve hours apart, from midnight on June 10, are
    // more than the lists hold. Each family therefore has to cut its content to stay within its
    // height.
    std::vector<AgendaSnapshot::Event> events = hourly(12, june10 + 9 * hour);
    for (AgendaSnapshot::Event event : hourly(12, june10 + 33 * hour)) {
        event.id += QStringLiteral("t");
        events.push_back(event);
    }
    std::vector<AgendaSnapshot::Reminder> list;
    for (int index = 0; index < 24; ++index) {
        list.push_back(snapshotReminder(QString::number(index), QStringLiteral("R%1").arg(index),
                                        june10 + index * 43'200.0));
    }
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        for (bool partial : {false, true}) {
            for (const WidgetDrawing& drawing :
                 {agenda(family, now, events, partial), reminders(family, now, list)}) {
                for (const DrawnText& text : drawing.textItems()) {
                    SCOPED_TRACE(text.text.toStdString());
                    EXPECT_LE(text.rect.bottom(), drawing.size.height());
                }
            }
        }
    }
}

TEST_F(LayoutFixture, RowTimesTurnGreenOnlyWhileATimedEventRuns) {
    const double now = june10 + 9.5 * hour;
    // At 9:30 both events cover the present moment, yet only the timed one may have its time in
    // green; the all-day row keeps the secondary colour.
    AgendaSnapshot::Event running =
        snapshotEvent("r", "Running", june10 + 9 * hour, june10 + 10 * hour);
    AgendaSnapshot::Event allDay = snapshotEvent("d", "Holiday", june10, june10 + 86'400, true);
    const WidgetDrawing drawing = agenda(WidgetFamily::medium, now, {running, allDay});
    EXPECT_EQ(drawing.findText(QStringLiteral("All day"))->color, light.secondary);
    for (const DrawnText& text : drawing.textItems()) {
        if (text.text.startsWith(QStringLiteral("9:00"))) {
            EXPECT_EQ(text.color, WidgetTheme::green());
        }
    }
}

TEST_F(LayoutFixture, LongTitlesAreCutToOneLineWithoutLineBreaks) {
    AgendaSnapshot::Event event = snapshotEvent(
        "l",
        QStringLiteral("A very long title\nthat goes on and on past the end of every row we have"),
        june10 + 9 * hour, june10 + 10 * hour);
    const WidgetDrawing drawing = agenda(WidgetFamily::medium, june10 + 8 * hour, {event});
    bool found = false;
    for (const DrawnText& text : drawing.textItems()) {
        if (text.text.startsWith(QStringLiteral("A very long title"))) {
            found = true;
            EXPECT_FALSE(text.text.contains(u'\n'));
            EXPECT_TRUE(text.text.endsWith(QChar(0x2026)));
        }
    }
    // Without this check the loop would also pass if no drawn text matched the title.
    EXPECT_TRUE(found);
}

TEST_F(LayoutFixture, EmptyAndPartialStatesSayWhy) {
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetDrawing empty =
            AgendaLayout::make(family, {utc(june10), nullptr, false}, calendar, light);
        EXPECT_TRUE(empty.texts().join(u' ').contains(QStringLiteral("Open Orvo Calendar")));
        const WidgetDrawing partial = agenda(family, june10, {}, true);
        EXPECT_TRUE(partial.texts().join(u' ').contains(
            QStringLiteral("Microsoft 365 events appear when Orvo Calendar runs")));
    }
}

TEST_F(LayoutFixture, RemindersCountTodayIncludingOverdueAndMarkThemRed) {
    const double now = june10 + 12 * hour;
    // One reminder is a minute late, one is due at this very moment and one comes an hour later,
    // and all three count as due today. Only a due time before now is overdue, so "Due now" keeps
    // the primary colour. The small widget has no room for the third title.
    std::vector<AgendaSnapshot::Reminder> list{snapshotReminder("o", "Late one", now - 60),
                                               snapshotReminder("n", "Due now", now),
                                               snapshotReminder("l", "Later", now + hour)};
    list[2].isFlagged = true;
    const WidgetDrawing small = reminders(WidgetFamily::small, now, list);
    EXPECT_TRUE(small.findText(QStringLiteral("3")));
    EXPECT_TRUE(small.findText(QStringLiteral("due today")));
    EXPECT_EQ(small.findText(QStringLiteral("Late one"))->color, light.red);
    EXPECT_EQ(small.findText(QStringLiteral("Due now"))->color, light.primary);
    EXPECT_FALSE(small.findText(QStringLiteral("Later")));

    const WidgetDrawing medium = reminders(WidgetFamily::medium, now, list);
    int flags = 0;
    // The comparison adds 1 for each flag symbol. A single reminder is flagged, so a second symbol
    // would mean that an unflagged row got one.
    for (const DrawnSymbol& symbol : medium.symbols())
        flags += symbol.name == u"flag.fill";
    EXPECT_EQ(flags, 1);
}

TEST_F(LayoutFixture, RemindersListsStopAtTheirLimit) {
    const double now = june10 + 8 * hour;
    std::vector<AgendaSnapshot::Reminder> list;
    // Seven reminders fall due from 8:00 to 8:06 and the large widget lists six of them, hence "+1
    // more". The second batch is due at midnight on June 12 to 16, which puts it under "Next
    // days", where the fifth is left out.
    for (int index = 0; index < 7; ++index)
        list.push_back(snapshotReminder(QString::number(index),
                                        QStringLiteral("Today %1").arg(index), now + index * 60));
    for (int index = 0; index < 5; ++index)
        list.push_back(snapshotReminder(QStringLiteral("u%1").arg(index),
                                        QStringLiteral("Soon %1").arg(index),
                                        june10 + (2 + index) * 86'400));
    const WidgetDrawing large = reminders(WidgetFamily::large, now, list);
    EXPECT_TRUE(large.findText(QStringLiteral("Today 5")));
    EXPECT_FALSE(large.findText(QStringLiteral("Today 6")));
    EXPECT_TRUE(large.findText(QStringLiteral("+1 more")));
    EXPECT_TRUE(large.findText(QStringLiteral("Next days")));
    EXPECT_FALSE(large.findText(QStringLiteral("Soon 4")));
    // Keeps Today 0 to Today 3, which fit the medium widget, so no count with a plus sign may
    // appear.
    list.resize(4);
    EXPECT_FALSE(reminders(WidgetFamily::medium, now, list).texts().join(u' ').contains(u'+'));
}

TEST_F(LayoutFixture, RemindersWithoutAListInviteAndWithAnEmptyOneAreAllDone) {
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        // No list leads to the request to allow Reminders, while an empty list is an answer in
        // itself and reads as nothing due. Treating the two alike would hide the request from
        // users who have not allowed it yet.
        EXPECT_TRUE(reminders(family, june10, std::nullopt)
                        .texts()
                        .join(u' ')
                        .contains(QStringLiteral("allow Reminders")));
        const WidgetDrawing done =
            reminders(family, june10, std::vector<AgendaSnapshot::Reminder>{});
        EXPECT_TRUE(done.findText(QStringLiteral("Nothing due today")));
    }
    EXPECT_TRUE(reminders(WidgetFamily::large, june10, std::vector<AgendaSnapshot::Reminder>{})
                    .findText(QStringLiteral("Nothing scheduled")));
}

} // namespace

// Each row must carry the event's title as its name and its time range as its description, and
// that range must also be drawn, so a reader hears what is shown. The row's rectangle holds the
// title but stays clear of the Join link, which keeps the two apart as separate items.
TEST_F(LayoutFixture, EventAndReminderRowsAreNamedForReadersApartFromTheirLinks) {
    const double now = june10 + 8 * hour;
    AgendaSnapshot::Event standup =
        snapshotEvent("s", "Standup", june10 + 9 * hour, june10 + 10 * hour);
    standup.meetingURL = QUrl(QStringLiteral("https://zoom.us/j/1"));
    const AgendaSnapshot::Event lunch =
        snapshotEvent("l", "Lunch", june10 + 12 * hour, june10 + 13 * hour);
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        SCOPED_TRACE(static_cast<int>(family));
        const WidgetDrawing drawing = agenda(family, now, {standup, lunch});
        ASSERT_FALSE(drawing.rows.empty());
        const DrawnRow& first = drawing.rows.front();
        EXPECT_EQ(first.name, QStringLiteral("Standup"));
        EXPECT_EQ(first.description, TimeText::range(standup, calendar));
        ASSERT_TRUE(drawing.findText(first.description)) << "the time as shown";
        EXPECT_TRUE(
            first.rect.contains(drawing.findText(QStringLiteral("Standup"))->rect.center()));
        ASSERT_EQ(drawing.links.size(), 1u);
        EXPECT_FALSE(first.rect.intersects(drawing.links.front().rect))
            << "the link is its own item";
    }
    EXPECT_EQ(agenda(WidgetFamily::medium, now, {standup, lunch}).rows.size(), 2u);

    std::vector<AgendaSnapshot::Reminder> list{snapshotReminder("c", "Call Ana", now + hour)};
    list[0].isFlagged = true;
    const WidgetDrawing medium = reminders(WidgetFamily::medium, now, list);
    ASSERT_EQ(medium.rows.size(), 1u);
    EXPECT_EQ(medium.rows[0].name, QStringLiteral("Call Ana"));
    // The flag is drawn as a symbol, so the description has to put it into words after the due
    // time.
    EXPECT_EQ(medium.rows[0].description,
              ReminderText::due(list[0], utc(now), calendar) + QStringLiteral(", Flagged"));
}
