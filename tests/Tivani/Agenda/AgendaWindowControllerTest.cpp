/*
 * Checks the agenda window's controller: when it creates its model and window, how often it loads,
 * and how it shares the keyboard, the editor and the application's presence with them. The model
 * appears with the first request that is allowed to run, and outlives the closing of the window.
 * The fixture records presence changes and deferred calls, so a test can inspect the former and
 * run the latter itself. Tests that depend on keyboard focus make the window active first, and the
 * last test uses the application's real schedulers.
 */
#include "tests/Tivani/Agenda/AgendaWindowFixture.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaToolbar.h"
#include "Tivani/Agenda/AgendaView.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/App/AppPresence.h"

#include "platform/foundation/Error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>

using orvo::app::AgendaMode;
using orvo::app::AppPresence;
using orvo::platform::Date;
using orvo::test::AgendaWindowFixture;
using namespace std::chrono_literals;

// The false argument leaves the controller without its environment. Requests must then be harmless
// and create neither a model nor a window.
TEST(AgendaWindowController, DoesNothingBeforeTheEnvironmentIsSet) {
    AgendaWindowFixture f(false);
    f.controller.show();
    f.controller.newEvent();
    f.controller.focusSearch();
    EXPECT_EQ(f.controller.viewModel(), nullptr);
    EXPECT_FALSE(f.controller.isWindowVisible());
}

TEST(AgendaWindowController, EveryShowLoadsOnceAndMakesTheApplicationRegular) {
    AgendaWindowFixture f;
    f.controller.show();
    ASSERT_NE(f.controller.viewModel(), nullptr);
    EXPECT_TRUE(f.controller.isWindowVisible());
    EXPECT_EQ(f.service->calendarsCalls, 1);
    // Compares the whole record, so the first show must have changed the presence exactly once.
    EXPECT_EQ(f.policies, std::vector{AppPresence::Policy::regular});
    EXPECT_NE(f.controller.window()->menuBar(), nullptr);
    EXPECT_GE(f.controller.window()->minimumWidth(), 820);

    f.controller.show();
    EXPECT_EQ(f.service->calendarsCalls, 2);

    // A new date and a new mode in one request still cost a single load.
    f.controller.show(false, f.at(2026, 6, 1, 9), AgendaMode::month);
    EXPECT_EQ(f.service->calendarsCalls, 3);
    EXPECT_EQ(f.controller.viewModel()->mode(), AgendaMode::month);
    EXPECT_EQ(f.controller.viewModel()->anchor(), f.at(2026, 6, 1, 9));
}

// While the introduction is on screen a request is held back and not even the model is created. A
// later request replaces the earlier one, so the year is shown and the day never is.
TEST(AgendaWindowController, OnlyTheLastRequestMadeDuringTheIntroductionRunsAfterIt) {
    AgendaWindowFixture f;
    f.introductionShown = true;
    f.controller.show(false, std::nullopt, AgendaMode::day);
    f.controller.show(false, std::nullopt, AgendaMode::year);
    EXPECT_EQ(f.controller.viewModel(), nullptr);
    f.introductionShown = false;
    // An empty function would throw when called, so its presence is asserted first.
    ASSERT_TRUE(f.deferred);
    f.deferred();
    ASSERT_NE(f.controller.viewModel(), nullptr);
    EXPECT_EQ(f.controller.viewModel()->mode(), AgendaMode::year);
}

// Closing falls back to the stored presence, and with nothing stored the application stays
// regular. The model is kept but made inactive, and the window's frame is saved.
TEST(AgendaWindowController, ClosingFollowsTheStoredPresenceAndStopsBackgroundWork) {
    struct Case {
        const char* what;
        QVariant stored;
        AppPresence::Policy policy;
    };
    const Case cases[] = {{"nothing stored", QVariant(), AppPresence::Policy::regular},
                          {"taskbar", true, AppPresence::Policy::regular},
                          {"tray alone", false, AppPresence::Policy::accessory}};
    for (const Case& c : cases) {
        AgendaWindowFixture f;
        if (c.stored.isValid())
            f.storage->set(c.stored, AppPresence::showInDockKey);
        f.controller.show();
        f.controller.window()->close();
        EXPECT_FALSE(f.controller.isWindowVisible()) << c.what;
        EXPECT_EQ(f.policies.back(), c.policy) << c.what;
        EXPECT_FALSE(f.controller.viewModel()->isActive()) << c.what;
        EXPECT_TRUE(f.storage->object(orvo::app::AgendaWindow::frameKey).isValid()) << c.what;
    }
}

