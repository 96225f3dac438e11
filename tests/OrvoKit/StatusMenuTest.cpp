/*
 * Checks the group of standard items that appendFamilyTail() puts at the end of a host's menu:
 * settings, updates and about, then a separator and quit. Each test fills a QMenu that is never
 * shown, appends the tail with callbacks that log a word, and looks at the menu's items, the
 * returned actions or tailOrder(). Only the last test needs a running event loop, because there
 * the quit item goes to the application instead of a callback.
 */
#include "OrvoKit/StatusMenu/OrvoStatusMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvo::kit;
using Id = OrvoStatusMenu::Identifier;

namespace {

const QString app = QStringLiteral("Orvo Calendar");

// The callbacks are given by position: settings, updates, about, quit. They keep the pointer to
// the list, so the list has to live as long as an item may be triggered.
OrvoStatusMenuActions allActions(std::vector<QString>* calls) {
    return {[calls] { calls->push_back(QStringLiteral("settings")); },
            [calls] { calls->push_back(QStringLiteral("updates")); },
            [calls] { calls->push_back(QStringLiteral("about")); },
            [calls] { calls->push_back(QStringLiteral("quit")); }};
}

// "S" for a separator, else the item's identifier or text.
QStringList shape(const QMenu& menu) {
    QStringList items;
    // Separators are recognised first, since they have no identifier or text and would otherwise
    // show up as empty strings.
    for (const QAction* action : menu.actions())
        items << (action->isSeparator()            ? QStringLiteral("S")
                  : action->objectName().isEmpty() ? action->text()
                                                   : action->objectName());
    return items;
}

TEST(OrvoStatusMenu, AnEmptyMenuGetsTheTailWithoutALeadingSeparator) {
    QMenu menu;
    std::vector<QString> calls;
    const OrvoStatusMenuTail tail =
        OrvoStatusMenu::appendFamilyTail(&menu, app, allActions(&calls), OrvoLanguage::en);
    EXPECT_EQ(shape(menu), (QStringList{Id::settings(), Id::checkForUpdates(), Id::about(),
                                        QStringLiteral("S"), Id::quit()}));
    EXPECT_EQ(tail.settings->text(), QString::fromUtf16(u"Settings…"));
    EXPECT_EQ(tail.checkForUpdates->text(), QString::fromUtf16(u"Check for Updates…"));
    EXPECT_EQ(tail.about->text(), QStringLiteral("About Orvo Calendar"));
    EXPECT_EQ(tail.quit->text(), QStringLiteral("Quit Orvo Calendar"));
    EXPECT_EQ(tail.settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(tail.quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(tail.about->shortcut().isEmpty());
    // Triggering the items in menu order must log the words in that order, which shows that each
    // item runs its own callback and no other.
    for (QAction* action : {tail.settings, tail.checkForUpdates, tail.about, tail.quit})
        action->trigger();
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("settings"), QStringLiteral("updates"),
                                           QStringLiteral("about"), QStringLiteral("quit")}));
}

// Both cases expect the same menu. A separator the host already put last is used as the divider,
// and one is added only when the menu ends with an ordinary item.
TEST(OrvoStatusMenu, SeparatesTheTailFromTheHostsItemsOnce) {
    struct Case {
        const char* name;
        bool endsWithSeparator;
        QStringList expected;
    } cases[] = {
        {"ends with an item",
         false,
         {QStringLiteral("Today"), QStringLiteral("S"), Id::settings(), Id::about(),
          QStringLiteral("S"), Id::quit()}},
        {"ends with a separator",
         true,
         {QStringLiteral("Today"), QStringLiteral("S"), Id::settings(), Id::about(),
          QStringLiteral("S"), Id::quit()}},
    };
    for (const Case& c : cases) {
        QMenu menu;
        menu.addAction(QStringLiteral("Today"));
        if (c.endsWithSeparator)
            menu.addSeparator();
        std::vector<QString> calls;
        OrvoStatusMenuActions actions = allActions(&calls);
        // Without an updates callback the item is left out altogether and its pointer in the
        // returned tail is null, so callers have to test it before use.
        actions.checkForUpdates = nullptr;
        const OrvoStatusMenuTail tail =
            OrvoStatusMenu::appendFamilyTail(&menu, app, actions, OrvoLanguage::en);
        EXPECT_EQ(shape(menu), c.expected) << c.name;
        EXPECT_EQ(tail.checkForUpdates, nullptr);
        // The host's "Today" and the separators do not count as tail items.
        EXPECT_EQ(OrvoStatusMenu::tailOrder(&menu),
                  (QStringList{Id::settings(), Id::about(), Id::quit()}));
    }
}

