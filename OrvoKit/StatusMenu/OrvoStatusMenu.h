#pragma once

#include "OrvoKit/StatusMenu/OrvoStatusMenuActions.h"
#include "OrvoKit/StatusMenu/OrvoStatusMenuTail.h"
#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QString>
#include <QStringList>

class QMenu;

namespace orvo::kit {

// The common ending of a status-item menu: settings, check for updates, about, a
// separator and quit, in this order, with fixed titles, shortcuts and identifiers (the
// items' object names).
class OrvoStatusMenu {
public:
    OrvoStatusMenu() = delete;

    struct Identifier {
        static QString prefix() { return QStringLiteral("orvo.menu."); }
        static QString settings() { return QStringLiteral("orvo.menu.settings"); }
        static QString checkForUpdates() { return QStringLiteral("orvo.menu.checkForUpdates"); }
        static QString about() { return QStringLiteral("orvo.menu.about"); }
        static QString quit() { return QStringLiteral("orvo.menu.quit"); }
    };

    static OrvoStatusMenuTail appendFamilyTail(QMenu* menu, const QString& appName,
                                               const OrvoStatusMenuActions& actions,
                                               OrvoLanguage language);
    // The identifiers of the menu's tail items, in menu order.
    static QStringList tailOrder(const QMenu* menu);
};

} // namespace orvo::kit
