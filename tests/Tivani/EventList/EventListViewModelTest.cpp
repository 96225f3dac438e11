/*
 * Checks how a day's events become the popover's list of sections, rows and gaps, and the summary
 * and scroll position that go with it. A test pushes a snapshot of events into a subject, and the
 * view model turns it into items that are compared as short strings. Time is virtual, so the
 * removal of ended events, the countdown of gaps and progress are followed to the second. The
 * inputs besides events are the preferences, the flag for open details, the signal that the list
 * appeared and whether the list is on screen. The model must be made before its streams are read,
 * while preferences may be set before or after.
 */
#include "Tivani/EventList/EventListViewModel.h"

#include "platform/rx/PublishSubject.h"
#include "tests/Tivani/EventList/EventListFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

// Monday 2 March 2026, 10:30 UTC.
const Date kNow = utc(2026, 3, 2, 10, 30);
// Midnight of the same day, the form in which a selected day is passed to the list.
const Date kToday = utc(2026, 3, 2);

// The day comes before the second, so 12:00:59 on 2 March is written at(12, 0, 2, 59).
Date at(int hour, int minute = 0, int day = 2, int second = 0) {
    return utc(2026, 3, day, hour, minute, second);
}

EventModel event(const char* title, Date start, Date end) {
    return timedEvent(QString::fromUtf8(title), start, end);
}

// The end is the midnight after the last day: one day from 2 March runs from 2 March 00:00 to 3
// March 00:00.
EventModel allDay(const char* title, int day, int days = 1) {
    EventModel model = timedEvent(QString::fromUtf8(title), at(0, 0, day), at(0, 0, day + days));
    model.isAllDay = true;
    return model;
}

// Start and end are both the due time, so a reminder has no length and a gap after it begins when
// it is due.
EventModel reminder(const char* title, Date due, bool completed = false) {
    EventModel model = timedEvent(QString::fromUtf8(title), due, due);
    model.type = EventType::reminder(completed);
    return model;
}

struct EventListTest : ::testing::Test {
    // Declared first and so destroyed last; the list, declared last, goes before the subjects and
    // services it uses.
    EventListFixture f{kNow};
    // Begins with an empty today, so the list has something to show from the moment it is made.
    rx::BehaviorSubject<DateEvents> days{DateEvents{kToday, {}}};
    rx::BehaviorSubject<bool> modal{false};
    rx::PublishSubject<rx::Unit> appeared;
    std::unique_ptr<EventListViewModel> list;

    // All three schedulers are the same virtual one, so nothing runs on another thread and timed
    // work waits for advance().
    void make(EventDetailsSource source = EventDetailsSource::calendar) {
        list = std::make_unique<EventListViewModel>(
            source, days.asObservable(), modal, rx::Observer<ContextCallbackAction>::dummy(),
            f.services(), f.settings, appeared.asObservable(),
            EventListViewModel::Schedulers{f.scheduler, f.scheduler, f.scheduler});
    }

    // Leaves the total at its default, which stands for a complete list.
    void show(Date day, std::vector<EventModel> events) {
        days.onNext(DateEvents{day, std::move(events)});
    }

    // Sections as "[title]", gaps as "~", rows by title.
    std::vector<QString> rows() const {
        std::vector<QString> described;
        // Copied into a variable on purpose: the optional is a temporary, and looping over its
        // content directly would read a destroyed vector.
        const auto all = *latest(list->items());
        for (const auto& item : all) {
            switch (item.kind) {
            case EventListItem::Kind::section:
                described.push_back(u'[' + item.sectionTitle + u']');
                break;
            case EventListItem::Kind::interval:
                described.push_back(QStringLiteral("~"));
                break;
            case EventListItem::Kind::event:
                described.push_back(item.eventModel->title());
                break;
            }
        }
        return described;
    }
};

std::vector<QString> texts(std::initializer_list<const char*> values) {
    std::vector<QString> result;
    for (const char* value : values)
        result.push_back(QString::fromUtf8(value));
    return result;
}

