/*
 * Checks the agenda's sidebar, its rows of coming events and its small month by building the real
 * widgets over a real view model, a fake calendar service and virtual time. The sidebar tests fill
 * the service or the preferences, load the model, and then ask the fixture for the sidebar, which
 * is built on that first request. Input arrives as button clicks, as mouse events sent straight to
 * a widget, or as accessibility presses. Unless a test advances the scheduler, the clock stands at
 * 10:20:45 on 11 March 2026, and the expected waiting times and Join buttons follow from that.
 */
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaSidebar.h"
#include "Tivani/Agenda/MiniMonthView.h"
#include "Tivani/Agenda/CalendarToggleRow.h"
#include "Tivani/Agenda/CollapsibleHeader.h"
#include "Tivani/Agenda/SectionTitle.h"
#include "Tivani/Agenda/UpcomingRow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

using orvo::app::AgendaSidebar;
using orvo::app::CalendarToggleRow;
using orvo::app::MiniMonthView;
using orvo::app::SectionTitle;
using orvo::app::UpcomingRow;
using orvo::core::EventModel;
using orvo::platform::Date;
using orvo::test::AccessibleText;
using orvo::test::AgendaModelFixture;
using orvo::test::findAccessible;
using orvo::test::pressAccessible;
using namespace std::chrono_literals;
using orvo::test::agendaCalendar;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;
using orvo::test::wallTime;

namespace {

// Adds a lazily built sidebar and a recording workspace to the model fixture. The sidebar belongs
// to the derived part, so it is destroyed before the model and the preferences it was built on.
struct SidebarFixture : AgendaModelFixture {
    explicit SidebarFixture(orvo::platform::Calendar calendar = agendaCalendar())
        : AgendaModelFixture(std::move(calendar)) {}
    // Shown at once because Qt's isVisible() is false for children of a window that is not shown,
    // which would make the visibility checks meaningless. The event pass lets pending show and
    // layout work finish before a test reads anything.
    AgendaSidebar& sidebar() {
        if (!sidebar_) {
            sidebar_ = std::make_unique<AgendaSidebar>(model(), preferences, workspace, nullptr);
            sidebar_->resize(250, 900);
            sidebar_->show();
            QApplication::processEvents();
        }
        return *sidebar_;
    }
    // Plays a restart of the sidebar: the old one is destroyed before the new one is built over
    // the same model and preferences. References taken from the old sidebar dangle afterwards.
    void remake() {
        sidebar_.reset();
        sidebar();
    }
    // `at` is in the widget's own coordinates. The events go directly to the widget, so window
    // placement and focus play no part. The release reports no held buttons, since that field
    // describes the state after the event.
    void click(QWidget* widget, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    std::shared_ptr<orvo::test::FakeWorkspace> workspace = std::make_shared<orvo::test::FakeWorkspace>();

private:
    std::unique_ptr<AgendaSidebar> sidebar_;
};

QStringList sectionTitles(QWidget* root) {
    QStringList titles;
    for (const SectionTitle* title : root->findChildren<SectionTitle*>()) {
        // Asks whether the title would show if `root` did, so titles inside a hidden section are
        // left out while the answer does not depend on `root` being on screen.
        if (title->isVisibleTo(root))
            titles << title->text();
    }
    return titles;
}

} // namespace

TEST(AgendaSidebar, ShowsOnlyTheMiniMonthWithNothingToListAndAnAccountSignedIn) {
    SidebarFixture f;
    // The fixture starts with one calendar, "Work", which would otherwise bring up the calendars
    // section.
    f.service->calendarList.clear();
    f.service->account = orvo::core::MicrosoftAccount{QStringLiteral("Ana"), QStringLiteral("ana@example.com"), {}};
    f.model().load(false);
    f.sidebar();
    EXPECT_TRUE(f.sidebar().miniMonth()->isVisible());
    EXPECT_TRUE(sectionTitles(&f.sidebar()).isEmpty());
    EXPECT_FALSE(f.sidebar().calendarsHeader()->isVisible());
    EXPECT_FALSE(f.sidebar().microsoftNote()->isVisible());
}

TEST(AgendaSidebar, GroupsCalendarsByAccountWithMicrosoftFirstAndNamesTheWayIn) {
    SidebarFixture f;
    // Given in the order iCloud, Exchange, Microsoft 365, so a sidebar that merely kept the
    // service's order would fail.
    f.service->calendarList = {agendaCalendarModel("i1", "Home", "iCloud"),
                               agendaCalendarModel("e1", "Team", "Exchange"),
                               agendaCalendarModel("m1", "Calendar", "Microsoft 365")};
    f.model().load(false);
    // Three accounts give four titles. The first three head the calendar groups; the last comes
    // with the note, which is expected because this test, unlike the one above, signs no account
    // in.
    EXPECT_EQ(sectionTitles(&f.sidebar()),
              (QStringList{"MICROSOFT 365", "EXCHANGE", "ICLOUD", "MICROSOFT 365"}));
    EXPECT_TRUE(f.sidebar().microsoftNote()->isVisible());
}

TEST(AgendaSidebar, ASwitchedOffCalendarShowsAnEmptyBoxAndAClickSwitchesItOn) {
    SidebarFixture f;
    f.preferences.disabledCalendars.set({QStringLiteral("work")});
    f.model().load(false);
    ASSERT_EQ(f.sidebar().calendarRows().size(), 1U);
    CalendarToggleRow* row = f.sidebar().calendarRows().front();
    EXPECT_FALSE(row->isOn());
    EXPECT_EQ(row->accessibleName(), QStringLiteral("Work"));
    row->click();
    EXPECT_TRUE(f.preferences.disabledCalendars.value().isEmpty());
    // The rows are fetched again instead of reusing `row`, which may not outlive a rebuild of the
    // list after the switch.
    ASSERT_FALSE(f.sidebar().calendarRows().empty());
    EXPECT_TRUE(f.sidebar().calendarRows().front()->isOn());
}

TEST(AgendaSidebar, FoldedCalendarsStayFoldedAfterARestart) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    SidebarFixture f;
    f.model().load(false);
    f.sidebar().calendarsHeader()->click();
    // Folding hides the rows but keeps them in the list, so front() still has something to return.
    EXPECT_FALSE(f.sidebar().calendarRows().front()->isVisible());
    f.remake();
    EXPECT_FALSE(f.sidebar().calendarsHeader()->isExpanded());
    // The tip names what a click would do next, so a folded section offers to show.
    EXPECT_EQ(f.sidebar().calendarsHeader()->toolTip(), QStringLiteral("Show calendars"));
    EXPECT_FALSE(f.sidebar().calendarRows().front()->isVisible());
}

