// The calendars page over a calendar list model with fake calendars: what the rows send, what
// they show, and pictures of the page light and dark.
#include "Tivani/Settings/CalendarListViewModel.h"
#include "Tivani/Settings/CalendarSettingsRow.h"
#include "Tivani/Settings/CalendarsMenu.h"
#include "Tivani/Settings/CalendarsSettingsModel.h"
#include "Tivani/Settings/CalendarsSettingsView.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/support/Screenshot.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "RoridoDizi/L10n.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// The id doubles as the title, which lets the tests recognize a row by its calendar's id.
core::CalendarModel calendar(const QString& id, const QString& account, bool subscribed = false,
                             core::CalendarColor color = core::CalendarColor::fallback) {
    core::CalendarModel model;
    model.id = id;
    model.title = id;
    model.account = {account, std::nullopt};
    model.isSubscribed = subscribed;
    model.colorValue = color;
    return model;
}

class CalendarsSettingsTest : public testing::Test {
protected:
    CalendarsSettingsTest() {
        // The input order is not the order on screen. "Holidays in Brazil" is in the "Others"
        // account, and the long-list test counts on it being the last row.
        service.calendarList = {
            calendar("Work", "work@example.com", false, core::CalendarColor::systemOrange),
            calendar("Holidays in Brazil", "Others", true, core::CalendarColor::systemGreen),
            calendar("Family", "Home", false, core::CalendarColor::systemPurple),
            calendar("Personal", "Home")};
    }

    // Made on first use, so that a test can change the calendars or the stored lists beforehand.
    CalendarListViewModel& list() {
        if (!list_)
            list_ = std::make_unique<CalendarListViewModel>(service, workspace, store);
        return *list_;
    }
    CalendarsSettingsModel& model() {
        if (!model_)
            model_ = std::make_unique<CalendarsSettingsModel>(list(), scaling.asObservable());
        return *model_;
    }

    LocalStorageProvider store{std::make_shared<platform::InMemoryUserDefaults>()};
    test::FakeCalendarService service;
    test::FakeWorkspace workspace;
    // Holds its latest value, so a model or menu made later starts with the current scale without
    // a new one being sent.
    platform::rx::BehaviorSubject<double> scaling{1.0};
    std::unique_ptr<CalendarListViewModel> list_;
    // Built from the list model, and declared after it so that it is destroyed first.
    std::unique_ptr<CalendarsSettingsModel> model_;
};

TEST_F(CalendarsSettingsTest, TheSwitchSendsOnlyAChangeOfState) {
    const core::CalendarModel work = service.calendarList[0];
    // The list model takes toggles, not states. Passing this request on would flip the calendar
    // and disable it, although it asks for the state already in force.
    model().setEnabled(work, true); // already on
    EXPECT_TRUE(store.disabledCalendars.value().isEmpty());
    model().setEnabled(work, false);
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"Work"});
    EXPECT_FALSE(model().isEnabled("Work"));
    // Asking for "off" a second time must not turn the calendar back on, which an unconditional
    // toggle would do.
    model().setEnabled(work, false);
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"Work"});
}

TEST_F(CalendarsSettingsTest, PropertiesSignalOnlyWhenTheirValueChanges) {
    QSignalSpy scale(&model(), &CalendarsSettingsModel::textScaleChanged);
    QSignalSpy sections(&model(), &CalendarsSettingsModel::sectionsChanged);
    // The subject already holds 1.0, so this repeats the current value and must stay silent.
    scaling.onNext(1.0);
    EXPECT_EQ(scale.count(), 0);
    scaling.onNext(1.5);
    EXPECT_EQ(scale.count(), 1);
    // Removing the last calendar, "Personal", makes the sections really differ. The model hears of
    // it only through the announcement.
    service.calendarList.pop_back();
    service.announceDataChange();
    EXPECT_EQ(sections.count(), 1);
}

