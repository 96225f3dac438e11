#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo::app {

// One of the application's global shortcuts as the keyboard page lists it.
struct GlobalShortcutItem {
    QString title;
    // The shortcut's name in the global-shortcut registry.
    QString name;

    friend bool operator==(const GlobalShortcutItem&, const GlobalShortcutItem&) = default;
};

// A key the popover understands while it has focus; `keys` holds one or more combinations,
// each written as key names separated by single spaces ("Ctrl Shift ←").
struct LocalShortcutItem {
    QString title;
    QStringList keys;

    friend bool operator==(const LocalShortcutItem&, const LocalShortcutItem&) = default;
};

// What the keyboard page lists. Built anew at every call, so the titles follow the language.
class KeyboardSettingsContent {
public:
    KeyboardSettingsContent() = delete;

    // The ten global shortcuts, in the page's order.
    static std::vector<GlobalShortcutItem> global();
    // The fifteen keys of the popover, with this desktop's key names.
    static std::vector<LocalShortcutItem> local();
};

} // namespace orvo::app
