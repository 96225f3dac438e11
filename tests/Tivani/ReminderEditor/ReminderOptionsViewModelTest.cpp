/*
 * Checks the menu a reminder offers and what its entries do. A fixture puts a São Paulo clock,
 * recording fakes and an observer behind a menu model. The tests then read the model's lines, or
 * trigger an entry and look at what reached the calendar service, the alert and the observer. Two
 * table-driven suites cover which entries appear for a source and state, and which date a move
 * leads to, including days when the clocks change. The last tests look at the action values by
 * themselves: equality, titles and icons.
 */
#include "Tivani/ReminderEditor/ReminderOptionsViewModel.h"

#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::ContextCallbackAction;
using orvo::app::ContextMenuFactory;
using orvo::app::ContextMenuSource;
using orvo::app::ContextMenuViewModel;
using orvo::app::ReminderAction;
using orvo::app::ReminderOptionsViewModel;
using orvo::core::CalendarColor;
using orvo::core::EventModel;
using orvo::core::EventType;
using orvo::platform::Calendar;
using orvo::platform::CalendarComponent;
using orvo::platform::Date;
using orvo::platform::DateComponents;
using orvo::test::EventMenuFixture;
using orvo::test::gregorian;
using orvo::test::wallTime;
namespace rx = orvo::platform::rx;

namespace {

// A zone with clock changes at midnight, which the move cases need: there a time of day such as
// 00:30 can be missing from a day.
const Calendar saoPaulo = gregorian("America/Sao_Paulo");

// Sets a single unit and leaves the others unset. Equality of remind actions compares these
// components, so 60 minutes and 1 hour stay different amounts.
DateComponents amount(CalendarComponent unit, int value) {
    DateComponents components;
    components.setValue(unit, value);
    return components;
}

// Reads the numbers as wall time in São Paulo, not UTC. Leaving out the time gives midnight, the
// form the all-day cases use.
Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return wallTime(saoPaulo, year, month, day, hour, minute, second);
}

// Builds on the shared event and overrides what these tests depend on. The id is what the move and
// completion tests look for in the service's records, and the orange is the colour carried by the
// complete action built further down.
EventModel reminder(Date due, bool completed = false, bool allDay = false) {
    EventModel model = EventMenuFixture::event(EventType::reminder(completed));
    model.id = QStringLiteral("personal/tasks/call");
    model.start = due;
    // Start and end are both the due date, so the reminder has no length.
    model.end = due;
    model.isAllDay = allDay;
    model.calendar.colorValue = CalendarColor::named(CalendarColor::Named::systemOrange);
    return model;
}

// The menu's lines as short names: S for a separator, the title otherwise.
std::string lines(const ContextMenuViewModel& model) {
    std::string text;
    for (const auto& entry : model.entries()) {
        // The comma goes before each entry but the first, so a menu with the single entry Open
        // reads "Open", with nothing trailing.
        if (!text.empty())
            text += ", ";
        text += entry.isSeparator ? std::string("S") : entry.title.toStdString();
    }
    return text;
}

// The services of a menu, with the clock in São Paulo at `now`.
struct ReminderMenuFixture : EventMenuFixture {
    // The clock is set before a menu can be built, because the entries depend on it: "Remind
    // tomorrow" is left out when the reminder is already due tomorrow.
    explicit ReminderMenuFixture(Date now) {
        dates->setCalendar(saoPaulo);
        dates->setNow(now);
    }
    // Actions the menu has passed to its observer, in order. A test can thus tell an action that
    // was started from one that was reported.
    std::vector<ReminderAction> reported;

    // Returns null when the item gets no menu from this source. The observer captures this
    // fixture, so the fixture must outlive the model; the tests ensure it by declaring the fixture
    // first.
    std::shared_ptr<ReminderOptionsViewModel> menu(const EventModel& item,
                                                   ContextMenuSource source) {
        return ReminderOptionsViewModel::make(
            item, services(), source,
            rx::Observer<ReminderAction>::make(
                [this](const ReminderAction& action) { reported.push_back(action); }));
    }
};