TEST_F(CalendarsSettingsTest, RowsFollowTheSelectionAndTheNextEventItem) {
    CalendarsSettingsView page(model());
    const QList<CalendarSettingsRow*> rows = page.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(page.emptyNote(), nullptr);
    for (CalendarSettingsRow* row : rows) {
        // The page is never shown, so isVisible() would be false for everything. isVisibleTo(row)
        // tells whether the button would appear along with its row.
        EXPECT_FALSE(row->nextEventButton()->isVisibleTo(row));
        EXPECT_TRUE(row->enableSwitch()->isChecked());
        EXPECT_TRUE(row->settingsButton()->isVisibleTo(row));
    }

    // Written after the page was built. The row pointers were taken earlier, so the test also
    // relies on the page updating its rows in place.
    store.showEventStatusItem.set(true);
    CalendarSettingsRow* first = rows.front();
    ASSERT_TRUE(first->nextEventButton()->isVisibleTo(first));
    first->nextEventButton()->click();
    // The click silences the calendar for the next event only. It stays enabled until its switch
    // is clicked below.
    EXPECT_EQ(store.silencedCalendars.value(), QStringList{first->calendar().id});
    EXPECT_FALSE(model().isInNextEvent(first->calendar().id));

    first->enableSwitch()->click();
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{first->calendar().id});
    EXPECT_FALSE(first->enableSwitch()->isChecked());
}

TEST_F(CalendarsSettingsTest, NoCalendarsShowTheNoteAndAGearWithoutPresenterDoesNothing) {
    service.calendarList = {};
    CalendarsSettingsView page(model());
    EXPECT_NE(page.emptyNote(), nullptr);
    EXPECT_TRUE(page.rows().isEmpty());

    QSignalSpy requested(&model(), &CalendarsSettingsModel::settingsRequested);
    // No presenter was set on this model, so the request must end here without a signal.
    model().openSettings(calendar("x", "Home"));
    EXPECT_EQ(requested.count(), 0);
}

TEST_F(CalendarsSettingsTest, TheMenuIsAsTallAsItsListUpToItsLimitAndOpensAtTheTop) {
    // Sent before the menu exists, so the rows must pick the scale up from the subject. The 19.5
    // points expected below are 13 times 1.5.
    scaling.onNext(1.5);
    CalendarsMenu menu(list(), scaling.asObservable());
    const QList<CalendarSettingsRow*> rows =
        menu.scrollArea()->findChildren<CalendarSettingsRow*>();
    ASSERT_EQ(rows.size(), 4);
    for (CalendarSettingsRow* row : rows) {
        EXPECT_FALSE(row->settingsButton()->isVisibleTo(row));
        EXPECT_DOUBLE_EQ(row->titleLabel()->font().pointSizeF(), 19.5);
    }
    EXPECT_LT(menu.scrollArea()->height(), CalendarsMenu::greatestHeight);
    EXPECT_EQ(menu.scrollArea()->width(), CalendarsMenu::width);

    // With 44 calendars the list is taller than the limit, so the height must stop growing there
    // and the rest be scrolled.
    for (int i = 0; i < 40; ++i)
        service.calendarList.push_back(calendar(QStringLiteral("Extra %1").arg(i), "Home"));
    service.announceDataChange();
    EXPECT_EQ(menu.scrollArea()->height(), CalendarsMenu::greatestHeight);

    menu.scrollArea()->verticalScrollBar()->setValue(200);
    // The menu is not really opened, so the signal is sent by hand. It must undo the scroll
    // position set just before.
    Q_EMIT menu.aboutToShow();
    EXPECT_EQ(menu.scrollArea()->verticalScrollBar()->value(), 0);
}

