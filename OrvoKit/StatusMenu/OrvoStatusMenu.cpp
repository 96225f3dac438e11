/*
 * Appends the shared closing items to a menu and can later read their order back. A helper gives
 * each item its title, object name, shortcut and handler. Those object names share one prefix, and
 * by it tailOrder tells the tail from the items an application added itself.
 */
#include "OrvoKit/StatusMenu/OrvoStatusMenu.h"

#include "OrvoKit/Texts/OrvoKitStrings.h"

#include <QCoreApplication>
#include <QMenu>

namespace orvo::kit {

namespace {

QAction* addItem(QMenu* menu, const QString& title, const QString& identifier,
                 const std::function<void()>& action, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(title);
    item->setObjectName(identifier);
    item->setShortcut(shortcut);
    // Calling an empty std::function throws, so an item without an action stays visible but
    // unconnected. The lambda holds its own copy of the action, and the menu as context ends the
    // connection when it is destroyed.
    if (action)
        QObject::connect(item, &QAction::triggered, menu, [action] { action(); });
    return item;
}

} // namespace

OrvoStatusMenuTail OrvoStatusMenu::appendFamilyTail(QMenu* menu, const QString& appName,
                                                    const OrvoStatusMenuActions& actions,
                                                    OrvoLanguage language) {
    // An empty menu, or one that already ends in a separator, gets no further line before the
    // settings item.
    const QList<QAction*> existing = menu->actions();
    if (!existing.isEmpty() && !existing.constLast()->isSeparator())
        menu->addSeparator();

    // A name is shown as it is: an ampersand in it is no keyboard mnemonic.
    const QString shownName = QString(appName).replace(u'&', QStringLiteral("&&"));
    OrvoStatusMenuTail tail;
    tail.settings =
        addItem(menu, OrvoKitStrings::text(OrvoKitText::settings, language), Identifier::settings(),
                actions.settings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    if (actions.checkForUpdates)
        tail.checkForUpdates =
            addItem(menu, OrvoKitStrings::text(OrvoKitText::checkForUpdates, language),
                    Identifier::checkForUpdates(), actions.checkForUpdates);
    tail.about = addItem(menu, OrvoKitStrings::text(OrvoKitText::about, {shownName}, language),
                         Identifier::about(), actions.about);
    menu->addSeparator();
    // The fallback is chosen before the item is added, so quit is connected even when no action
    // was given.
    const std::function<void()> quit =
        actions.quit ? actions.quit : [] { QCoreApplication::quit(); };
    tail.quit = addItem(menu, OrvoKitStrings::text(OrvoKitText::quit, {shownName}, language),
                        Identifier::quit(), quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    return tail;
}

// Separators and items without the prefix are skipped. For a tail without the update check the
// result is the settings, about and quit identifiers.
QStringList OrvoStatusMenu::tailOrder(const QMenu* menu) {
    QStringList order;
    for (const QAction* action : menu->actions())
        if (action->objectName().startsWith(Identifier::prefix()))
            order << action->objectName();
    return order;
}

} // namespace orvo::kit
