/*
 * Drives the agenda's view model through its public calls and checks what it then shows, signals,
 * stores and asks of its service. A fixture supplies storage, preferences, calendar, service,
 * editor hooks and schedulers, and a test prepares these before it first asks for the model where
 * the starting state matters. With the fixture's own schedulers a load finishes inside the call,
 * so its result can be checked on the next line, and time passes when a test advances the
 * scheduler. The number of calendar requests serves as the count of loads. One test swaps in the
 * real worker and has to run the event loop instead.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include "Tivani/Agenda/WorkerScheduler.h"

#include "platform/foundation/Error.h"
#include "platform/rx/MainThreadScheduler.h"

#include <gtest/gtest.h>


#include <chrono>

using orvo::app::AgendaMode;
using orvo::app::AgendaViewModel;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::platform::Date;
using orvo::test::AgendaModelFixture;
using orvo::test::agendaCalendar;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;
using orvo::test::wallTime;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the events, so one comparison of the list checks both which events are there
// and how they are sorted.
QStringList titles(const std::vector<EventModel>& events) {
    QStringList result;
    for (const EventModel& event : events)
        result << event.title;
    return result;
}

// Counts the signal's emissions for the life of the counter.
template <typename Signal>
std::shared_ptr<int> counting(AgendaViewModel& model, Signal signal) {
    // The count is shared between the connected lambda and the caller, so it stays valid whichever
    // of the two goes first.
    auto count = std::make_shared<int>(0);
    // The model is also the context object, so the connection ends together with it.
    QObject::connect(&model, signal, &model, [count] { ++*count; });
    return count;
}

// Wraps the text in the form the service's failure fields take. A null pointer in such a field
// means success, which is how a test lifts a failure again.
std::exception_ptr failure(const char* text) {
    return std::make_exception_ptr(orvo::Error(QString::fromUtf8(text)));
}

} // namespace

// The stored text must match a raw value exactly, including its case. "month" selects the month,
// while "Month", an empty text or a number falls back to the week, as does a missing key.
TEST(AgendaViewModel, StartsInTheStoredModeOnlyForAnExactRawValue) {
    struct Case {
        const char* what;
        QVariant stored;
        AgendaMode expected;
    };
    const Case cases[] = {
        {"nothing stored", QVariant(), AgendaMode::week},
        {"a raw value", QStringLiteral("month"), AgendaMode::month},
        {"a capitalised raw value", QStringLiteral("Month"), AgendaMode::week},
        {"an empty text", QString(), AgendaMode::week},
        {"a number", 3, AgendaMode::week},
    };
    for (const Case& c : cases) {
        AgendaModelFixture f;
        // An invalid QVariant means the key stays absent. QString() still makes a valid QVariant,
        // so the empty text case really does store something.
        if (c.stored.isValid())
            f.storage->set(c.stored, AgendaViewModel::modeKey);
        EXPECT_EQ(f.model().mode(), c.expected) << c.what;
    }
}

TEST(AgendaViewModel, SettingAnotherModeStoresItAndLoadsOnceAndTheSameModeDoesNothing) {
    AgendaModelFixture f;
    f.model().setMode(AgendaMode::month);
    EXPECT_EQ(f.storage->object(AgendaViewModel::modeKey).toString(), QStringLiteral("month"));
    EXPECT_EQ(f.service->calendarsCalls, 1);
    // Taking the key away makes a second write visible: if setting the same mode stored it again,
    // the key would be back.
    f.storage->removeObject(AgendaViewModel::modeKey);
    f.model().setMode(AgendaMode::month);
    EXPECT_FALSE(f.storage->object(AgendaViewModel::modeKey).isValid());
    EXPECT_EQ(f.service->calendarsCalls, 1);
}

// The first weekday decides where weeks and months begin, the locale how the title reads, and the
// mode how many days are shown.
TEST(AgendaViewModel, PeriodsAndTitlesFollowLocaleFirstWeekdayAndMode) {
    struct Case {
        const char* what;
        const char* locale;
        int firstWeekday;
        AgendaMode mode;
        int year, month, day;
        int firstYear, firstMonth, firstDay;
        std::size_t count;
        QString title;
    };
    // Weekday 1 is Sunday and 2 is Monday, so the week of Sunday 15 March 2026 starts on the 15th
    // or on the 9th. The week from 29 March has 1 April as its fourth day and is titled April. A
    // month fills six weeks, 42 days, even where February would fit in fewer. Thirty days of list
    // from 15 March end on 13 April, with the first day counted.
    const Case cases[] = {
        {"a Sunday in a Monday week", "en_US", 2, AgendaMode::week, 2026, 3, 15, 2026, 3, 9, 7,
         QStringLiteral("March 2026")},
        {"a Sunday in a Sunday week", "en_US", 1, AgendaMode::week, 2026, 3, 15, 2026, 3, 15, 7,
         QStringLiteral("March 2026")},
        {"a week titled by its fourth day", "pt_BR", 1, AgendaMode::week, 2026, 3, 31, 2026, 3, 29,
         7, QStringLiteral("Abril de 2026")},
        {"February starting on the first weekday", "en_US", 1, AgendaMode::month, 2026, 2, 20, 2026,
         2, 1, 42, QStringLiteral("February 2026")},
        {"February from the Monday before", "pt_BR", 2, AgendaMode::month, 2026, 2, 20, 2026, 1, 26,
         42, QStringLiteral("Fevereiro de 2026")},
        {"a day with a capital weekday", "pt_BR", 2, AgendaMode::day, 2026, 3, 15, 2026, 3, 15, 1,
         QStringLiteral("Domingo, 15 de março de 2026")},
        {"a day in English", "en_US", 1, AgendaMode::day, 2026, 3, 15, 2026, 3, 15, 1,
         QStringLiteral("Sunday, March 15, 2026")},
        {"a leap year", "en_US", 1, AgendaMode::year, 2024, 7, 1, 2024, 1, 1, 366,
         QStringLiteral("2024")},
        {"a common year", "pt_BR", 2, AgendaMode::year, 2026, 7, 1, 2026, 1, 1, 365,
         QStringLiteral("2026")},
        {"thirty days of list", "en_US", 1, AgendaMode::list, 2026, 3, 15, 2026, 3, 15, 30,
         QStringLiteral("Mar 15 \u2013 Apr 13")},
        {"thirty days of list in Portuguese", "pt_BR", 1, AgendaMode::list, 2026, 3, 15, 2026, 3, 15,
         30, QStringLiteral("15 de mar. \u2013 13 de abr.")},
    };
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar(c.locale, "Europe/Prague", c.firstWeekday);
        AgendaModelFixture f(calendar);
        f.storage->set(orvo::app::rawValue(c.mode), AgendaViewModel::modeKey);
        // An anchor in the afternoon shows that the period starts at the beginning of a day and
        // not at the anchor's own time.
        f.model().setAnchor(wallTime(calendar, c.year, c.month, c.day, 15));
        const auto days = f.model().visibleDays();
        // A wrong count has to stop the test here, since front() on an empty vector is undefined.
        ASSERT_EQ(days.size(), c.count) << c.what;
        EXPECT_EQ(days.front(), wallTime(calendar, c.firstYear, c.firstMonth, c.firstDay)) << c.what;
        EXPECT_EQ(f.model().visibleRange().start, days.front()) << c.what;
        EXPECT_EQ(f.model().title(), c.title) << c.what;
    }
}

// A day is not always 24 hours long, so the days of a week must come from the calendar and not
// from adding a fixed number of seconds.
TEST(AgendaViewModel, DaysStartAtEachDaysFirstInstantAcrossClockChanges) {
    struct Case {
        const char* zone;
        int year, month, day;
    };
    // Prague moves its clocks at 02:00; São Paulo skipped the midnight of 4 November 2018.
    const Case cases[] = {{"Europe/Prague", 2026, 3, 29}, {"Europe/Prague", 2026, 10, 25},
                          {"America/Sao_Paulo", 2018, 11, 4}, {"America/Sao_Paulo", 2019, 2, 17}};
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar("pt_BR", c.zone, 2);
        AgendaModelFixture f(calendar, wallTime(calendar, c.year, c.month, c.day, 12));
        f.model().setAnchor(wallTime(calendar, c.year, c.month, c.day, 12));
        const auto days = f.model().visibleDays();
        ASSERT_EQ(days.size(), 7U) << c.zone;
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Taking the start of a day that is already at its first instant changes nothing. On 4
            // November 2018 in São Paulo that instant is 01:00, so comparing with midnight would
            // be wrong.
            EXPECT_EQ(calendar.startOfDay(days[i]), days[i]) << c.zone << " day " << i;
            // Neighbours must be different days. 16 February 2019 lasted 25 hours in São Paulo, so
            // 24 hours after its start it was still the same date.
            if (i > 0) {
                EXPECT_FALSE(calendar.isDateInSameDay(days[i - 1], days[i])) << c.zone;
            }
        }
        // Each case's date is a Sunday, the last day of a week that begins on Monday, so the clock
        // change also bears on the end of the range. In Prague, 24 hours after the start of 25
        // October 2026 is 23:00 on that same day, not the start of the 26th.
        const auto range = f.model().visibleRange();
        EXPECT_EQ(range.end, calendar.startOfDay(range.end)) << c.zone;
        EXPECT_TRUE(range.contains(wallTime(calendar, c.year, c.month, c.day, 12))) << c.zone;
    }
}

// One step moves the anchor by one unit of the mode, forwards or backwards by its sign. From 11
// March 2026 a week back is 4 March, and a step back in the list is its full thirty days, to 9
// February.
TEST(AgendaViewModel, StepsMoveTheAnchorByTheModesPeriod) {
    struct Case {
        AgendaMode mode;
        int steps;
        int year, month, day;
    };
    const Case cases[] = {{AgendaMode::day, 1, 2026, 3, 12},   {AgendaMode::week, -1, 2026, 3, 4},
                          {AgendaMode::month, 1, 2026, 4, 11}, {AgendaMode::year, -1, 2025, 3, 11},
                          {AgendaMode::list, -1, 2026, 2, 9}};
    for (const Case& c : cases) {
        AgendaModelFixture f;
        f.storage->set(orvo::app::rawValue(c.mode), AgendaViewModel::modeKey);
        f.model().step(c.steps);
        // Compares days and not instants, so the time of day that a step leaves on the anchor is
        // not fixed here.
        EXPECT_TRUE(f.dates->calendar().isDateInSameDay(f.model().anchor(),
                                                        f.at(c.year, c.month, c.day)))
            << orvo::app::rawValue(c.mode).toStdString();
        EXPECT_EQ(f.service->calendarsCalls, 1);
    }
}

// The modes differ in what counts as a change. The week ignores a new time on the same day but
// reloads for another day, even within the same week. The month reloads for a new time alone. The
// year does not reload for another day of the same year.
TEST(AgendaViewModel, AnchorChangesReloadByTheModesRules) {
    struct Case {
        const char* what;
        AgendaMode mode;
        int day;
        int hour;
        int loads;
    };
    // The anchor starts on 11 March 2026 at 10:20.
    const Case cases[] = {
        {"another time of the day in week mode", AgendaMode::week, 11, 18, 0},
        {"another time of the day in month mode", AgendaMode::month, 11, 18, 1},
        {"another day of the same week", AgendaMode::week, 12, 10, 1},
        {"another day of the same year in year mode", AgendaMode::year, 20, 10, 0},
        {"another day in list mode", AgendaMode::list, 12, 10, 1},
    };
    for (const Case& c : cases) {
        AgendaModelFixture f;
        f.storage->set(orvo::app::rawValue(c.mode), AgendaViewModel::modeKey);
        // The model has loaded nothing before this call, so the count belongs to the anchor change
        // alone.
        f.model().setAnchor(f.at(2026, 3, c.day, c.hour));
        EXPECT_EQ(f.service->calendarsCalls, c.loads) << c.what;
    }
}

// Changing the day and the mode together must not cost a load for each. The second call differs by
// two hours on the same day, which in day mode is no reason to load.
TEST(AgendaViewModel, ShowChangingDayAndModeLoadsOnceAndChangingNothingLoadsNothing) {
    AgendaModelFixture f;
    f.model().show(f.at(2026, 5, 2, 9), AgendaMode::day);
    EXPECT_EQ(f.service->calendarsCalls, 1);
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    f.model().show(f.at(2026, 5, 2, 11), AgendaMode::day);
    EXPECT_EQ(f.service->calendarsCalls, 1);
}

// Order comes from three keys in turn: all-day before timed, then start, then title. Reminders are
// left out, while declined events and birthdays stay.
TEST(AgendaViewModel, LoadSortsAllDayFirstThenStartThenTitleAndDropsReminders) {
    AgendaModelFixture f;
    const auto& work = *f.work;
    EventModel reminder = agendaEvent("r", "Reminder", f.at(2026, 3, 11, 8), f.at(2026, 3, 11, 8), work);
    reminder.type = EventType::reminder(false);
    EventModel allDay = agendaEvent("a", "Holiday", f.at(2026, 3, 11), f.at(2026, 3, 12), work);
    allDay.isAllDay = true;
    EventModel declined = agendaEvent("d", "Declined", f.at(2026, 3, 11, 7), f.at(2026, 3, 11, 8), work);
    declined.type = EventType::event(EventStatus::declined);
    // Shares its midnight start with Holiday but is not marked all-day, so it comes after Holiday
    // although B sorts before H.
    EventModel birthday = agendaEvent("b", "Birthday", f.at(2026, 3, 11, 0), f.at(2026, 3, 11, 0), work);
    birthday.type = EventType::birthday();
    // The entries arrive out of order on purpose. "alpha" and "Zeta" start together at 09:00, and
    // Zeta is expected first because the titles are compared by character code, where capitals
    // precede small letters.
    f.service->entries = {agendaEvent("l", "alpha", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), work),
                          reminder,
                          agendaEvent("u", "Zeta", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), work),
                          declined, allDay, birthday};
    f.model().load(false);
    EXPECT_EQ(titles(f.model().events()),
              (QStringList{"Holiday", "Birthday", "Declined", "Zeta", "alpha"}));
    EXPECT_FALSE(f.model().isLoading());
}

// Answers may arrive in another order than the requests. The newest request decides what is shown,
// and the answer to an older one is dropped.
TEST(AgendaViewModel, ALaterLoadWinsOverAnEarlierOneThatAnswersAfterIt) {
    AgendaModelFixture f;
    // The service now keeps its answers as callbacks, in request order, so the test can choose
    // when each one arrives.
    f.service->holdEvents = true;
    f.service->entries = {agendaEvent("1", "Old", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work)};
    f.model().load(false);
    f.service->entries = {agendaEvent("2", "New", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work)};
    f.model().load(true);
    ASSERT_EQ(f.service->heldEvents.size(), 2U);
    EXPECT_TRUE(f.model().isLoading());
    // The newer answer comes first and the outdated one second. If the last arrival won, the list
    // would end up as "Old".
    f.service->heldEvents[1]();
    f.service->heldEvents[0]();
    EXPECT_EQ(titles(f.model().events()), QStringList{"New"});
    // The busy state was raised by the first load, whose answer is dropped, so ending it must not
    // depend on that answer being used.
    EXPECT_FALSE(f.model().isLoading());
}

// Runs loads over real threads, where a lost delivery would leave the model busy for good or
// showing an earlier round's events.
TEST(AgendaViewModel, LoadsThroughTheRealWorkerDeliverTheirEventsAndEndTheBusyState) {
    AgendaModelFixture f;
    // Both schedulers are replaced before the first call to f.model(), so the model works with
    // these from the start.
    f.workScheduler = orvo::app::WorkerScheduler::instance();
    f.deliveryScheduler = orvo::platform::rx::MainThreadScheduler::instance();
    // Many loads, since the pool's threads race only now and then.
    for (int round = 0; round < 200; ++round) {
        // A title of its own for each round means that events left over from the round before
        // cannot pass the check.
        const QString title = QStringLiteral("Load %1").arg(round);
        f.service->entries = {
            agendaEvent("e", title, f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work)};
        f.model().load(false);
        // The answer is delivered through the main thread's queue, which does not run until the
        // events are processed below, so the model must still be busy here.
        ASSERT_TRUE(f.model().isLoading());
        ASSERT_TRUE(orvo::test::processEventsUntil([&f] { return !f.model().isLoading(); }, 5s))
            << "still busy after load " << round;
        EXPECT_EQ(titles(f.model().events()), QStringList{title});
    }
}

// A failure sets the message but leaves the events and calendars of the last good load in place.
// The next success clears the message, even when that load is a quiet one.
TEST(AgendaViewModel, AFailedLoadKeepsTheDataAndTheNextSuccessClearsTheMessage) {
    AgendaModelFixture f;
    f.service->entries = {agendaEvent("1", "Kept", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work)};
    f.model().load(false);
    f.service->eventsFailure = failure("The store failed");
    f.model().load(false);
    EXPECT_EQ(f.model().errorMessage(), QStringLiteral("The store failed"));
    EXPECT_EQ(titles(f.model().events()), QStringList{"Kept"});
    EXPECT_EQ(f.model().calendars().size(), 1U);
    EXPECT_FALSE(f.model().isLoading());
    f.service->eventsFailure = nullptr;
    f.model().load(true);
    EXPECT_FALSE(f.model().errorMessage());
}

TEST(AgendaViewModel, ALongErrorTextIsCutForTheAlert) {
    AgendaModelFixture f;
    // The temporary string lives until the end of this statement, by which time its text has been
    // copied into the error.
    f.service->calendarsFailure = failure(std::string(5000, 'x').c_str());
    f.model().load(false);
    // The message is optional, so its presence is asserted before its size is read through it.
    ASSERT_TRUE(f.model().errorMessage());
    EXPECT_LE(f.model().errorMessage()->size(), 1000);
}

// Up Next leaves out all-day, declined and ended events, keeps one that is still running, and
// stops at six. Running lasts until 11:00 and takes the first place, so five of the seven later
// events fit.
TEST(AgendaViewModel, UpNextHoldsTheNextSixTimedEventsThatHaveNotEnded) {
    AgendaModelFixture f; // now: 11 March 2026, 10:20:45
    const auto& work = *f.work;
    EventModel allDay = agendaEvent("a", "All day", f.at(2026, 3, 11), f.at(2026, 3, 12), work);
    allDay.isAllDay = true;
    EventModel declined = agendaEvent("d", "Declined", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12), work);
    declined.type = EventType::event(EventStatus::declined);
    std::vector<EventModel> entries{
        allDay, declined,
        agendaEvent("r", "Running", f.at(2026, 3, 11, 9, 30), f.at(2026, 3, 11, 11), work),
        agendaEvent("e", "Ended", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), work)};
    // Each event falls one day and one hour later than the one before: Next 1 starts on 11 March
    // at 13:00, Next 5 on 15 March at 17:00.
    for (int i = 1; i <= 7; ++i)
        entries.push_back(agendaEvent(QString::number(i), QStringLiteral("Next %1").arg(i),
                                      f.at(2026, 3, 11 + i - 1, 12 + i), f.at(2026, 3, 11 + i - 1, 13 + i), work));
    f.service->entries = entries;
    f.model().load(false);
    EXPECT_EQ(titles(f.model().upcoming()),
              (QStringList{"Running", "Next 1", "Next 2", "Next 3", "Next 4", "Next 5"}));
}

// The query is trimmed and compared without regard to case, but accents count: "REUNIÃO" finds the
// meeting and "reuniao" does not. A query of blanks filters nothing.
TEST(AgendaViewModel, SearchFoldsCaseButNotAccentsOverTitlePlaceNotesAndCalendar) {
    AgendaModelFixture f;
    const auto& work = *f.work;
    EventModel placed = agendaEvent("p", "Lunch", f.at(2026, 3, 11, 12), f.at(2026, 3, 11, 13), work);
    placed.location = QStringLiteral("Café Louvre");
    EventModel noted = agendaEvent("n", "Call", f.at(2026, 3, 11, 14), f.at(2026, 3, 11, 15), work);
    noted.notes = QStringLiteral("bring the BUDGET");
    f.service->entries = {agendaEvent("t", "Reunião de equipe", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), work),
                          placed, noted};
    f.model().load(false);
    struct Case {
        QString query;
        QStringList found;
    };
    // "café" matches by place, "budget" by notes, and "WORK" finds all three events through the
    // calendar they share.
    const Case cases[] = {
        {QStringLiteral("  REUNIÃO\t"), {"Reunião de equipe"}},
        {QStringLiteral("reuniao"), {}},
        {QStringLiteral("café"), {"Lunch"}},
        {QStringLiteral("budget"), {"Call"}},
        {QStringLiteral("WORK"), {"Reunião de equipe", "Lunch", "Call"}},
        {QStringLiteral("   "), {"Reunião de equipe", "Lunch", "Call"}},
    };
    // The data is loaded once and the cases share one model, so each query must also undo the
    // filter left by the one before.
    for (const Case& c : cases) {
        f.model().setSearchText(c.query);
        EXPECT_EQ(titles(f.model().filteredEvents()), c.found) << c.query.toStdString();
        // The filter must reach the list of a single day as well as the whole period.
        EXPECT_EQ(titles(f.model().events(f.at(2026, 3, 11))), c.found) << c.query.toStdString();
    }
}

// An event belongs to each day it touches, and its end is exclusive. Overnight, from 22:00 to
// 02:00, is listed on both dates.
TEST(AgendaViewModel, DaysHoldTheEventsThatTouchThemSplitIntoAllDayAndTimed) {
    AgendaModelFixture f;
    const auto& work = *f.work;
    f.service->entries = {
        agendaEvent("o", "Overnight", f.at(2026, 3, 10, 22), f.at(2026, 3, 11, 2), work),
        agendaEvent("m", "Midnight to midnight", f.at(2026, 3, 12), f.at(2026, 3, 13), work),
        agendaEvent("z", "Zero at midnight", f.at(2026, 3, 13), f.at(2026, 3, 13), work)};
    f.model().load(false);
    EXPECT_EQ(titles(f.model().timedEvents(f.at(2026, 3, 10, 12))), QStringList{"Overnight"});
    EXPECT_EQ(titles(f.model().timedEvents(f.at(2026, 3, 11, 12))), QStringList{"Overnight"});
    // The event is not marked all-day, but it fills 12 March from midnight to midnight, so it is
    // listed as all-day and not as timed.
    EXPECT_EQ(titles(f.model().allDayEvents(f.at(2026, 3, 12, 12))), QStringList{"Midnight to midnight"});
    EXPECT_TRUE(f.model().timedEvents(f.at(2026, 3, 12)).empty());
    // The event that ends at this midnight no longer counts for the 13th, while one of zero length
    // at the same instant does. A plain overlap test with an exclusive end would lose the latter.
    EXPECT_EQ(titles(f.model().events(f.at(2026, 3, 13))), QStringList{"Zero at midnight"});
    // Outside the loaded week the same rule holds, by a scan.
    EXPECT_TRUE(f.model().events(f.at(2026, 4, 1)).empty());
}

// Microsoft accounts lead, then the accounts follow by name, and within an account the calendars
// follow by title, both without regard to case.
TEST(AgendaViewModel, SectionsPutMicrosoftFirstAndSortTheRestIgnoringCase) {
    AgendaModelFixture f;
    f.service->calendarList = {
        agendaCalendarModel("i1", "work", "iCloud"),      agendaCalendarModel("e1", "Team", "Exchange"),
        agendaCalendarModel("i2", "Birthdays", "iCloud"), agendaCalendarModel("m1", "Calendar", "Microsoft 365"),
        agendaCalendarModel("i3", "Home", "iCloud"),      agendaCalendarModel("i4", "Work", "iCloud"),
        agendaCalendarModel("a1", "Main", "family")};
    f.model().load(false);
    QStringList order;
    for (const auto& [account, calendars] : f.model().calendarSections()) {
        QStringList names;
        for (const auto& calendar : calendars)
            names << calendar.id;
        order << account + QLatin1Char(':') + names.join(QLatin1Char(','));
    }
    // For iCloud the case matters: "work" (i1) stays ahead of "Work" (i4), an order that a
    // case-sensitive sort would reverse.
    EXPECT_EQ(order, (QStringList{"Microsoft 365:m1", "Exchange:e1", "family:a1", "iCloud:i2,i3,i1,i4"}));
}

// Switching a calendar off narrows the request for events but not the list of calendars, so the
// user can still find it and switch it on again.
TEST(AgendaViewModel, SwitchedOffCalendarsAreNotAskedForButStayListed) {
    AgendaModelFixture f;
    f.service->calendarList.push_back(agendaCalendarModel("home", "Home"));
    f.preferences.disabledCalendars.set({QStringLiteral("work"), QStringLiteral("home")});
    f.model().load(false);
    ASSERT_FALSE(f.service->eventsRequests.empty());
    // With every calendar off, a request still goes out, and it names no calendars.
    EXPECT_TRUE(f.service->eventsRequests.front().calendars.isEmpty());
    EXPECT_EQ(f.model().calendars().size(), 2U);
}

// Text made of white space opens nothing and is left in the field as typed. Other text is trimmed,
// handed to the editor once, and the field is then emptied.
TEST(AgendaViewModel, QuickEntryOpensTheEditorWithTheTrimmedTextOnlyWhenThereIsSome) {
    AgendaModelFixture f;
    std::vector<std::optional<QString>> opened;
    f.editor.openEditor = [&opened](Date, std::optional<QString> title) { opened.push_back(title); };
    f.model().setQuickEntryText(QStringLiteral(" \n\t "));
    f.model().submitQuickEntry();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(f.model().quickEntryText(), QStringLiteral(" \n\t "));
    f.model().setQuickEntryText(QStringLiteral("  Lunch tomorrow at 1 \n"));
    f.model().submitQuickEntry();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front(), QStringLiteral("Lunch tomorrow at 1"));
    EXPECT_TRUE(f.model().quickEntryText().isEmpty());
}

// Today's events start at the next full hour, with seconds ignored: 14:59 gives 15:00, and
// 15:00:37 gives 15:00 too, not 16:00. At 23:30 the next hour is midnight, which moves the event
// to the 12th. On any other day the start is 09:00.
TEST(AgendaViewModel, NewEventsStartAtTheNextFullHourTodayAndAtNineOnOtherDays) {
    struct Case {
        const char* what;
        int nowHour, nowMinute, nowSecond;
        int anchorDay;
        int hour;
        int day;
    };
    const Case cases[] = {{"today at 14:59", 14, 59, 0, 11, 15, 11},
                          {"today at 15:00:37", 15, 0, 37, 11, 15, 11},
                          {"today late at night", 23, 30, 0, 11, 0, 12},
                          {"another day", 14, 59, 0, 20, 9, 20}};
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar();
        // The second argument sets the fixture's current time, which makes 11 March "today" in
        // each case.
        AgendaModelFixture f(calendar, wallTime(calendar, 2026, 3, 11, c.nowHour, c.nowMinute, c.nowSecond));
        std::optional<Date> openedAt;
        f.editor.openEditor = [&openedAt](Date date, std::optional<QString>) { openedAt = date; };
        // The anchor's 16:00 must not reach the result; just its day counts.
        f.model().setAnchor(f.at(2026, 3, c.anchorDay, 16));
        f.model().newEvent();
        EXPECT_EQ(openedAt, f.at(2026, 3, c.day, c.hour)) << c.what;
    }
}

// The list may hold duplicates, and one toggle removes a single entry. With "work" stored twice,
// the calendar is therefore still switched off after the first toggle.
TEST(AgendaViewModel, ToggleRemovesTheFirstOccurrenceOrAppendsAndReloadsAtOnce) {
    AgendaModelFixture f;
    f.preferences.disabledCalendars.set({"home", "work", "work"});
    f.model().toggle(*f.work);
    EXPECT_EQ(f.preferences.disabledCalendars.value(), (QStringList{"home", "work"}));
    f.model().toggle(agendaCalendarModel("other", "Other"));
    EXPECT_EQ(f.preferences.disabledCalendars.value(), (QStringList{"home", "work", "other"}));
    // The scheduler was not advanced, so both loads ran directly and did not wait for a timer.
    EXPECT_EQ(f.service->calendarsCalls, 2);
}

// A move is shown at once and undone if the service refuses it. It is written for the one
// occurrence, and a move to the same times or of an all-day event writes nothing.
TEST(AgendaViewModel, ADragUpdatesOnlyThatOccurrenceAndARefusalPutsTheEventBack) {
    AgendaModelFixture f;
    const EventModel event = agendaEvent("s", "Standup", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work);
    f.service->entries = {event};
    f.model().load(false);

    f.model().reschedule(event, event.start, event.end);
    EXPECT_TRUE(f.service->updates.empty());

    f.model().reschedule(event, f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12));
    ASSERT_EQ(f.service->updates.size(), 1U);
    const auto& write = f.service->updates.front();
    // The occurrence is identified by its start before the move. The new start travels in the
    // update, and the title stays unset because a drag does not change it.
    EXPECT_EQ(write.date, event.start);
    EXPECT_EQ(write.scope, orvo::core::EventDeletionScope::thisEvent);
    EXPECT_EQ(write.update.start, f.at(2026, 3, 11, 11));
    EXPECT_EQ(write.update.isAllDay, false);
    EXPECT_FALSE(write.update.title);
    EXPECT_EQ(f.model().events().front().start, f.at(2026, 3, 11, 11)); // shown before the answer

    f.service->writesAnswer = true;
    f.service->writeFailure = failure("Refused");
    // The event as shown now starts at 11:00 because of the first drag, so a refusal must bring
    // back 11:00 and not the original 09:00.
    const EventModel shown = f.model().events().front();
    f.model().reschedule(shown, f.at(2026, 3, 11, 13), f.at(2026, 3, 11, 14));
    EXPECT_EQ(f.model().events().front(), shown);
    EXPECT_EQ(f.model().errorMessage(), QStringLiteral("Refused"));

    EventModel allDay = event;
    allDay.isAllDay = true;
    f.model().reschedule(allDay, f.at(2026, 3, 11, 15), f.at(2026, 3, 11, 16));
    // The two writes are the first drag and the refused one; the all-day event added none.
    EXPECT_EQ(f.service->updates.size(), 2U);
}

// A completed answer or deletion leads to one reload each. A failed one shows its message and
// leaves the count of loads where it was.
TEST(AgendaViewModel, AnswersAndDeletionsReloadWhenDoneAndShowTheirFailure) {
    AgendaModelFixture f;
    const EventModel event = agendaEvent("i", "Invite", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work);
    f.service->writesAnswer = true;
    f.model().respond(event, EventStatus::accepted);
    EXPECT_EQ(f.service->calendarsCalls, 1);
    f.model().remove(event, orvo::core::EventDeletionScope::futureEvents);
    EXPECT_EQ(f.service->calendarsCalls, 2);
    EXPECT_EQ(f.service->deletions.back().scope, orvo::core::EventDeletionScope::futureEvents);
    f.service->writeFailure = failure("No such event");
    f.model().remove(event, orvo::core::EventDeletionScope::thisEvent);
    EXPECT_EQ(f.service->calendarsCalls, 2);
    EXPECT_EQ(f.model().errorMessage(), QStringLiteral("No such event"));
}

// Each announcement starts the 400 ms wait afresh. With announcements at 0 and 300 ms, nothing has
// loaded at 699 ms and a single load comes at 700 ms; a wait that was not restarted would have
// ended at 400 ms.
TEST(AgendaViewModel, DataChangesReloadQuietlyOnce400msAfterABurstWhileActive) {
    AgendaModelFixture f;
    // Asks for the model so that it exists and can hear the announcement that follows.
    f.model();
    f.service->announceDataChange();
    f.scheduler->advanceBy(300ms);
    f.service->announceDataChange();
    f.scheduler->advanceBy(399ms);
    EXPECT_EQ(f.service->calendarsCalls, 0);
    f.scheduler->advanceBy(1ms);
    EXPECT_EQ(f.service->calendarsCalls, 1);
    EXPECT_FALSE(f.model().isLoading());

    f.model().setActive(false);
    f.service->announceDataChange();
    // Longer than both the 400 ms wait and the minute tick, so neither may start a load while the
    // model is inactive.
    f.scheduler->advanceBy(61s);
    EXPECT_EQ(f.service->calendarsCalls, 1);
}

// The tick works on the events already loaded. Moving from 10:20:45 to 10:21:45 passes the end of
// Soon at 10:21, which drops out of Up Next without a new load.
TEST(AgendaViewModel, TheMinuteTickMovesNowAndRefreshesUpNextWithoutReReadingThePeriod) {
    AgendaModelFixture f; // 10:20:45
    const EventModel soon = agendaEvent("s", "Soon", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 10, 21), *f.work);
    f.service->entries = {soon};
    f.model().load(false);
    ASSERT_EQ(titles(f.model().upcoming()), QStringList{"Soon"});
    const int loads = f.service->calendarsCalls;
    f.scheduler->advanceBy(60s);
    EXPECT_EQ(f.model().now(), f.scheduler->now());
    EXPECT_TRUE(f.model().upcoming().empty()); // ended at 10:21
    EXPECT_EQ(f.service->calendarsCalls, loads);

    // An inactive model ignores the tick, so its idea of now stands still.
    f.model().setActive(false);
    const Date before = f.model().now();
    f.scheduler->advanceBy(60s);
    EXPECT_EQ(f.model().now(), before);
}

// The anchor keeps its date while the period around it is worked out again. With weeks from
// Monday, Sunday 15 March lies in the week of the 9th; with weeks from Sunday it opens its own
// week.
TEST(AgendaViewModel, ANewCalendarRebuildsThePeriodAndReloads) {
    AgendaModelFixture f;
    f.model().setAnchor(f.at(2026, 3, 15, 12)); // a Sunday; weeks begin on Monday
    const int loads = f.service->calendarsCalls;
    const auto changed = counting(f.model(), &AgendaViewModel::calendarChanged);
    f.dates->setCalendar(agendaCalendar("en_US", "Europe/Prague", 1));
    EXPECT_EQ(*changed, 1);
    EXPECT_EQ(f.model().visibleDays().front(), f.at(2026, 3, 15));
    EXPECT_EQ(f.service->calendarsCalls, loads + 1);
}

// A quiet reload, load(true), does not bring back an error the user has dismissed. A load the user
// can see, load(false), reports the same error again.
TEST(AgendaViewModel, AQuietReloadFailingAgainAfterADismissalDoesNotRaiseTheAlertAgain) {
    AgendaModelFixture f;
    f.service->calendarsFailure = failure("Offline");
    f.model().load(false);
    ASSERT_EQ(f.model().errorMessage(), QStringLiteral("Offline"));
    f.model().dismissError();
    f.model().load(true);
    EXPECT_FALSE(f.model().errorMessage());
    f.model().load(false);
    EXPECT_EQ(f.model().errorMessage(), QStringLiteral("Offline"));
}

TEST(AgendaViewModel, PropertiesSignalOnlyOnANewValue) {
    AgendaModelFixture f;
    const auto search = counting(f.model(), &AgendaViewModel::searchTextChanged);
    const auto anchor = counting(f.model(), &AgendaViewModel::anchorChanged);
    const auto events = counting(f.model(), &AgendaViewModel::eventsChanged);
    f.model().setSearchText(QStringLiteral("a"));
    f.model().setSearchText(QStringLiteral("a"));
    f.model().setAnchor(f.model().anchor());
    // The first load brings new data and signals. The second brings the same data, so it must stay
    // silent.
    f.model().load(true);
    f.model().load(true);
    EXPECT_EQ(*search, 1);
    EXPECT_EQ(*anchor, 0);
    EXPECT_EQ(*events, 2); // the search, then the first data
}

namespace {
// Kept outside the test because a Qt message handler is a plain function pointer and cannot carry
// captured state.
QStringList loggedWarnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        loggedWarnings << message;
}
} // namespace

// When the service reports calendars it could not read in full, the model logs one warning and
// still shows the events it did get.
TEST(AgendaViewModel, CalendarsCutShortAtTheReadLimitAreLoggedAndTheRestShown) {
    AgendaModelFixture f;
    f.service->entries = {agendaEvent("1", "Shown", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work)};
    f.service->missingCalendars = {QStringLiteral("work")};
    loggedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    f.model().load(false);
    // Restored before the checks, since a failing ASSERT leaves the test at once and the handler
    // would then stay installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(titles(f.model().events()), QStringList{"Shown"});
    ASSERT_EQ(loggedWarnings.size(), 1);
    EXPECT_TRUE(loggedWarnings.front().contains(QStringLiteral("cut short")));
}