// The tail shared by the expected menus of open reminders. It fixes the order of the moves as well
// as their wording.
const std::string movesWithTomorrow = "Remind in 5 minutes, Remind in 15 minutes, "
                                      "Remind in 30 minutes, Remind in 1 hour, Remind tomorrow";
const std::string movesWithoutTomorrow =
    "Remind in 5 minutes, Remind in 15 minutes, Remind in 30 minutes, Remind in 1 hour";

// One row of the menu table. All rows share the same "now", so only source, completion and due
// date vary.
struct MenuCase {
    const char* name;
    ContextMenuSource source;
    bool completed;
    Date due;
    std::string expected; // empty: no menu
};

class ReminderMenuTest : public ::testing::TestWithParam<MenuCase> {};

// An empty expectation means that there must be no model at all, which is not the same as a model
// without entries.
TEST_P(ReminderMenuTest, OffersTheEntriesOfItsSourceAndState) {
    const MenuCase& c = GetParam();
    // Now is 2 March 2026, 09:10. A reminder due on 3 March at 08:00 therefore counts as due
    // tomorrow although it is less than 24 hours away.
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    const auto model = fixture.menu(reminder(c.due, c.completed), c.source);
    if (c.expected.empty()) {
        // The streamed text is evaluated only when the check fails, and then the model is not
        // null, so the dereference is never reached with a null pointer.
        EXPECT_EQ(model, nullptr) << lines(*model);
        return;
    }
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(lines(*model), c.expected);
}

