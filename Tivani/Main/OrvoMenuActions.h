#pragma once

#include "Tivani/Settings/SettingsTab.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QAction;

namespace orvo::app {

// The one target of the main menu's own items: settings, updates, quit, the taskbar presence
// and the agenda window. Each hook is set by whoever owns that part; an empty hook does
// nothing (quit then ends the application directly). Main thread only.
class OrvoMenuActions final : public QObject {
public:
    static OrvoMenuActions& shared();

    // What the agenda window offers the menu, set by the window's owner.
    struct AgendaWindow {
        std::function<void(bool focusQuickEntry)> show;
        std::function<void()> newEvent;
        std::function<void()> focusSearch;
        // Shows the window first when it is hidden or closed; then switches the mode.
        std::function<void(const QString& mode)> setMode;
        // The mode the window shows; none while it has no model yet.
        std::function<std::optional<QString>()> mode;
        std::function<void()> today;
        std::function<void(int steps)> step;
        // Whether the window exists and is the active one.
        std::function<bool()> isActive;
    };

    std::function<void(SettingsTab)> openSettings;
    std::function<void()> checkForUpdates;
    std::function<void()> quit;
    // The taskbar presence preference and its change.
    std::function<bool()> showInTaskbar;
    std::function<void(bool)> setShowInTaskbar;
    // Opens the help page in the browser.
    std::function<void(const QUrl&)> openURL;
    AgendaWindow agendaWindow;

    void about();
    void settings();
    void updates();
    void terminate();
    void toggleShowInTaskbar();
    void showAgenda();
    void quickEntry();
    void newEvent();
    void find();
    void setMode(const QString& mode);
    void today();
    void previous();
    void next();
    void help();

    // Enables and checks the item by its action, as the menu opens and as the focus moves.
    void validate(QAction& item) const;
    // The help page's address, set when the application is built; empty when none is.
    static QString helpAddress();
    // Whether the focused widget is text being edited (the arrows then move its cursor).
    static bool isEditingText();

private:
    OrvoMenuActions() = default;
};

} // namespace orvo::app
