/*
 * Builds the application's menu bar and checks its titles, shortcuts, enabled states, check marks
 * and the effect of triggering entries, then draws the menus into pictures. Each test makes a
 * fresh bar with OrvoMainMenu::make(), while behaviour runs through the one shared OrvoMenuActions
 * object, whose callbacks the tests replace with lambdas over their own local variables. Entries
 * are looked up by object name, and by the action's data where several share a name, so a lookup
 * works in either language. The shared callbacks outlive a test, so the fixture has to clear them
 * afterwards.
 */
#include "Tivani/Main/OrvoMainMenu.h"
#include "Tivani/Main/OrvoMenuActions.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/Main/LanguageScope.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;

namespace {

// Picks by position, not by title, so it works in both languages: 0 is the application's own menu
// and 3 is View, in the order that TitlesInEitherLanguage fixes. The index must lie within the
// bar.
QMenu* menuTitled(QMenuBar& bar, int index) {
    return bar.actions().at(index)->menu();
}

// Returns the first match in bar order. Leaving out data accepts whatever data the entry carries,
// so "setMode:" needs it to tell day from week. The search goes one level deep and does not enter
// submenus, and it needs a menu behind each title, because top->menu() is used unchecked.
QAction* item(QMenuBar& bar, const char* action, const char* data = nullptr) {
    for (QAction* top : bar.actions())
        for (QAction* entry : top->menu()->actions())
            if (entry->objectName() == QLatin1String(action) &&
                (data == nullptr || entry->data().toString() == QLatin1String(data)))
                return entry;
    // Null is a real answer here: KeysOfTheItems expects it for two entries that must not exist.
    return nullptr;
}

class OrvoMainMenuTest : public ::testing::Test {
protected:
    // The callbacks capture locals of the test body by reference, and those are gone once the body
    // returns. Clearing them here, which also happens after a failed ASSERT, keeps a later test
    // from calling into dead variables.
    void TearDown() override {
        OrvoMenuActions& actions = OrvoMenuActions::shared();
        actions.openSettings = {};
        actions.quit = {};
        actions.showInTaskbar = {};
        actions.setShowInTaskbar = {};
        actions.openURL = {};
        // Resets the whole group at once, including isActive, mode, setMode and step.
        actions.agendaWindow = {};
    }
};

TEST_F(OrvoMainMenuTest, TitlesInEitherLanguage) {
    struct Case {
        bool portuguese;
        QStringList menus;
        const char* settings;
        const char* showInTaskbar;
        const char* today;
    };
    const Case cases[] = {
        {false,
         {"Orvo Calendar", "File", "Edit", "View", "Window", "Help"},
         "Settings…",
         "Show in Taskbar",
         "Go to Today"},
        {true,
         {"Orvo Calendar", "Arquivo", "Editar", "Visualizar", "Janela", "Ajuda"},
         "Ajustes…",
         "Mostrar na barra de tarefas",
         "Ir para hoje"},
    };
    for (const Case& c : cases) {
        // Must come before make(), so that the bar is built under this case's language. The scope
        // ends with each pass of the loop.
        orvo::test::LanguageScope language(c.portuguese);
        auto bar = OrvoMainMenu::make();
        QStringList titles;
        for (QAction* top : bar->actions())
            titles.append(top->text());
        EXPECT_EQ(titles, c.menus);
        // The expected text goes through fromUtf8 because the ellipsis in "Settings…" has no
        // Latin-1 form.
        EXPECT_EQ(item(*bar, "settings:")->text(), QString::fromUtf8(c.settings));
        EXPECT_EQ(item(*bar, "toggleShowInDock:")->text(), QString::fromUtf8(c.showInTaskbar));
        EXPECT_EQ(item(*bar, "today:")->text(), QString::fromUtf8(c.today));
    }
}

TEST_F(OrvoMainMenuTest, KeysOfTheItems) {
    auto bar = OrvoMainMenu::make();
    struct Case {
        const char* action;
        // Null means that the object name alone identifies the entry.
        const char* data;
        const char* keys;
    };
    const Case cases[] = {
        {"settings:", nullptr, "Ctrl+,"},     {"terminate:", nullptr, "Ctrl+Q"},
        {"hide:", nullptr, "Ctrl+H"},         {"newEvent:", nullptr, "Ctrl+N"},
        {"quickEntry:", nullptr, "Ctrl+Shift+N"}, {"performClose:", nullptr, "Ctrl+W"},
        {"redo:", nullptr, "Ctrl+Shift+Z"},   {"find:", nullptr, "Ctrl+F"},
        {"setMode:", "day", "Ctrl+1"},        {"setMode:", "list", "Ctrl+5"},
        {"today:", nullptr, "Ctrl+T"},        {"previous:", nullptr, "Ctrl+Left"},
        {"next:", nullptr, "Ctrl+Right"},     {"performMiniaturize:", nullptr, "Ctrl+M"},
        {"showAgenda:", nullptr, "Ctrl+0"},   {"about:", nullptr, ""},
        {"performZoom:", nullptr, ""},
    };
    for (const Case& c : cases) {
        QAction* found = item(*bar, c.action, c.data);
        // Has to be an ASSERT, since the next line dereferences the result.
        ASSERT_NE(found, nullptr) << c.action;
        // An empty string makes an empty key sequence, so the rows for "about:" and "performZoom:"
        // check that these entries have no shortcut.
        EXPECT_EQ(found->shortcut(), QKeySequence(QString::fromLatin1(c.keys))) << c.action;
    }
    EXPECT_EQ(item(*bar, "hideOtherApplications:"), nullptr);
    EXPECT_EQ(item(*bar, "unhideAllApplications:"), nullptr);
}

// The three entries need an active agenda window and no text field with the focus. The test calls
// validate() itself and reads the enabled state straight after.
TEST_F(OrvoMainMenuTest, TodayPreviousAndNextOnlyForTheAgendaWindowOutsideText) {
    auto bar = OrvoMainMenu::make();
    OrvoMenuActions& actions = OrvoMenuActions::shared();
    bool active = false;
    // Reads the variable at call time, so changing active in the loop is enough to switch the
    // case.
    actions.agendaWindow.isActive = [&active] { return active; };
    QLineEdit field;
    struct Case {
        const char* what;
        bool agendaActive;
        bool editing;
        bool enabled;
    };
    // The editing case must stay last: the field is never hidden again and would keep the focus
    // during later cases.
    const Case cases[] = {
        {"agenda window not active", false, false, false},
        {"agenda window active", true, false, true},
        {"text being edited in it", true, true, false},
    };
    for (const Case& c : cases) {
        active = c.agendaActive;
        if (c.editing) {
            field.show();
            QApplication::setActiveWindow(&field);
            field.setFocus();
            // Showing, activating and focusing a window take effect through events, so they are
            // handled before validate() looks at the focus.
            QApplication::processEvents();
        }
        for (const char* name : {"today:", "previous:", "next:"}) {
            QAction* entry = item(*bar, name);
            actions.validate(*entry);
            EXPECT_EQ(entry->isEnabled(), c.enabled) << c.what << " " << name;
        }
    }
    actions.agendaWindow.isActive = {};
    QAction* today = item(*bar, "today:");
    actions.validate(*today);
    EXPECT_FALSE(today->isEnabled()) << "no agenda window";
}

// Check marks are refreshed when a menu is about to open. The test emits aboutToShow by hand to
// get that refresh without showing a menu.
TEST_F(OrvoMainMenuTest, ChecksFollowTheModeAndThePresence) {
    auto bar = OrvoMainMenu::make();
    OrvoMenuActions& actions = OrvoMenuActions::shared();
    // An empty optional stands for an agenda that has no mode to report; no mode entry may then
    // stay checked.
    std::optional<QString> mode = QStringLiteral("week");
    actions.agendaWindow.mode = [&mode] { return mode; };
    bool inTaskbar = true;
    actions.showInTaskbar = [&inTaskbar] { return inTaskbar; };
    actions.setShowInTaskbar = [&inTaskbar](bool show) { inTaskbar = show; };

    QMenu* view = menuTitled(*bar, 3);
    Q_EMIT view->aboutToShow();
    EXPECT_FALSE(item(*bar, "setMode:", "day")->isChecked());
    EXPECT_TRUE(item(*bar, "setMode:", "week")->isChecked());
    mode.reset();
    Q_EMIT view->aboutToShow();
    EXPECT_FALSE(item(*bar, "setMode:", "week")->isChecked()) << "no agenda model yet";

    QAction* presence = item(*bar, "toggleShowInDock:");
    Q_EMIT menuTitled(*bar, 0)->aboutToShow();
    EXPECT_TRUE(presence->isChecked());
    // Starting from true, one trigger must reach setShowInTaskbar with false, which the lambda
    // writes back to inTaskbar.
    presence->trigger();
    EXPECT_FALSE(inTaskbar);
}

TEST_F(OrvoMainMenuTest, ActionsGoThroughTheSharedTarget) {
    auto bar = OrvoMainMenu::make();
    OrvoMenuActions& actions = OrvoMenuActions::shared();
    std::vector<SettingsTab> tabs;
    int quits = 0;
    QStringList modes;
    std::vector<int> steps;
    actions.openSettings = [&tabs](SettingsTab tab) { tabs.push_back(tab); };
    actions.quit = [&quits] { ++quits; };
    actions.agendaWindow.setMode = [&modes](const QString& mode) { modes.append(mode); };
    actions.agendaWindow.step = [&steps](int step) { steps.push_back(step); };
    std::vector<QUrl> opened;
    actions.openURL = [&opened](const QUrl& url) { opened.push_back(url); };

    item(*bar, "about:")->trigger();
    item(*bar, "settings:")->trigger();
    item(*bar, "terminate:")->trigger();
    item(*bar, "setMode:", "year")->trigger();
    // Called directly, past the menu. The expected list holds just "year", so an unknown mode has
    // to be dropped before it reaches the callback.
    actions.setMode(QStringLiteral("decade"));
    item(*bar, "previous:")->trigger();
    item(*bar, "next:")->trigger();
    item(*bar, "help:")->trigger();

    // Both entries open the settings window and differ in the tab: "about:" asks for about,
    // "settings:" for general.
    EXPECT_EQ(tabs, (std::vector<SettingsTab>{SettingsTab::about, SettingsTab::general}));
    EXPECT_EQ(quits, 1) << "quit runs the launch services' quit, not the application's";
    EXPECT_EQ(modes, QStringList{QStringLiteral("year")});
    EXPECT_EQ(steps, (std::vector<int>{-1, 1}));
    EXPECT_TRUE(opened.empty()) << "no help address was set for this build";
}

// Every menu of the bar, opened side by side.
class MainMenuScreenshots
    : public ::testing::TestWithParam<std::tuple<bool, orvo::kit::OrvoColorScheme>> {};

TEST_P(MainMenuScreenshots, MainMenu) {
    const auto [portuguese, scheme] = GetParam();
    orvo::test::LanguageScope language(portuguese);
    // Set before the menus are built and before the palette is read below, so that menus and
    // background use the same scheme.
    orvo::kit::OrvoApplicationAppearance::instance().setForcedScheme(scheme);
    auto bar = OrvoMainMenu::make();
    std::vector<QImage> shots;
    int width = 0;
    int height = 0;
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // The menus are never shown, so they get their size here; grab() then renders them off
        // screen.
        menu->adjustSize();
        shots.push_back(menu->grab().toImage());
        width += shots.back().width() + 8;
        height = std::max(height, shots.back().height());
    }
    // Each menu adds its width plus a gap of 8, and the extra 8 is the left margin. Menus of
    // 100x200 and 120x150 give width 108 + 128 = 236 and a sheet of 244x216, with the menus drawn
    // at x = 8 and x = 116.
    QImage sheet(width + 8, height + 16, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the gaps would otherwise show garbage.
    sheet.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&sheet);
    int x = 8;
    for (const QImage& shot : shots) {
        painter.drawImage(x, 8, shot);
        x += shot.width() + 8;
    }
    painter.end();
    const QString name = QStringLiteral("main-menu-%1-%2.png")
                             .arg(portuguese ? QStringLiteral("pt") : QStringLiteral("en"),
                                  scheme == orvo::kit::OrvoColorScheme::dark ? QStringLiteral("dark")
                                                                             : QStringLiteral("light"));
    // Checks that the picture could be written, not what it shows. The name carries language and
    // scheme, so the four runs do not overwrite one another.
    EXPECT_TRUE(sheet.save(orvo::test::kitTestOutputDirectory().filePath(name)));
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndSchemes, MainMenuScreenshots,
    ::testing::Combine(::testing::Bool(), ::testing::Values(orvo::kit::OrvoColorScheme::light,
                                                            orvo::kit::OrvoColorScheme::dark)));

} // namespace
