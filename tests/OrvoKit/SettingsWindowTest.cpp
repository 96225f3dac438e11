/*
 * Checks how the settings window chooses, remembers and displays its panes. A pane memory reads
 * and writes one preference key; the window controller is given such a memory and a list of panes,
 * opens on the stored one, and its tabs controller handles later switches, titles and heights.
 * Tests seed the in-memory preferences before building a controller, because the stored pane is
 * read on opening, and look at the same key afterwards. The preferences are declared first so that
 * they outlive the memory that writes to them.
 */
#include "OrvoKit/Settings/OrvoPaneMemory.h"
#include "OrvoKit/Settings/OrvoSettingsNavigationStyle.h"
#include "OrvoKit/Settings/OrvoSettingsTabButton.h"
#include "OrvoKit/Settings/OrvoSettingsTabsController.h"
#include "OrvoKit/Settings/OrvoSettingsWindowController.h"
#include "OrvoKit/Appearance/OrvoAppearance.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace orvo::kit;
using orvo::test::InMemoryPreferences;

namespace {

OrvoSettingsPane pane(const char* id, const char* title, int height,
                      const char* symbol = "gearshape") {
    // The function that makes the view keeps the title pointer, not a copy of the text, so the
    // title must outlive the pane. String literals do. Each call of it makes a new label.
    return {QString::fromLatin1(id), QString::fromLatin1(title), QString::fromLatin1(symbol),
            QSize(480, height), [title] { return new QLabel(QString::fromLatin1(title)); }};
}

std::vector<OrvoSettingsPane> twoPanes() {
    // The heights differ by 200, which the resizing tests rely on, and "general" comes first,
    // which makes it the pane to fall back on.
    return {pane("general", "General", 400), pane("about", "About", 600, "info.circle")};
}

// The key of a memory that is built without one of its own, so the window tests can seed and read
// the same entry.
const QString key = OrvoPaneMemory::defaultKey();

TEST(OrvoPaneMemory, GivesBackOnlyAValidIdentifierOrTheFallback) {
    InMemoryPreferences preferences;
    OrvoPaneMemory memory(preferences);
    const QStringList valid{QStringLiteral("general"), QStringLiteral("about")};
    struct Case {
        const char* name;
        // An invalid variant stands for no stored value. Identifiers are matched exactly, so
        // "About" is not "about", and the number 3 matches nothing even when read as text.
        QVariant stored;
        QString expected;
    } cases[] = {
        {"nothing stored", QVariant(), QStringLiteral("general")},
        {"a valid pane", QStringLiteral("about"), QStringLiteral("about")},
        {"a removed pane", QStringLiteral("accounts"), QStringLiteral("general")},
        {"differently cased", QStringLiteral("About"), QStringLiteral("general")},
        {"not a string", QVariant(3), QStringLiteral("general")},
    };
    for (const Case& c : cases) {
        // The cases share one store, so an absent value has to be removed; otherwise the value of
        // the case before would still be there.
        if (c.stored.isValid())
            preferences.setValue(key, c.stored);
        else
            preferences.remove(key);
        EXPECT_EQ(memory.restoreIdentifier(valid, QStringLiteral("general")), c.expected) << c.name;
    }
    memory.saveIdentifier(QStringLiteral("about"));
    EXPECT_EQ(preferences.value(key), QVariant(QStringLiteral("about")));
}

TEST(OrvoPaneMemory, RestoresValuesWithRawStrings) {
    InMemoryPreferences preferences;
    OrvoPaneMemory memory(preferences, QStringLiteral("orvo.test.pane"));
    const std::vector<OrvoAppearance> valid{OrvoAppearance::light, OrvoAppearance::dark};
    // An enum value is stored as its raw string, here "dark", under the key given to the
    // constructor.
    memory.save(OrvoAppearance::dark);
    EXPECT_EQ(preferences.value(QStringLiteral("orvo.test.pane")),
              QVariant(QStringLiteral("dark")));
    EXPECT_EQ(memory.restore(valid, OrvoAppearance::light), OrvoAppearance::dark);
    // Saving does not check against the valid list; restoring does. The earlier "dark" has been
    // replaced by a value outside the list, so light comes back. Had the save been refused, dark
    // would still be returned.
    memory.save(OrvoAppearance::system);
    EXPECT_EQ(memory.restore(valid, OrvoAppearance::light), OrvoAppearance::light);
    // Raw strings are case-sensitive, so "Dark" counts as unknown and gives the fallback.
    preferences.setValue(QStringLiteral("orvo.test.pane"), QStringLiteral("Dark"));
    EXPECT_EQ(memory.restore(valid, OrvoAppearance::light), OrvoAppearance::light);
}

// Seven pages still fit in tabs and the eighth moves them to a sidebar. Drill-down asks for a
// sidebar whatever the count, as the case with 2 pages shows.
TEST(OrvoSettingsNavigation, RecommendsASidebarBeyondSevenPagesOrForDrillDown) {
    EXPECT_EQ(OrvoSettingsNavigation::recommended(7, false),
              OrvoSettingsNavigationStyle::toolbarTabs);
    EXPECT_EQ(OrvoSettingsNavigation::recommended(8, false), OrvoSettingsNavigationStyle::sidebar);
    EXPECT_EQ(OrvoSettingsNavigation::recommended(2, true), OrvoSettingsNavigationStyle::sidebar);
}

TEST(OrvoSettingsWindow, OpensOnTheRememberedPaneAndStoresIt) {
    struct Case {
        const char* name;
        QVariant stored;
        QString opened;
    } cases[] = {
        {"nothing stored", QVariant(), QStringLiteral("general")},
        {"about stored", QStringLiteral("about"), QStringLiteral("about")},
        {"unknown stored", QStringLiteral("sync"), QStringLiteral("general")},
    };
    for (const Case& c : cases) {
        InMemoryPreferences preferences;
        if (c.stored.isValid())
            preferences.setValue(key, c.stored);
        OrvoSettingsWindowController controller(QStringLiteral("Orvo Calendar"), twoPanes(),
                                                OrvoPaneMemory(preferences));
        EXPECT_EQ(controller.tabs()->selectedPaneID(), c.opened) << c.name;
        // Opening writes the pane back even when nothing was chosen by hand: an empty store ends
        // up with "general", and the unknown "sync" is overwritten by it.
        EXPECT_EQ(preferences.value(key), QVariant(c.opened)) << c.name;
        EXPECT_EQ(controller.window()->windowTitle(), c.opened == QStringLiteral("about")
                                                          ? QStringLiteral("About")
                                                          : QStringLiteral("General"));
        const int paneHeight = c.opened == QStringLiteral("about") ? 600 : 400;
        // contentSize() of the first pane includes its 400 and anything the tabs add around it.
        // Taking off 400 and adding the opened pane's height gives the window's: 200 more for
        // "about", no change for "general".
        EXPECT_EQ(controller.window()->height(),
                  controller.tabs()->contentSize(twoPanes().front()).height() - 400 + paneHeight);
    }
}

TEST(OrvoSettingsWindow, TitleNamesTheApplicationOnlyForASinglePane) {
    const OrvoSettingsPane about = pane("about", "About", 300);
    // The last argument is the number of panes. With 1 the title is built from the application's
    // name, with 2 it is the pane's own.
    EXPECT_EQ(OrvoSettingsTabsController::windowTitle(QStringLiteral("Orvo Calendar"), about, 1),
              QStringLiteral("Orvo Calendar Settings"));
    EXPECT_EQ(OrvoSettingsTabsController::windowTitle(QStringLiteral("Orvo Calendar"), about, 2),
              QStringLiteral("About"));
    InMemoryPreferences preferences;
    OrvoSettingsWindowController single(QStringLiteral("Orvo Calendar"), {about},
                                        OrvoPaneMemory(preferences));
    EXPECT_EQ(single.window()->windowTitle(), QStringLiteral("About"));
}

TEST(OrvoSettingsWindow, SwitchingPanesGrowsDownwardAndRetitles) {
    // Reduced motion makes the resize take effect at once, so the new height can be read right
    // after the click.
    orvo::test::DesktopSettingsScope desktop(true);
    InMemoryPreferences preferences;
    OrvoSettingsWindowController controller(QStringLiteral("Orvo Calendar"), twoPanes(),
                                            OrvoPaneMemory(preferences));
    std::vector<QString> selected;
    // Set after construction, so the pane the window opened on is not in the list, only the one
    // clicked later.
    controller.tabs()->onSelect = [&](const QString& id) { selected.push_back(id); };
    controller.show();
    const QPoint topLeft = controller.window()->pos();
    const int before = controller.window()->height();
    controller.tabs()->tabButton(1)->click();
    EXPECT_FALSE(controller.tabs()->isResizeAnimating());
    // From 400 to 600 the window gains 200. Its position is unchanged, so all of that goes to the
    // bottom edge.
    EXPECT_EQ(controller.window()->height(), before + 200);
    EXPECT_EQ(controller.window()->pos(), topLeft);
    EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(preferences.value(key), QVariant(QStringLiteral("about")));
    EXPECT_EQ(selected, std::vector<QString>{QStringLiteral("about")});
}

TEST(OrvoSettingsWindow, ResizeAnimatesOnlyWhenShownAndMotionIsWelcome) {
    struct Case {
        const char* name;
        bool shown;
        bool reduceMotion;
        bool animated;
    } cases[] = {
        {"hidden", false, false, false},
        {"reduce motion", true, true, false},
        {"shown with motion", true, false, true},
    };
    for (const Case& c : cases) {
        // Set up before the controller and renewed for each case, so one case's motion setting
        // does not reach the next.
        orvo::test::DesktopSettingsScope desktop(c.reduceMotion);
        InMemoryPreferences preferences;
        OrvoSettingsWindowController controller(QStringLiteral("Orvo Calendar"), twoPanes(),
                                                OrvoPaneMemory(preferences));
        if (c.shown)
            controller.show();
        controller.tabs()->select(QStringLiteral("about"));
        EXPECT_EQ(controller.tabs()->isResizeAnimating(), c.animated) << c.name;
        // Right after select() a window that animates has not reached its final height yet, while
        // one that does not is already there. The comparison is therefore true exactly when
        // nothing is animated.
        EXPECT_EQ(controller.window()->height() ==
                      controller.tabs()->contentSize(twoPanes().back()).height(),
                  !c.animated)
            << c.name;
    }
}

TEST(OrvoSettingsWindow, ShowWithAnUnknownPaneKeepsTheSelectedOne) {
    InMemoryPreferences preferences;
    OrvoSettingsWindowController controller(QStringLiteral("Orvo Calendar"), twoPanes(),
                                            OrvoPaneMemory(preferences));
    controller.show(QStringLiteral("about"));
    controller.window()->close();
    // The controller outlives the closing of its window and can show it again. An unknown
    // identifier still opens the window but leaves "about" selected, rather than going back to the
    // first pane.
    controller.show(QStringLiteral("nowhere"));
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(controller.tabs()->selectedPaneID(), QStringLiteral("about"));
}

TEST(OrvoSettingsWindow, TabsWithUnknownSymbolsHaveNoImage) {
    InMemoryPreferences preferences;
    OrvoSettingsTabsController tabs(
        QStringLiteral("Orvo"), {pane("a", "A", 100, "gearshape"), pane("b", "B", 100, "no.such")},
        OrvoPaneMemory(preferences));
    EXPECT_TRUE(tabs.tabButton(0)->hasSymbol());
    // A symbol name that is not known costs the tab only its image; the button and its pane are
    // made all the same.
    EXPECT_FALSE(tabs.tabButton(1)->hasSymbol());
    // The width of 480 comes from pane(), and the 100 from the height given above.
    EXPECT_EQ(tabs.paneView(1)->size(), QSize(480, 100));
}

} // namespace