// The hook stays in place after the window closes, so it has to check for an open window itself.
// The count stays at two after the close.
TEST(AgendaWindowController, TheEditorsReloadHookReloadsOnlyAnOpenWindow) {
    AgendaWindowFixture f;
    f.controller.show();
    ASSERT_TRUE(f.editor.onAgendaNeedsReload);
    f.editor.onAgendaNeedsReload();
    EXPECT_EQ(f.service->calendarsCalls, 2);
    f.controller.window()->close();
    f.editor.onAgendaNeedsReload();
    EXPECT_EQ(f.service->calendarsCalls, 2);
}

// The first new event needs a model and therefore shows the window. Later the existing model is
// enough, so the editor opens while the closed window stays closed.
TEST(AgendaWindowController, NewEventShowsTheWindowOnlyWhenThereIsNoModelYet) {
    AgendaWindowFixture f;
    int opened = 0;
    f.editor.openEditor = [&opened](Date, std::optional<QString>) { ++opened; };
    f.controller.newEvent();
    EXPECT_TRUE(f.controller.isWindowVisible());
    EXPECT_EQ(opened, 1);
    f.controller.window()->close();
    f.controller.newEvent();
    EXPECT_FALSE(f.controller.isWindowVisible());
    EXPECT_EQ(opened, 2);
}

TEST(AgendaWindowController, FocusSearchOnAnOpenWindowOnlyMovesTheKeyboard) {
    AgendaWindowFixture f;
    f.controller.focusSearch();
    EXPECT_TRUE(f.controller.isWindowVisible());
    EXPECT_EQ(f.service->calendarsCalls, 1);
    // A widget reports focus while its window is the active one, so the window is activated before
    // the field is checked.
    QApplication::setActiveWindow(f.controller.window());
    f.controller.focusSearch();
    EXPECT_EQ(f.service->calendarsCalls, 1);
    // The request to focus the search is a flag on the model, and it must be cleared once the
    // field has taken the keyboard.
    EXPECT_FALSE(f.controller.viewModel()->focusSearch());
    EXPECT_TRUE(f.controller.rootView()->toolbar()->searchField()->hasFocus());
}

TEST(AgendaWindowController, AQuickEntryRequestWaitsForTheWindowAndIsConsumedOnce) {
    AgendaWindowFixture f;
    f.controller.show(true);
    QApplication::setActiveWindow(f.controller.window());
    // Lets queued activation and focus work run, after which the request flag must have been
    // consumed.
    QApplication::processEvents();
    EXPECT_FALSE(f.controller.viewModel()->focusQuickEntry());
}

TEST(AgendaWindowController, AnErrorPresentWhenTheWindowOpensIsShownAndOkClearsIt) {
    // The alert's heading is compared in English, so the language is fixed before the fixture is
    // built.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    AgendaWindowFixture f;
    f.service->calendarsFailure = std::make_exception_ptr(orvo::Error(QStringLiteral("<b>Graph</b> said no")));
    f.controller.show();
    QMessageBox* alert = f.controller.rootView()->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Something went wrong"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("<b>Graph</b> said no"));
    // QMessageBox has no accessor for this label, so it is found by the object name Qt gives it.
    const auto* informative = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    // The message holds markup on purpose. Qt's automatic detection would render the tags, whereas
    // plain text shows them as they are.
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    alert->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(f.controller.viewModel()->errorMessage());
}

// Starts without an environment so that the schedulers can be changed before the controller
// receives it.
TEST(AgendaWindowController, NextAndPreviousOverTheApplicationsWorkerFillEveryPeriod) {
    AgendaWindowFixture f(false);
    auto environment = f.environment();
    // Left unset, the controller takes the application's own: the worker over the thread pool
    // prepares each load's events, the main thread's queue delivers them.
    environment.deliveryScheduler = nullptr;
    environment.workScheduler = nullptr;
    f.controller.setEnvironment(environment);
    f.service->entries = {orvo::test::agendaEvent("first", "First", f.at(2026, 3, 11, 9),
                                                  f.at(2026, 3, 11, 10), *f.work)};
    f.controller.show();
    auto* model = f.controller.viewModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(orvo::test::processEventsUntil([model] { return !model->isLoading(); }, 5s));
    ASSERT_EQ(model->events().size(), 1U);
    // Many clicks, since the pool's threads race only now and then.
    for (int click = 0; click < 60; ++click) {
        const QString title = QStringLiteral("Period %1").arg(click);
        f.service->entries = {orvo::test::agendaEvent("e", title, f.at(2026, 3, 11, 9),
                                                      f.at(2026, 3, 11, 10), *f.work)};
        // Steps alternate forwards and back, so the anchor moves between two neighbouring periods.
        // The entry keeps its date throughout, and its title tells one load from the next.
        model->step(click % 2 == 0 ? 1 : -1);
        ASSERT_TRUE(orvo::test::processEventsUntil([model] { return !model->isLoading(); }, 5s))
            << "still busy after click " << click;
        ASSERT_EQ(model->events().size(), 1U) << "click " << click;
        EXPECT_EQ(model->events().front().title, title);
    }
}