// The rows differ from one another in few points. The details source drops Open and its separator,
// and completion removes everything except Open in the list. What is left for a completed reminder
// in the details or the menu bar would be nothing, so those expect no menu. Being overdue since 20
// February does not hide "Remind tomorrow"; being due on 3 March does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderMenuTest,
    ::testing::Values(MenuCase{"OpenInList", ContextMenuSource::calendar, false,
                               at(2026, 3, 2, 14, 30),
                               "Open, S, Complete, S, " + movesWithTomorrow},
                      MenuCase{"OpenFromMenuBar", ContextMenuSource::menubar, false,
                               at(2026, 3, 2, 14, 30),
                               "Open, S, Complete, S, " + movesWithTomorrow},
                      MenuCase{"OpenInDetailsStartsWithComplete", ContextMenuSource::details, false,
                               at(2026, 3, 2, 14, 30), "Complete, S, " + movesWithTomorrow},
                      MenuCase{"DueTomorrowHasNoTomorrowEntry", ContextMenuSource::calendar, false,
                               at(2026, 3, 3, 8), "Open, S, Complete, S, " + movesWithoutTomorrow},
                      MenuCase{"OverdueCanMoveToTomorrow", ContextMenuSource::calendar, false,
                               at(2026, 2, 20, 10), "Open, S, Complete, S, " + movesWithTomorrow},
                      MenuCase{"CompletedInListCanOnlyOpen", ContextMenuSource::calendar, true,
                               at(2026, 3, 2, 14, 30), "Open"},
                      MenuCase{"CompletedInDetailsHasNone", ContextMenuSource::details, true,
                               at(2026, 3, 2, 14, 30), ""},
                      MenuCase{"CompletedFromMenuBarHasNone", ContextMenuSource::menubar, true,
                               at(2026, 3, 2, 14, 30), ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Covers both sides of the choice by type: the reminder menu refuses other types, and the general
// factory leads a reminder to the reminder entries.
TEST(ReminderMenu, OtherItemsGetNoReminderMenuButTheFactoryGivesRemindersOne) {
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    for (const EventType& type :
         {EventType::event(orvo::core::EventStatus::unknown), EventType::birthday()}) {
        // Starts from a valid reminder and changes only the type, so a null result can come from
        // nothing else.
        EventModel item = reminder(at(2026, 3, 2, 14, 30));
        item.type = type;
        EXPECT_EQ(fixture.menu(item, ContextMenuSource::calendar), nullptr);
    }
    // The factory takes an observer of a different action type, so the fixture's menu() cannot be
    // used here. A dummy will do, because this test triggers nothing.
    const auto model = ContextMenuFactory::makeViewModel(
        reminder(at(2026, 3, 2, 14, 30)), fixture.services(), ContextMenuSource::calendar,
        rx::Observer<ContextCallbackAction>::dummy());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(lines(*model), "Open, S, Complete, S, " + movesWithTomorrow);
}

// One row of the move table: the state before, the amount chosen, and the date and all-day flag
// that must reach the calendar service.
struct MoveCase {
    const char* name;
    Date now; // when the entry is chosen
    Date due;
    bool allDay;
    DateComponents by; // the entry's amount
    Date expected;
    bool expectedAllDay;
};

class ReminderMoveTest : public ::testing::TestWithParam<MoveCase> {};

// The action is triggered directly rather than by its place in the menu, so a row does not depend
// on the order of the entries. The service records the request at once, and the test never has to
// complete it.
TEST_P(ReminderMoveTest, MovesToTheTargetDate) {
    const MoveCase& c = GetParam();
    ReminderMenuFixture fixture(c.now);
    const auto model = fixture.menu(reminder(c.due, false, c.allDay), ContextMenuSource::calendar);
    ASSERT_NE(model, nullptr);
    model->triggerAction(ReminderAction::remind(c.by));
    // Must be an ASSERT, since front() on an empty list is undefined. A count of exactly one also
    // catches a request sent twice.
    ASSERT_EQ(fixture.calendarService.reschedules.size(), 1u);
    const auto& move = fixture.calendarService.reschedules.front();
    EXPECT_EQ(move.id, QStringLiteral("personal/tasks/call"));
    // The difference in seconds makes clock-change mistakes easy to recognise: 3600 means one hour
    // off.
    EXPECT_EQ(move.to, c.expected) << move.to.secondsSince(c.expected) << " s off";
    EXPECT_EQ(move.isAllDay, c.expectedAllDay);
}

// Minutes and hours count from now with the seconds dropped: 09:10:47 plus 5 minutes gives
// 09:15:00, and the due time plays no part. A day keeps the due time of day but counts from today,
// so a reminder due 1 March at 10:00 moves to 3 March when today is the 2nd. In the second gap
// case 00:30 does not exist today and becomes 01:00; the expected 01:00 on the 5th shows that this
// shift is kept when the day is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderMoveTest,
    ::testing::Values(
        MoveCase{"TomorrowKeepsTheDueTimeOfDay", at(2026, 3, 2, 9, 10), at(2026, 3, 2, 14, 30),
                 false, amount(CalendarComponent::day, 1), at(2026, 3, 3, 14, 30), false},
        MoveCase{"OverdueMovesToTomorrowAtItsTime", at(2026, 3, 2, 9, 10), at(2026, 3, 1, 10),
                 false, amount(CalendarComponent::day, 1), at(2026, 3, 3, 10), false},
        MoveCase{"MinutesCountFromTheWholeMinuteNow", at(2026, 3, 2, 9, 10, 47),
                 at(2026, 3, 2, 14, 30), false, amount(CalendarComponent::minute, 5),
                 at(2026, 3, 2, 9, 15), false},
        MoveCase{"MinutesMakeAnAllDayReminderTimed", at(2026, 3, 2, 9, 10, 47), at(2026, 3, 2),
                 true, amount(CalendarComponent::minute, 5), at(2026, 3, 2, 9, 15), false},
        MoveCase{"AnHourFromNow", at(2026, 3, 2, 23, 30, 5), at(2026, 3, 2, 14, 30), false,
                 amount(CalendarComponent::hour, 1), at(2026, 3, 3, 0, 30), false},
        MoveCase{"TomorrowKeepsAnAllDayReminderAllDay", at(2026, 3, 2, 9, 10), at(2026, 3, 2), true,
                 amount(CalendarComponent::day, 1), at(2026, 3, 3), true},
        // On 2018-11-04 São Paulo's clocks jumped from 00:00 to 01:00.
        MoveCase{"TomorrowInsideTheMidnightGapTakesTheNextValidTime", at(2018, 11, 3, 9),
                 at(2018, 11, 2, 0, 30), false, amount(CalendarComponent::day, 1),
                 at(2018, 11, 4, 1), false},
        MoveCase{"TodayInsideTheMidnightGapTakesTheNextValidTime", at(2018, 11, 4, 9),
                 at(2018, 11, 3, 0, 30), false, amount(CalendarComponent::day, 1),
                 at(2018, 11, 5, 1), false},
        // On 2019-02-17 at 00:00 they went back to 23:00 of the 16th, which came twice: the
        // first 23:30 is 01:30 UTC, the second 02:30.
        MoveCase{"TomorrowInTheRepeatedHourTakesItsFirstInstant", at(2019, 2, 15, 9),
                 at(2019, 2, 14, 23, 30), false, amount(CalendarComponent::day, 1),
                 orvo::test::utc(2019, 2, 17, 1, 30), false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The menu may stay open for a while, so the target must come from the clock at the time of the
// choice.
TEST(ReminderMenu, TheMoveIsComputedWhenTheEntryIsChosen) {
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    const auto model = fixture.menu(reminder(at(2026, 3, 2, 14, 30)), ContextMenuSource::calendar);
    // Moves the clock after the menu was built. 11:02:30 loses its seconds and gains 15 minutes,
    // which gives 11:17; the time of building would have given 09:25.
    fixture.dates->setNow(at(2026, 3, 2, 11, 2, 30));
    model->triggerAction(ReminderAction::remind(amount(CalendarComponent::minute, 15)));
    ASSERT_EQ(fixture.calendarService.reschedules.size(), 1u);
    EXPECT_EQ(fixture.calendarService.reschedules.front().to, at(2026, 3, 2, 11, 17));
}

// Checks the order of events: the service gets the request at once, but the observer hears of it
// only after the service has answered.
TEST(ReminderMenu, CompletingMarksTheReminderDoneAndReportsOnceItEnds) {
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    const auto model = fixture.menu(reminder(at(2026, 3, 2, 14, 30)), ContextMenuSource::menubar);
    // Carries the same orange that reminder() gives its calendar. Equality takes the colour in, so
    // the check on the reported action covers it too.
    const auto complete =
        ReminderAction::complete(CalendarColor::named(CalendarColor::Named::systemOrange));
    model->triggerAction(complete);
    ASSERT_EQ(fixture.calendarService.completions.size(), 1u);
    EXPECT_EQ(fixture.calendarService.completions.front().id,
              QStringLiteral("personal/tasks/call"));
    EXPECT_TRUE(fixture.calendarService.completions.front().complete);
    // The fake still holds the request open here, so nothing may have been reported yet.
    EXPECT_TRUE(fixture.reported.empty());
    // Plays the service's answer by hand. Without this call the completion would stay pending and
    // the observer would hear nothing.
    fixture.calendarService.heldCompletions.front().completed();
    EXPECT_EQ(fixture.reported, std::vector<ReminderAction>{complete});
    EXPECT_TRUE(fixture.alert->shown.empty());
}

// Deleted elsewhere meanwhile: the store's not-found error reaches the alert; nothing else.
TEST(ReminderMenu, AFailedMoveIsReportedAndExplained) {
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    const auto model = fixture.menu(reminder(at(2026, 3, 2, 14, 30)), ContextMenuSource::calendar);
    const auto later = ReminderAction::remind(amount(CalendarComponent::hour, 1));
    model->triggerAction(later);
    // The fake keeps each request until the test ends it, which lets this one end in an error
    // instead of success.
    fixture.calendarService.heldReschedules.front().failure(
        std::make_exception_ptr(orvo::core::CalendarSourceError::notFound(
            QStringLiteral("o lembrete"), QStringLiteral("the reminder"))));
    // The action is reported after a failure as well, so an observer cannot read the report as
    // proof that the move took place.
    EXPECT_EQ(fixture.reported, std::vector<ReminderAction>{later});
    ASSERT_EQ(fixture.alert->shown.size(), 1u);
    EXPECT_FALSE(fixture.alert->shown.front().message.isEmpty());
    EXPECT_TRUE(fixture.calendarService.completions.empty());
}

// Opening has no pending service request, so the report is expected straight after the trigger,
// without a held answer to release.
TEST(ReminderMenu, OpenShowsTheReminderThroughTheWorkspacesOpenerAndReportsAtOnce) {
    ReminderMenuFixture fixture(at(2026, 3, 2, 9, 10));
    const EventModel item = reminder(at(2026, 3, 2, 14, 30));
    const auto model = fixture.menu(item, ContextMenuSource::calendar);
    // Uses the index, unlike the other tests: Open is the first entry for the calendar source.
    model->trigger(0);
    ASSERT_EQ(fixture.openedEvents.size(), 1u);
    EXPECT_EQ(fixture.openedEvents.front().id, item.id);
    EXPECT_EQ(fixture.reported, std::vector<ReminderAction>{ReminderAction::open()});
    // The reminder went through the opener for events, so the workspace's own list of opened items
    // must remain empty.
    EXPECT_TRUE(fixture.workspace.opened.empty());
}

// Equality is by stored components, not by the length of time they amount to.
TEST(ReminderAction, EqualityComparesTheKindAndItsOwnPayload) {
    const auto orange = CalendarColor::named(CalendarColor::Named::systemOrange);
    const auto blue = CalendarColor::srgb(0, 0, 1, 1);
    struct Case {
        const char* name;
        ReminderAction a;
        ReminderAction b;
        bool equal;
    };
    // Each remind or complete pair differs in at most one part of the payload, so a failing row
    // names the part that was compared wrongly. The last row pairs two different kinds.
    const Case cases[] = {
        {"same minutes", ReminderAction::remind(amount(CalendarComponent::minute, 5)),
         ReminderAction::remind(amount(CalendarComponent::minute, 5)), true},
        {"60 minutes is not 1 hour", ReminderAction::remind(amount(CalendarComponent::minute, 60)),
         ReminderAction::remind(amount(CalendarComponent::hour, 1)), false},
        {"the zone counts", ReminderAction::remind(amount(CalendarComponent::day, 1)),
         [] {
             // Same amount as the other side, with only the zone added. That alone must make the
             // two actions unequal.
             DateComponents zoned = amount(CalendarComponent::day, 1);
             zoned.timeZone = saoPaulo.timeZone();
             return ReminderAction::remind(zoned);
         }(),
         false},
        {"same colour", ReminderAction::complete(orange), ReminderAction::complete(orange), true},
        {"other colour", ReminderAction::complete(orange), ReminderAction::complete(blue), false},
        {"open", ReminderAction::open(), ReminderAction::open(), true},
        {"other kinds", ReminderAction::complete(CalendarColor::clear), ReminderAction::open(),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}

// The expected texts are the English ones, so the test depends on running with English strings.
TEST(ReminderAction, TitlesAndIconsInEnglish) {
    EXPECT_EQ(ReminderAction::open().title(), QStringLiteral("Open"));
    EXPECT_EQ(ReminderAction::complete(CalendarColor::clear).title(), QStringLiteral("Complete"));
    EXPECT_EQ(ReminderAction::remind(amount(CalendarComponent::minute, 30)).title(),
              QStringLiteral("Remind in 30 minutes"));
    // One day has a wording of its own and does not follow the "Remind in" pattern of minutes and
    // hours.
    EXPECT_EQ(ReminderAction::remind(amount(CalendarComponent::day, 1)).title(),
              QStringLiteral("Remind tomorrow"));
    EXPECT_FALSE(ReminderAction::open().icon().isNull());
    EXPECT_FALSE(ReminderAction::complete(CalendarColor::clear).icon().isNull());
    // The moves carry no icon, in contrast to Open and Complete.
    EXPECT_TRUE(ReminderAction::remind(amount(CalendarComponent::hour, 1)).icon().isNull());
}

} // namespace