// The calendars arrive after the menu was made (and measured, as a submenu is when its parent
// opens): the menu takes the list's height, not the size it had before.
TEST_F(CalendarsSettingsTest, TheMenuTakesTheHeightOfAListThatArrivesLater) {
    const auto calendars = service.calendarList;
    service.calendarList = {};
    CalendarsMenu menu(list(), scaling.asObservable());
    // Asking for the size here makes the menu measure itself while empty. Without this call the
    // test could not notice that an old size was kept.
    const int empty = menu.sizeHint().height();

    service.calendarList = calendars;
    service.announceDataChange();
    ASSERT_EQ(menu.scrollArea()->findChildren<CalendarSettingsRow*>().size(), 4);
    EXPECT_GT(menu.sizeHint().height(), empty);
    // A menu lower than its scroll area would cut the list off.
    EXPECT_GE(menu.sizeHint().height(), menu.scrollArea()->height());
}

// A long list builds the rows below its first view only once they are scrolled to; they must
// then be there, in place, with the list as tall as before.
TEST_F(CalendarsSettingsTest, ALongListBuildsTheRowsScrolledToInPlace) {
    // Together with the four from the fixture this makes 204 calendars, the number the checks
    // below compare against.
    for (int i = 0; i < 200; ++i)
        service.calendarList.push_back(calendar(QStringLiteral("Extra %1").arg(i), "Home"));
    // Runs the same checks on the page and on the menu. A failed ASSERT leaves only the lambda, so
    // the menu is still tried, and the trace names which of the two failed.
    const auto expectLastRowBuiltWhenScrolledTo = [](QScrollArea& area, const char* where) {
        SCOPED_TRACE(where);
        // The number of rows in view depends on the final size, so the layout has to settle before
        // they are counted.
        test::settleLayout(&area);
        const auto built = [&area] { return area.widget()->findChildren<CalendarSettingsRow*>(); };
        const qsizetype builtAtFirst = built().size();
        ASSERT_LT(builtAtFirst, 204);
        const int listHeight = area.widget()->height();

        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        CalendarSettingsRow* last = nullptr;
        // The rows are looked up again because scrolling has added some since the first count.
        for (CalendarSettingsRow* row : built()) {
            if (row->calendar().id == QStringLiteral("Holidays in Brazil"))
                last = row;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->isVisible());
        // isVisible() is also true for a widget scrolled out of sight. A visible region that is
        // not empty shows that the row really lies within the view.
        EXPECT_FALSE(last->visibleRegion().isEmpty());
        // Jumping to the end must not build the rows passed on the way.
        EXPECT_LT(built().size(), 204) << "only the rows in view were built";
        // The space for rows not yet built has to be counted from the start. Otherwise the list
        // would change its height while scrolling and the position would slip.
        EXPECT_EQ(area.widget()->height(), listHeight);
    };

    CalendarsSettingsView page(model());
    page.resize(520, 560);
    expectLastRowBuiltWhenScrolledTo(page, "page");

    CalendarsMenu menu(list(), scaling.asObservable());
    // popup() returns at once, unlike exec(), so the checks can run while the menu is open.
    menu.popup(QPoint(0, 0));
    expectLastRowBuiltWhenScrolledTo(*menu.scrollArea(), "menu");
}