TEST(OrvoStatusMenu, TitlesInTheLanguageGivenWithTheNameAsItIs) {
    QMenu menu;
    std::vector<QString> calls;
    // All three tails go into the same menu. That does no harm here, because the checks read the
    // returned actions and not the menu.
    const auto pt =
        OrvoStatusMenu::appendFamilyTail(&menu, app, allActions(&calls), OrvoLanguage::pt);
    EXPECT_EQ(pt.quit->text(), QStringLiteral("Encerrar Orvo Calendar"));
    EXPECT_EQ(pt.settings->text(), QString::fromUtf16(u"Ajustes…"));
    const auto es =
        OrvoStatusMenu::appendFamilyTail(&menu, app, allActions(&calls), OrvoLanguage::es);
    EXPECT_EQ(es.about->text(), QStringLiteral("Acerca de Orvo Calendar"));
    EXPECT_EQ(es.checkForUpdates->text(), QString::fromUtf16(u"Buscar actualizaciones…"));
    // The name itself holds a placeholder. It is inserted once and not searched again, so it comes
    // out unchanged in the title.
    const auto odd = OrvoStatusMenu::appendFamilyTail(&menu, QStringLiteral("A %@ B"),
                                                      allActions(&calls), OrvoLanguage::en);
    EXPECT_EQ(odd.about->text(), QStringLiteral("About A %@ B"));
}

TEST(OrvoStatusMenu, TailOrderListsOnlyTailItemsAndRepeats) {
    QMenu menu;
    menu.addAction(QStringLiteral("Plain"));
    // Has an object name, but not one of the tail's, so being named is not enough to be listed.
    menu.addAction(QStringLiteral("Other"))->setObjectName(QStringLiteral("host.menu.today"));
    std::vector<QString> calls;
    OrvoStatusMenu::appendFamilyTail(&menu, app, allActions(&calls), OrvoLanguage::en);
    OrvoStatusMenu::appendFamilyTail(&menu, app, allActions(&calls), OrvoLanguage::en);
    const QStringList once{Id::settings(), Id::checkForUpdates(), Id::about(), Id::quit()};
    // A second call appends a second tail instead of replacing the first, so the four identifiers
    // come back twice, eight in all.
    EXPECT_EQ(OrvoStatusMenu::tailOrder(&menu), once + once);
    for (const QString& id : once)
        EXPECT_TRUE(id.startsWith(Id::prefix()));
}

// Records, and holds back, the application's quit requests.
class QuitCatcher : public QObject {
public:
    int requests = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects as well, so the
        // receiver is checked too. Returning true keeps the quit event from going any further.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++requests;
            return true;
        }
        return false;
    }
};

TEST(OrvoStatusMenu, WithoutAQuitActionTheItemQuitsTheApplication) {
    QMenu menu;
    std::vector<QString> calls;
    OrvoStatusMenuActions actions = allActions(&calls);
    // Unlike the updates item, quit stays in the menu without a callback and asks the application
    // to quit.
    actions.quit = nullptr;
    const auto tail = OrvoStatusMenu::appendFamilyTail(&menu, app, actions, OrvoLanguage::en);
    QuitCatcher catcher;
    QCoreApplication::instance()->installEventFilter(&catcher);
    // The application only quits from inside its running loop.
    QTimer::singleShot(0, tail.quit, &QAction::trigger);
    // The catcher swallows the quit request, so something else has to end the loop or exec() would
    // never return. This timer is started second, so the item is triggered before it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QCoreApplication::instance()->removeEventFilter(&catcher);
    EXPECT_EQ(catcher.requests, 1);
    EXPECT_TRUE(calls.empty());
}

} // namespace