TEST(AgendaSidebar, UpNextRowsFollowTheModelAndOfferJoinFromFifteenMinutesBefore) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    SidebarFixture f; // now: 10:20:45
    EventModel soon = agendaEvent("s", "Standup", f.at(2026, 3, 11, 10, 35), f.at(2026, 3, 11, 11), *f.work);
    soon.url = QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    EventModel later = agendaEvent("l", "Review", f.at(2026, 3, 11, 10, 40), f.at(2026, 3, 11, 11), *f.work);
    later.url = soon.url;
    EventModel plain = agendaEvent("p", "Focus", f.at(2026, 3, 11, 10, 30), f.at(2026, 3, 11, 11), *f.work);
    // Given as 10:35, 10:40, 10:30, so the rows below prove that they are ordered by start and not
    // by arrival.
    f.service->entries = {soon, later, plain};
    f.model().load(false);
    const auto& rows = f.sidebar().upcomingRows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(sectionTitles(&f.sidebar()).front(), QStringLiteral("UP NEXT"));
    EXPECT_EQ(rows[0]->event().title, QStringLiteral("Focus"));
    // From 10:20:45 to 10:30 is 9 minutes 15 seconds, and the seconds are dropped; rounding up
    // would say 10.
    EXPECT_EQ(rows[0]->timeText(), QStringLiteral("in 9 min"));
    EXPECT_FALSE(rows[0]->joinButton()->isVisible()); // no link
    EXPECT_TRUE(rows[1]->joinButton()->isVisible());  // 14:15 before
    EXPECT_FALSE(rows[2]->joinButton()->isVisible()); // 19:15 before
    rows[1]->joinButton()->click();
    ASSERT_EQ(f.workspace->opened.size(), 1U);
    EXPECT_EQ(f.workspace->opened.front(), soon.url);
}

TEST(UpcomingRow, AClickOpensTheEventsCardWhichClosesItself) {
    SidebarFixture f;
    const EventModel event = agendaEvent("s", "Standup", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12), *f.work);
    std::function<void()> close;
    const orvo::app::AgendaEventActions* actions = nullptr;
    auto* window = new QWidget;
    // The function passed in takes the place of the real card: it keeps what the row hands over,
    // so the test can later close the card from the inside as a card's own button would.
    auto* row = new UpcomingRow(event, f.model(), f.workspace,
                                [&](const EventModel& shown, orvo::app::AgendaEventActions& with,
                                    std::function<void()> closeCard) {
                                    EXPECT_EQ(shown, event);
                                    actions = &with;
                                    close = std::move(closeCard);
                                    return new QLabel(shown.title);
                                },
                                window);
    row->resize(220, 32);
    window->show();
    f.click(row, QPoint(40, 10));
    EXPECT_TRUE(row->showsDetails());
    // The view model itself is what a card receives to act on the event.
    EXPECT_EQ(actions, &f.model());
    // Stops here if nothing was handed over, since calling an empty std::function throws.
    ASSERT_TRUE(close);
    close();
    // Gives the closing card a turn of the event loop before the row is asked about it.
    QApplication::processEvents();
    EXPECT_FALSE(row->showsDetails());
    // Takes the row along, while the fixture's model that the row refers to still exists.
    delete window;
}

