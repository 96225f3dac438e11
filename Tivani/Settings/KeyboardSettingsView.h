#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include <QString>

namespace orvo::platform {
class GlobalShortcuts;
}

namespace orvo::kit {
class OrvoRowWithControl;
}

namespace orvo::app {

class ClipboardProviding;

// The shortcuts page: a recorder per global shortcut, with a line under a row whose keys
// another program holds, and the popover's own keys as caps. Where the desktop offers no
// global shortcuts, a notice and, per row, the command to give the desktop's own settings.
class KeyboardSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The registry and the clipboard outlive the page.
    KeyboardSettingsView(platform::GlobalShortcuts& shortcuts, ClipboardProviding& clipboard,
                         QWidget* parent = nullptr);

    // "orvo-calendar --action <name>"
    static QString command(const QString& name);
    // The global rows, in order.
    const QList<kit::OrvoRowWithControl*>& globalRows() const { return globalRows_; }
    // The notice shown without a back-end; null otherwise.
    QWidget* notice() const { return notice_; }

private:
    QWidget* makeGlobalSection();
    QWidget* makeLocalSection();
    QWidget* makeNotice();
    kit::OrvoRowWithControl* makeRecorderRow(const QString& title, const QString& name);
    kit::OrvoRowWithControl* makeCommandRow(const QString& title, const QString& name);
    void showHeldElsewhere(kit::OrvoRowWithControl* row, const QString& name);

    platform::GlobalShortcuts& shortcuts_;
    ClipboardProviding& clipboard_;
    QList<kit::OrvoRowWithControl*> globalRows_;
    QWidget* notice_ = nullptr;
};

} // namespace orvo::app