// It is 10:30, and past events are hidden. A gap needs a full minute: from 12:00 to 12:00:59 there
// is none, to 12:01 there is one. "Night" began on Sunday and still runs, so it stands under its
// starting day. "Older" precedes "Old" despite the input order, as it was due earlier, and the
// completed "Done" is left out.
TEST_F(EventListTest, GroupsTheDayIntoSectionsAndGaps) {
    struct Case {
        const char* name;
        // The selected day decides the labels: with 5 March selected, a reminder from 1 March
        // stands under its plain date instead of "Yesterday".
        Date day;
        std::vector<EventModel> events;
        std::vector<QString> expected;
    } cases[] = {
        {"no events", kToday, {}, {}},
        {"back to back: no gap",
         kToday,
         {event("A", at(11), at(12)), event("B", at(12), at(13))},
         texts({"[Today]", "A", "B"})},
        {"59 seconds apart: no gap",
         kToday,
         {event("A", at(11), at(12)), event("B", at(12, 0, 2, 59), at(13))},
         texts({"[Today]", "A", "B"})},
        {"a minute apart: a gap",
         kToday,
         {event("A", at(11), at(12)), event("B", at(12, 1), at(13))},
         texts({"[Today]", "A", "~", "B"})},
        {"overlapping: no gap",
         kToday,
         {event("A", at(11), at(13)), event("B", at(12), at(14))},
         texts({"[Today]", "A", "B"})},
        {"running in from yesterday",
         kToday,
         {event("Night", at(23, 0, 1), at(11)), event("A", at(11, 30), at(12))},
         texts({"[Sunday, Mar 1]", "Night", "[Today]", "A"})},
        {"coming days, all-day first on equal times",
         kToday,
         {event("A", at(11), at(12)), event("Timed", at(0, 0, 4), at(0, 0, 5)),
          allDay("Holiday", 4), event("Later", at(9, 0, 5), at(10, 0, 5))},
         texts({"[Today]", "A", "[Wednesday, Mar 4]", "Holiday", "Timed", "[Thursday, Mar 5]",
                "Later"})},
        {"overdue reminders, all day, then the timeline",
         kToday,
         {reminder("Old", at(9, 0, 1)), reminder("Older", at(8, 0, 1)),
          reminder("Done", at(9, 0, 1), true), allDay("Trip", 2), event("A", at(11), at(12))},
         texts({"[Yesterday]", "Older", "Old", "[All day]", "Trip", "[Today]", "A"})},
        {"another day: its own label and no overdue group",
         utc(2026, 3, 5),
         {reminder("Old", at(9, 0, 1)), event("Later", at(9, 0, 5), at(10, 0, 5))},
         texts({"[Sunday, Mar 1]", "Old", "[Thursday, Mar 5]", "Later"})},
    };
    // One list serves all cases, so each snapshot must fully replace the rows of the one before.
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.day, c.events);
        EXPECT_EQ(rows(), c.expected);
    }
}