// Rows built while scrolling must still be reached by Tab, one after the other, past the
// first view.
TEST_F(CalendarsSettingsTest, TabGoesFromSwitchToSwitchDownALongPage) {
    QStringList expected;
    for (int i = 0; i < 200; ++i) {
        // Padding to three digits makes the sorted order equal the counting order; otherwise
        // "Extra 10" would come before "Extra 2". "Home" is the first account and "extra" sorts
        // before "family", so these rows lead the page.
        const QString id = QStringLiteral("Extra %1").arg(i, 3, 10, QLatin1Char('0'));
        service.calendarList.push_back(calendar(id, "Home"));
        expected << id;
    }
    expected = expected.mid(0, 60);
    CalendarsSettingsView page(model());
    page.resize(520, 560);
    test::settleLayout(&page);
    // focusWidget() refers to the active window, so the page must be active before the focus is
    // followed.
    page.activateWindow();
    page.rows().front()->enableSwitch()->setFocus();

    QStringList reached;
    for (qsizetype step = 0; step < expected.size(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The switch is a direct child of its row, so the parent of the focused widget identifies
        // the calendar. Focus that lands elsewhere shows up in the comparison as "(not a row)".
        auto* row = qobject_cast<CalendarSettingsRow*>(focus->parentWidget());
        reached << (row ? row->calendar().id : QStringLiteral("(not a row)"));
        // The key goes to whichever widget has the focus now. Each pass therefore moves on by one
        // stop, and a second stop within a row would repeat its id and fail the comparison.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(reached, expected);
}

TEST_F(CalendarsSettingsTest, TheWindowOpensTheCalendarsPaneAndItsGearOpensTheSheet) {
    test::SettingsFixture settings;
    // Declared before the window, as is the settings fixture, so both are still there when the
    // window is destroyed.
    test::InMemoryPreferences kitPreferences;
    SettingsWindowController window(settings.model(), kitPreferences, {}, nullptr, &list());
    window.open(SettingsTab::calendars);
    ASSERT_EQ(window.selectedTab(), SettingsTab::calendars);
    auto* page = window.window()->findChild<CalendarsSettingsView*>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->rows().isEmpty());
    // Here, unlike with the bare model above, the gear has someone to present the sheet. click()
    // must return with the sheet still open, so the sheet may not block.
    page->rows().front()->settingsButton()->click();
    EXPECT_NE(window.window()->findChild<QDialog*>(), nullptr);
    window.window()->close();
}

struct Look {
    const char* name;
    kit::OrvoColorScheme scheme;
};
// GoogleTest finds this function by the argument's namespace and uses it to print the parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

class CalendarsScreenshots : public CalendarsSettingsTest,
                             public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // Runs even when an assertion ends the test early, so the forced scheme does not leak into
    // other tests.
    void TearDown() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
    // Joins subject, scheme and language, as in "calendars-light-en", to give each picture its own
    // file.
    QString name(const char* what) const {
        return QStringLiteral("%1-%2-%3")
            .arg(QLatin1String(what), QLatin1String(GetParam().name),
                 core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    }
    static QDir directory() {
        QDir dir(QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR));
        dir.mkpath(QStringLiteral("."));
        return dir;
    }
};

TEST_P(CalendarsScreenshots, CalendarsPage) {
    store.showEventStatusItem.set(true);
    // One calendar is disabled and another silenced, so the picture shows both states next to
    // ordinary rows.
    store.disabledCalendars.set({"Personal"});
    store.silencedCalendars.set({"Family"});
    CalendarsSettingsView page(model());
    page.resize(560, 460);
    test::saveScreenshot(&page, directory(), name("calendars"));
}

TEST_P(CalendarsScreenshots, CalendarsPageEmpty) {
    // Emptied before the first call of model(), which builds the list from the service.
    service.calendarList = {};
    CalendarsSettingsView page(model());
    page.resize(560, 200);
    test::saveScreenshot(&page, directory(), name("calendars-empty"));
}

TEST_P(CalendarsScreenshots, CalendarsMenu) {
    store.showEventStatusItem.set(true);
    store.disabledCalendars.set({"Personal"});
    CalendarsMenu menu(list(), scaling.asObservable());
    // Sent by hand because the menu is grabbed without being opened.
    Q_EMIT menu.aboutToShow();
    // Titles wider than the column are cut with an ellipsis here, so the picture is taken
    // without the check for cut texts.
    test::settleLayout(menu.scrollArea());
    EXPECT_TRUE(menu.scrollArea()->grab().save(
        directory().filePath(name("calendars-menu") + QStringLiteral(".png")), "PNG"));
}

// Each of the three picture tests runs once per scheme.
INSTANTIATE_TEST_SUITE_P(Looks, CalendarsScreenshots,
                         testing::Values(Look{"light", kit::OrvoColorScheme::light},
                                         Look{"dark", kit::OrvoColorScheme::dark}));

} // namespace
} // namespace orvo::app
