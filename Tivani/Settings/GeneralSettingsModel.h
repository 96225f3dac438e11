#pragma once

#include "Tivani/Settings/RxSetting.h"
#include "Tivani/Settings/SettingsViewModel.h"
#include "Tivani/MonthGrid/WeekDay.h"

#include "platform/rx/BehaviorSubject.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace orvo::app {

class CalendarAccessControl;

// What the general page does beyond the settings model, handed in by the application.
struct GeneralSettingsActions {
    // The stored presence; none: the preferences' "orvo.showInDock".
    std::function<bool()> readPresence;
    // Stores the presence and applies it; none: `applyPresence` with `agendaWindowVisible`
    // and `applyPolicy` below.
    std::function<void(bool)> writePresence;
    // Whether the agenda window is on screen, and how the application takes a new
    // activation policy (the taskbar entry or the tray alone).
    std::function<bool()> agendaWindowVisible;
    std::function<void(bool showInTaskbar)> applyPolicy;
    // Shows the first-run introduction again; the settings window closes first.
    std::function<void()> onReviewIntroduction;
    // Whether something in this session can reopen the application when it ends (a systemd
    // user manager); none: it can.
    std::function<bool()> canRelaunch;
    // Shows the desktop widgets' gallery; none: `DesktopWidgetsLauncher::activate`.
    std::function<void()> showDesktopWidgets;
    // The calendar store's access; none hides the access rows.
    CalendarAccessControl* calendarAccess = nullptr;
};

// A chip of the highlighted-days control: the weekday the settings model lists.
using WeekdayChip = WeekDay;

// The settings the general page shows, each over an output and an input of the settings
// model, plus what the model does not carry: the taskbar-or-tray presence, the position of
// the date style among the date-format options, the introduction, the calendar access and
// the desktop widgets. One per settings window; the view model outlives it.
class GeneralSettingsModel {
public:
    using Actions = GeneralSettingsActions;

private:
    // First, so that the settings below are made over them.
    Actions actions_;
    platform::rx::BehaviorSubject<bool> presence_{true};

public:
    explicit GeneralSettingsModel(SettingsViewModel& viewModel, Actions actions = {});

    // The position of a date style among the options: the custom pattern's is the last one,
    // a style the list lacks (it printed like an earlier one) the first.
    static int dateFormatIndex(platform::DateStyle style,
                               const std::vector<SettingsViewModel::DateFormatOption>& options);
    int dateFormatSelection() const;
    void setDateFormatSelection(int position);

    // Stores the presence and applies it: the tray alone only while the agenda window is not
    // on screen.
    void applyPresence(bool inTaskbar);
    // Reads the presence and the login-item registrations back, as when the page shows.
    void refresh();
    void reviewIntroduction();
    void showDesktopWidgets();
    bool canRelaunch() const { return !actions_.canRelaunch || actions_.canRelaunch(); }
    CalendarAccessControl* calendarAccess() const { return actions_.calendarAccess; }

    SettingsViewModel& viewModel;
    RxSetting<bool> autoLaunch;
    RxSetting<bool> showInDock;
    RxSetting<bool> launchAgent;
    RxSetting<bool> openOnHover;
    RxSetting<bool> showIcon;
    RxSetting<StatusItemIconStyle> iconStyle;
    RxSetting<std::vector<SettingsViewModel::IconStyleOption>> iconStyleOptions;
    RxSetting<bool> showDate;
    RxSetting<bool> showLunarDate;
    RxSetting<platform::DateStyle> dateStyle;
    RxSetting<std::vector<SettingsViewModel::DateFormatOption>> dateFormatOptions;
    RxSetting<QString> dateFormat;
    RxSetting<StatusItemBackgroundStyle> backgroundStyle;
    RxSetting<bool> showNextEvent;
    RxSetting<int> nextEventRange;
    RxSetting<QString> nextEventRangeLabel;
    RxSetting<bool> showNextEventTitle;
    RxSetting<bool> fullScreen;
    RxSetting<bool> ignoreMaybe;
    RxSetting<bool> flashing;
    RxSetting<bool> sound;
    RxSetting<bool> attentionAt5min;
    RxSetting<std::vector<WeekdayChip>> weekdays;
    RxSetting<int> weekCount;
    RxSetting<bool> showMonthOutline;
    RxSetting<bool> showWeekNumbers;
    RxSetting<bool> showLunarCalendar;
    RxSetting<bool> preserveSelectedDate;
    RxSetting<bool> dateHoverOption;
    RxSetting<EventDotsStyle> eventDots;
    RxSetting<CalendarViewMode> calendarAppViewMode;
    RxSetting<CalendarApp> defaultCalendarApp;
    RxSetting<bool> naturalLanguage;
    RxSetting<core::EventTitleParserLanguage> naturalLanguageLanguage;
    RxSetting<bool> showMap;
    RxSetting<bool> showPastEvents;
    RxSetting<bool> showDeclinedEvents;
    RxSetting<bool> showOverdueReminders;
    RxSetting<bool> showAllDayEvents;
    RxSetting<bool> showAllDayDetails;
    RxSetting<bool> showRecurrence;
    RxSetting<bool> forceLocalTimeZone;
    RxSetting<bool> showEventListSummary;
    // The local store's alarms shown as notifications.
    RxSetting<bool> showStoreAlarms;
    RxSetting<int> futureEventsDays;
    RxSetting<QString> futureEventsLabel;
    RxSetting<QString> calendarFolder;
    RxSetting<QString> contactsFolder;
    const std::vector<SettingsViewModel::CalendarViewModeOption> calendarAppViewModeOptions;
    const std::vector<SettingsViewModel::CalendarAppOption> calendarAppOptions;
    const std::vector<SettingsViewModel::EventTitleParserLanguageOption> languageOptions;
    const QString dateFormatPlaceholder;
    // The page that presents windows opened from the general page.
    QPointer<QWidget> presenter;
};

} // namespace orvo::app