// The overdue group names each reminder's day by the user's calendar, not by the hours since:
// seen on Friday 06:00, Wednesday 10:00 is two days ago although only 44 hours lie between.
TEST(EventListOverdueSections, NameTheDayByTheUsersCalendar) {
    // The times are in UTC. In Prague, 29 March 2026 had 23 hours: 22:30 UTC that day is already
    // 00:30 on the 30th, and 22:30 UTC the day before was 23:30 on the 28th. Only 24 hours lie
    // between, yet it is two days ago. In São Paulo, clocks skipped from midnight to 01:00 on 4
    // November 2018, so a due time of 23:59:59 on the 3rd, seen at 00:30 on the 5th, also counts
    // as two days.
    struct Case {
        const char* name;
        const char* zone;
        Date now;
        Date due;
        const char* section;
    } cases[] = {
        {"forty-four hours are two days", "Europe/Prague", utc(2026, 12, 18, 5),
         utc(2026, 12, 16, 9), "[2 days ago]"},
        {"the evening before is yesterday", "Europe/Prague", utc(2026, 12, 18, 5),
         utc(2026, 12, 17, 22, 59), "[Yesterday]"},
        {"a day of twenty-three hours still counts", "Europe/Prague", utc(2026, 3, 29, 22, 30),
         utc(2026, 3, 28, 22, 30), "[2 days ago]"},
        {"a skipped midnight still counts", "America/Sao_Paulo", utc(2018, 11, 5, 2, 30),
         utc(2018, 11, 4, 2, 59, 59), "[2 days ago]"},
        {"a half-hour zone", "Asia/Kolkata", utc(2026, 12, 18, 0, 30), utc(2026, 12, 16, 4, 30),
         "[2 days ago]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone and the starting time are fixed when a fixture is built, so each case needs its
        // own, and its own list over it.
        EventListFixture fixture{c.now, englishCalendar(c.zone)};
        rx::BehaviorSubject<DateEvents> shown{DateEvents{c.now, {reminder("Pay rent", c.due)}}};
        rx::BehaviorSubject<bool> isModal{false};
        rx::PublishSubject<rx::Unit> appearing;
        const EventListViewModel list(EventDetailsSource::calendar, shown.asObservable(), isModal,
                                      rx::Observer<ContextCallbackAction>::dummy(),
                                      fixture.services(), fixture.settings,
                                      appearing.asObservable(),
                                      EventListViewModel::Schedulers{
                                          fixture.scheduler, fixture.scheduler, fixture.scheduler});
        const auto items = *latest(list.items());
        // Stops here on an empty list, as front() below needs an element.
        ASSERT_FALSE(items.empty());
        // The overdue group leads the list, so its heading is the first item.
        EXPECT_EQ(u'[' + items.front().sectionTitle + u']', QString::fromUtf8(c.section));
    }
}

// A total of 0 adds nothing. A total of 40 with two events present adds a closing line, itself a
// section item and therefore shown in brackets.
TEST_F(EventListTest, AListThatStopsShortSaysHowManyThereAre) {
    struct Case {
        const char* name;
        std::size_t total;
        std::vector<QString> expected;
    } cases[] = {
        {"all there is", 0, texts({"[Wednesday, Mar 4]", "A", "B"})},
        {"two of forty", 40, texts({"[Wednesday, Mar 4]", "A", "B", "[2 of 40 shown]"})},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        days.onNext(DateEvents{
            Date::distantPast(),
            {event("A", at(9, 0, 4), at(10, 0, 4)), event("B", at(10, 0, 4), at(11, 0, 4))},
            c.total});
        EXPECT_EQ(rows(), c.expected);
    }
}

// The input alternates between the two calendars; the rows come out grouped, and within a calendar
// the input order stays.
TEST_F(EventListTest, AllDayItemsStandTogetherByCalendar) {
    make();
    EventModel red = allDay("Red one", 2);
    red.calendar.id = QStringLiteral("home");
    red.calendar.colorValue = orvo::core::CalendarColor::srgb(1, 0, 0, 1);
    // A full copy, id included: two items with the same id must still both get a row.
    EventModel redToo = red;
    redToo.title = QStringLiteral("Red two");
    show(kToday, {allDay("Blue one", 2), red, allDay("Blue two", 2), redToo});
    EXPECT_EQ(rows(), texts({"[All day]", "Blue one", "Blue two", "Red one", "Red two"}));
}

// From the menu bar source come neither headings nor gaps, and the later "B" stays ahead of "A"
// because nothing is sorted.
TEST_F(EventListTest, TheNextEventListHasOneGroupInInputOrder) {
    make(EventDetailsSource::menubar);
    show(kToday, {event("B", at(12), at(13)), event("A", at(11), at(12, 1))});
    EXPECT_EQ(rows(), texts({"B", "A"}));
}

// An open reminder of today stays although its time has passed, while a completed one counts as
// over and is hidden.
TEST_F(EventListTest, AnEndedMeetingLeavesASecondAfterItsEnd) {
    make();
    show(kToday, {event("Stand-up", at(10), at(11)), reminder("Done", at(9), true),
                  reminder("Open", at(9)), event("Lunch", at(12), at(13))});
    // A reminder due at 9:00 ends there: the hour to the meeting is a gap.
    EXPECT_EQ(rows(), texts({"[Today]", "Open", "~", "Stand-up", "~", "Lunch"}));
    f.advance(30 * 60); // 11:00:00
    // At the very second of its end the meeting is still listed: all six rows are there.
    EXPECT_EQ(rows().size(), 6u);
    f.advance(1); // 11:00:01
    // With the meeting gone the two gaps beside it merge into one, from 9:00 to 12:00.
    EXPECT_EQ(rows(), texts({"[Today]", "Open", "~", "Lunch"}));

    // The preference alone rebuilds the list; no new snapshot is sent. "Done" and "Open" share
    // 9:00, so no gap lies between them.
    f.preferences.showPastEvents.set(true);
    EXPECT_EQ(rows(), texts({"[Today]", "Done", "Open", "~", "Stand-up", "~", "Lunch"}));
}

// Past events are switched on as well, to show that an overdue reminder does not slip back in as a
// past item.
TEST_F(EventListTest, OverdueRemindersOffShowsThemNowhere) {
    f.preferences.showOverdueReminders.set(false);
    f.preferences.showPastEvents.set(true);
    make();
    show(kToday, {reminder("Old", at(9, 0, 1)), event("A", at(11), at(12))});
    EXPECT_EQ(rows(), texts({"[Today]", "A"}));
}

TEST_F(EventListTest, NothingIsRebuiltWhileDetailsShow) {
    make();
    show(kToday, {event("A", at(11), at(12))});
    // Item 0 is the heading, so the row of "A" is item 1.
    const auto before = latest(list->items())->at(1).eventModel;
    modal.onNext(true);
    show(kToday, {event("A", at(11), at(12)), event("B", at(14), at(15))});
    EXPECT_EQ(rows(), texts({"[Today]", "A"}));
    // The snapshot that came while details were open was held back, not lost: it is applied now
    // without being sent again.
    modal.onNext(false);
    EXPECT_EQ(rows(), texts({"[Today]", "A", "~", "B"}));

    const auto rebuilt = latest(list->items())->at(1).eventModel;
    // Opening and closing details with no new events in between must keep the very same row
    // object, not just an equal one.
    modal.onNext(true);
    modal.onNext(false);
    EXPECT_EQ(latest(list->items())->at(1).eventModel, rebuilt)
        << "an equal snapshot rebuilds nothing";
    // A snapshot that did change replaced the row of "A" too, although "A" itself was the same.
    EXPECT_NE(before, rebuilt);
}

TEST_F(EventListTest, AnErrorOfTheEventsKeepsTheList) {
    make();
    show(kToday, {event("A", at(11), at(12))});
    // An error ends the subject, so the list has only its last good snapshot to go on showing.
    days.onError(std::make_exception_ptr(std::runtime_error("store gone")));
    EXPECT_EQ(rows(), texts({"[Today]", "A"}));
}

// Remaining minutes are rounded up: at 11:30:15, 59 min 45 s are left and read "1h"; at 12:10:15,
// 19 min 45 s read "20m". Before "A" ends and after "B" starts, the text is the gap's full length,
// 1h 30m.
TEST_F(EventListTest, GapCountsDownOnceThePreviousEventIsOverAndFadesWhenTheNextStarts) {
    f.preferences.showPastEvents.set(true);
    make();
    show(kToday, {event("A", at(10), at(11)), event("B", at(12, 30), at(13))});
    // The items are heading, "A", gap and "B", so the gap is item 2.
    const auto gap = latest(list->items())->at(2).intervalModel;
    ASSERT_TRUE(gap);
    Recorder<QString> text(gap->text());
    Recorder<bool> fade(gap->fade());
    f.advance(0);
    EXPECT_EQ(text.last(), QStringLiteral("1h 30m")); // 10:30, A still runs
    f.advance(3600 + 15);                             // 11:30:15
    EXPECT_EQ(text.last(), QStringLiteral("1h"));
    f.advance(40 * 60); // 12:10:15
    EXPECT_EQ(text.last(), QStringLiteral("20m"));
    EXPECT_FALSE(fade.last());
    f.advance(20 * 60); // 12:30:15, B started
    EXPECT_EQ(text.last(), QStringLiteral("1h 30m"));
    EXPECT_TRUE(fade.last());
    // The gap must report its fading once, not again with each later tick.
    EXPECT_EQ(std::count(fade.values->begin(), fade.values->end(), true), 1);
}

// Off screen the list reads no clock: each reading is a wake-up of the program with the
// popover closed. Shown again, it is current at once and ticks every second.
TEST_F(EventListTest, OffScreenNoClockRunsAndShownAgainTheTextsAreCurrentAtOnce) {
    f.preferences.showPastEvents.set(true);
    make();
    // Hidden before any events arrive, so the rows are made off screen; even so their first values
    // below must be right.
    list->setShown(false);
    show(kToday, {event("A", at(10), at(11)), event("B", at(12), at(13))});
    ASSERT_EQ(rows(), texts({"[Today]", "A", "~", "B"}));
    const auto items = *latest(list->items());
    Recorder<std::optional<double>> progress(items.at(1).eventModel->progress());
    Recorder<QString> gap(items.at(2).intervalModel->text());
    Recorder<bool> gapOver(items.at(2).intervalModel->fade());
    Recorder<EventListSummary> summary(list->summary());
    EXPECT_DOUBLE_EQ(progress.last().value_or(-1), 0.5);
    EXPECT_EQ(gap.last(), QStringLiteral("1h"));

    // The counts so far are the baseline, since recording itself already brought first values.
    const std::size_t progressValues = progress.values->size();
    const std::size_t gapValues = gap.values->size();
    // Set to zero after the setup, which may itself read the clock.
    f.clock->reads = 0;
    f.advance(20 * 60); // 10:50
    EXPECT_EQ(f.clock->reads, 0);
    EXPECT_EQ(progress.values->size(), progressValues);
    EXPECT_EQ(gap.values->size(), gapValues);

    list->setShown(true);
    // Checked before time advances, so the value must come from being shown, not from a tick: 50
    // of 60 minutes are over.
    EXPECT_DOUBLE_EQ(progress.last().value_or(-1), 50.0 / 60);
    f.advance(3); // 10:50:03
    EXPECT_DOUBLE_EQ(progress.last().value_or(-1), (50.0 * 60 + 3) / 3600);
    // One value at once and three ticks make four. The text reads "1h" throughout, so equal texts
    // are sent again as well.
    EXPECT_EQ(gap.values->size(), gapValues + 4) << "at once, then each second";

    list->setShown(false);
    f.advance(30 * 60); // 11:20:03: A is over, B starts in 40 minutes
    EXPECT_EQ(progress.last(), std::nullopt) << "the end still arrives off screen";
    // Off screen the text is allowed to go stale; the correct value comes with the next showing.
    EXPECT_EQ(gap.last(), QStringLiteral("1h"));
    list->setShown(true);
    // At 11:20:03, 39 min 57 s remain, rounded up to 40 minutes.
    EXPECT_EQ(gap.last(), QStringLiteral("40m"));
    f.advance(60);
    EXPECT_EQ(gap.last(), QStringLiteral("39m"));

    list->setShown(false);
    f.clock->reads = 0;
    // The clock stands at 11:21:03, so 38 min 57 s lead exactly to 12:00:00.
    f.advance(39 * 60 - 3); // 12:00:00: B starts
    EXPECT_TRUE(gapOver.last()) << "the start still arrives off screen";
    EXPECT_EQ(summary.last().today.count, 1);
    // One reading per second would come to 2337 here, so the small limit shows that no ticker ran.
    EXPECT_LE(f.clock->reads, 2) << "read once at B's start, not every second";
}

// "Now", "Red" and "Blue" remain today, which makes three. "Now" and "Blue" share the default
// blue, so just two colours are left.
TEST_F(EventListTest, SummaryCountsOverdueAllDayAndWhatRemainsOfToday) {
    make();
    Recorder<EventListSummary> summary(list->summary());
    EXPECT_EQ(summary.last(), EventListSummary{});

    EventModel red = event("Red", at(14), at(15));
    red.calendar.colorValue = orvo::core::CalendarColor::srgb(1, 0, 0, 1);
    show(kToday, {reminder("Old", at(9, 0, 1)), allDay("Trip", 2), event("Now", at(10), at(11)),
                  red, event("Blue", at(16), at(17))});
    // Must equal the colour that timedEvent gives, or the comparison below fails.
    const auto blue = orvo::core::CalendarColor::srgb(0.2, 0.4, 1.0, 1.0);
    EXPECT_EQ(summary.last().overdue.count, 1);
    EXPECT_EQ(summary.last().allday.count, 1);
    EXPECT_EQ(summary.last().today.count, 3);
    EXPECT_EQ(summary.last().today.colors.size(), 2u) << "one bar per colour";
    EXPECT_EQ(summary.last().today, (EventListSummaryItem{{red.calendar.colorValue, blue}, 3}));

    // Goes to 11:00:02, just past the second for which an ended event is still kept.
    f.advance(30 * 60 + 2); // "Now" ended and faded
    EXPECT_EQ(summary.last().today.count, 2);
}

TEST_F(EventListTest, ScrollsToTheFirstRowOfTodayNotYetOver) {
    f.preferences.showPastEvents.set(true);
    make();
    // Recorded before any rows exist; the empty list gives no index, so the count of two further
    // down is exact.
    Recorder<int> index(list->indexToScroll());
    show(kToday, {allDay("Trip", 2), event("Early", at(8), at(9)), event("Now", at(10), at(11)),
                  event("Late", at(15), at(16))});
    // The index comes through the scheduler, so a moment has to pass before it can be read.
    f.advance(0.01);
    // [All day] Trip [Today] Early ~ Now ~ Late: Early is over, Now runs.
    EXPECT_EQ(index.last(), 5);
    // The position has not changed, yet it must be sent again so that a list shown anew scrolls
    // there.
    appeared.onNext(rx::Unit{});
    EXPECT_EQ(index.values->size(), 2u) << "shown again: the index once more";

    f.advance(5 * 3600 + 60); // 15:31 – 16:00 only "Late" remains, then nothing
    show(kToday, {event("Early", at(8), at(9))});
    f.advance(0.01);
    // Rows are the heading and "Early". With nothing left to come, the index falls on the last row
    // of today instead of the top.
    EXPECT_EQ(index.last(), 1) << "none left: the last of today";

    show(utc(2026, 3, 5), {event("Later", at(9, 0, 5), at(10, 0, 5))});
    f.advance(0.01);
    // For a day other than today the list starts at its top.
    EXPECT_EQ(index.last(), 0);

    const auto emitted = index.values->size();
    show(kToday, {});
    f.advance(0.01);
    EXPECT_EQ(index.values->size(), emitted) << "no rows, no index";
}

} // namespace
