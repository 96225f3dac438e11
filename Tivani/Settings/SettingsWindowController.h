#pragma once

#include "Tivani/Settings/GeneralSettingsModel.h"
#include "Tivani/Settings/SettingsTab.h"

#include "OrvoKit/Settings/OrvoSettingsPane.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orvo::kit {
class OrvoPreferences;
class OrvoSettingsWindowController;
struct OrvoKitEnvironment;
} // namespace orvo::kit

namespace orvo::platform {
class GlobalShortcuts;
}

namespace orvo::app {

class AppearanceSettingsModel;
class AutoUpdating;
class AutomaticUpdateChecking;
class CalendarListViewModel;
class CalendarsSettingsModel;
class ClipboardProviding;
class ScreenProviding;
class SettingsViewModel;

// The panes beyond general and appearance, each present only when what it needs is given.
// Everything pointed to outlives the window.
struct SettingsWindowPanes {
    CalendarListViewModel* calendarList = nullptr;
    // The shortcuts pane, with the clipboard its commands are copied to.
    platform::GlobalShortcuts* shortcuts = nullptr;
    ClipboardProviding* clipboard = nullptr;
    // Builds the accounts pane when it is first shown; the window takes the widget.
    std::function<QWidget*()> makeAccounts;
    // The about pane; the updater is optional (then the pane has no check).
    const kit::OrvoKitEnvironment* kitEnvironment = nullptr;
    AutoUpdating* autoUpdater = nullptr;
    AutomaticUpdateChecking* automaticUpdates = nullptr;
    QString upstreamAuthor;
    // Whether the screen has a camera housing; none: it has not.
    const ScreenProviding* screen = nullptr;
};

// The settings window: its panes as toolbar tabs, opening on the pane used last. An ordinary
// window, so the popover and the agenda window stay usable beside it. It tells the settings
// model while it is on screen, reads the login-item switches back whenever it becomes
// active, closes on Escape, and ends any editing in a pane the user leaves. Made once, on the
// first request, and kept: closing only hides it.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // The view model, the kit's preferences and the calendar list outlive the window. The
    // introduction action runs after the window has closed. Without a calendar list the
    // window has no calendars pane.
    SettingsWindowController(SettingsViewModel& viewModel, kit::OrvoPreferences& kitPreferences,
                             GeneralSettingsActions actions, QObject* parent = nullptr,
                             CalendarListViewModel* calendarList = nullptr);
    SettingsWindowController(SettingsViewModel& viewModel, kit::OrvoPreferences& kitPreferences,
                             GeneralSettingsActions actions, SettingsWindowPanes panes,
                             QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Asking for the general pane means the pane used last; another pane is shown as asked.
    // With `present` the window comes on screen (or to the front, when it already is).
    void open(SettingsTab tab, bool present = true);
    // The pane remembered from last time; none when it is not one this window has.
    std::optional<SettingsTab> remembered() const;
    std::optional<SettingsTab> selectedTab() const;

    QWidget* window() const;
    kit::OrvoSettingsWindowController& kitWindow() const { return *window_; }
    GeneralSettingsModel& generalModel() const { return *general_; }
    AppearanceSettingsModel& appearanceModel() const { return *appearance_; }

    static constexpr QSize generalSize{520, 640};
    static constexpr QSize appearanceSize{520, 620};
    static constexpr QSize calendarsSize{520, 560};
    static constexpr QSize keyboardSize{520, 560};
    static constexpr QSize accountsSize{520, 520};
    static constexpr QSize aboutSize{460, 560};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shortcuts, accounts and about, as far as they were given.
    void addLaterPanes(std::vector<kit::OrvoSettingsPane>& panes);

    SettingsViewModel& viewModel_;
    kit::OrvoPreferences& kitPreferences_;
    std::unique_ptr<GeneralSettingsModel> general_;
    std::unique_ptr<AppearanceSettingsModel> appearance_;
    std::unique_ptr<CalendarsSettingsModel> calendars_;
    SettingsWindowPanes panes_;
    std::unique_ptr<kit::OrvoSettingsWindowController> window_;
};

} // namespace orvo::app