TEST(UpcomingRow, ReadsAsAButtonNamedByItsEventWhosePressOpensTheCard) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    SidebarFixture f; // now: 10:20:45
    EventModel event =
        agendaEvent("s", "Standup", f.at(2026, 3, 11, 10, 30), f.at(2026, 3, 11, 11), *f.work);
    event.url = QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    f.model().load(false);
    auto* window = new QWidget;
    auto* row = new UpcomingRow(
        event, f.model(), f.workspace,
        [](const EventModel& shown, orvo::app::AgendaEventActions&, std::function<void()>) {
            return new QLabel(shown.title);
        },
        window);
    row->resize(220, 32);
    window->show();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row);
    const auto textOf = [](QAccessibleInterface* node) {
        return AccessibleText{node->role(), node->text(QAccessible::Name),
                              node->text(QAccessible::Description)};
    };
    EXPECT_EQ(textOf(read), (AccessibleText{QAccessible::Button, QStringLiteral("Standup"),
                                            QStringLiteral("in 9 min")}));
    QAccessibleInterface* join = findAccessible(row, QAccessible::Button, QStringLiteral("Join"));
    ASSERT_NE(join, nullptr);
    // The button's name is the bare word "Join", so the description carries the event's title to
    // tell one such button from another.
    EXPECT_EQ(join->text(QAccessible::Description), QStringLiteral("Standup"));
    // Moves the clock to 10:21:45, leaving 8 minutes 15 seconds. The same accessible node is read
    // again, so its description has to be worked out from the current time.
    f.scheduler->advanceBy(60s);
    EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("in 8 min"))
        << "follows the clock";
    EXPECT_TRUE(pressAccessible(read));
    EXPECT_TRUE(row->showsDetails());
    delete window;
}

TEST(MiniMonthView, GridsAreSixWholeWeeksFromTheWeekOfTheFirst) {
    struct Case {
        int firstWeekday;
        int fromMonth, fromDay, toMonth, toDay;
    };
    // February 2026 starts on a Sunday. With Sunday first (1) the grid opens on 1 February and its
    // 42nd day is 14 March, even though four rows would hold the month; with Monday first (2) it
    // opens on 26 January and ends on 8 March.
    const Case cases[] = {{1, 2, 1, 3, 14}, {2, 1, 26, 3, 8}};
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar("en_US", "Europe/Prague", c.firstWeekday);
        AgendaModelFixture f(calendar);
        f.model().setAnchor(f.at(2026, 2, 10));
        MiniMonthView view(f.model());
        const auto days = view.days();
        ASSERT_EQ(days.size(), 42U);
        EXPECT_EQ(days.front(), f.at(2026, c.fromMonth, c.fromDay)) << c.firstWeekday;
        EXPECT_EQ(days.back(), f.at(2026, c.toMonth, c.toDay)) << c.firstWeekday;
    }
}

TEST(MiniMonthView, ArrowsBrowseWithoutTouchingTheAnchorAndADayClickMovesIt) {
    SidebarFixture f;
    MiniMonthView& view = *f.sidebar().miniMonth();
    const Date anchor = f.model().anchor();
    view.nextButton()->click();
    view.nextButton()->click();
    // March plus two clicks is May. The comparison is by month, so it does not matter which day of
    // May the view keeps.
    EXPECT_TRUE(f.dates->calendar().isDate(view.month(), f.at(2026, 5, 1), orvo::platform::CalendarComponent::month));
    EXPECT_EQ(f.model().anchor(), anchor);
    view.previousButton()->click();
    view.previousButton()->click();
    // The first cell is a grey day of February; clicking it makes it the anchor and the month.
    f.click(&view, view.cellRect(0).center());
    // 1 March 2026 is a Sunday, so the Monday-first grid for March opens on 23 February.
    EXPECT_EQ(f.model().anchor(), f.at(2026, 2, 23));
    EXPECT_TRUE(f.dates->calendar().isDate(view.month(), f.at(2026, 2, 1), orvo::platform::CalendarComponent::month));
}

TEST(MiniMonthView, HeadersFollowTheLocaleAndTheFirstWeekday) {
    AgendaModelFixture english(agendaCalendar("en_US", "Europe/Prague", 2));
    // The calendar's own first weekday decides the order: Monday leads here although the en_US
    // locale by itself would start on Sunday.
    EXPECT_EQ(MiniMonthView(english.model()).weekdaySymbols(),
              (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
    AgendaModelFixture portuguese(agendaCalendar("pt_BR", "Europe/Prague", 1));
    // The title opens with a capital letter, although Portuguese writes month names in lower case
    // within a sentence.
    EXPECT_EQ(MiniMonthView(portuguese.model()).monthTitle(), QStringLiteral("Março de 2026"));
}
