/*
 * Joins the general page's settings to the outputs and inputs of the settings view model. Most of
 * the wiring is the constructor's initializer list, where a setting is made over an output and an
 * input; those given an empty input only display. The taskbar-or-tray presence goes another way:
 * it lives in a local subject, seeded by the constructor, read again by refresh and written
 * through the application's hooks or applyPresence. The date style is stored as a style but picked
 * by position, and the selection methods translate between the two using the current option list.
 */
#include "Tivani/Settings/GeneralSettingsModel.h"

#include "Tivani/App/AppPresence.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Settings/DesktopWidgetsLauncher.h"
#include "Tivani/Settings/SettingsInput.h"

#include "platform/rx/Map.h"

namespace orvo::app {

namespace rx = platform::rx;
using platform::DateStyle;
using VM = SettingsViewModel;

namespace {

// A stored date style as the formatter's: 1 short … 4 full, anything else the custom pattern.
rx::Observable<DateStyle> dateStyles(const VM& viewModel) {
    // The optional is empty for a number that is no known style, and value_or turns that into
    // none. A stored 9, for example, comes out as none, which dateFormatIndex then places at the
    // last option.
    return viewModel.statusItemDateStyle() | rx::map([](unsigned raw) {
               return platform::dateStyleFromRaw(static_cast<int>(raw)).value_or(DateStyle::none);
           });
}

} // namespace

// Actions and presence are declared before the settings, so they already exist when showInDock is
// built over them. The showInDock input captures this, so the object has to stay at its address
// while the setting is in use.
GeneralSettingsModel::GeneralSettingsModel(SettingsViewModel& model, Actions actions)
    : actions_(std::move(actions)), viewModel(model),
      autoLaunch(model.autoLaunch(), settingsInput<bool>(model, &VM::toggleAutoLaunch), false),
      showInDock(
          presence_.asObservable(),
          [this](const bool& value) {
              // The two branches are alternatives: the hook does the storing and applying itself,
              // so applyPresence runs just when there is no hook.
              if (actions_.writePresence)
                  actions_.writePresence(value);
              else
                  applyPresence(value);
              // Published after the write, so observers hear of the new presence once it has been
              // handed on. showInDock reads this subject and not the storage; without this line
              // its output would keep the old value until the next refresh.
              presence_.onNext(value);
          },
          true),
      launchAgent(model.launchAgent(), settingsInput<bool>(model, &VM::toggleLaunchAgent), false),
      openOnHover(model.openOnHover(), settingsInput<bool>(model, &VM::toggleOpenOnHover), false),
      showIcon(model.showStatusItemIcon(), settingsInput<bool>(model, &VM::toggleStatusItemIcon),
               true),
      iconStyle(model.statusItemIconStyle(),
                settingsInput<StatusItemIconStyle>(model, &VM::statusItemIconStyleObserver),
                StatusItemIconStyle::calendar),
      iconStyleOptions(model.iconStyleOptions(), {}, {}),
      showDate(model.showStatusItemDate(), settingsInput<bool>(model, &VM::toggleStatusItemDate),
               false),
      showLunarDate(model.showStatusItemLunarDate(),
                    settingsInput<bool>(model, &VM::toggleStatusItemLunarDate), false),
      dateStyle(dateStyles(model),
                settingsInput<DateStyle>(model, &VM::statusItemDateStyleObserver),
                DateStyle::short_),
      dateFormatOptions(model.dateFormatOptions(), {}, {}),
      dateFormat(model.statusItemDateFormat(),
                 settingsInput<QString>(model, &VM::statusItemDateFormatObserver), QString()),
      backgroundStyle(
          model.statusItemBackgroundStyle(),
          settingsInput<StatusItemBackgroundStyle>(model, &VM::statusItemBackgroundStyleObserver),
          StatusItemBackgroundStyle::transparent),
      showNextEvent(model.showEventStatusItem(),
                    settingsInput<bool>(model, &VM::toggleEventStatusItem), false),
      nextEventRange(model.eventStatusItemCheckRange(),
                     settingsInput<int>(model, &VM::eventStatusItemCheckRangeObserver), 0),
      nextEventRangeLabel(model.eventStatusItemCheckRangeLabel(), {}, QString()),
      showNextEventTitle(model.showEventStatusItemTitle(),
                         settingsInput<bool>(model, &VM::toggleEventStatusItemTitle), false),
      fullScreen(model.showFullScreenEvent(),
                 settingsInput<bool>(model, &VM::toggleFullScreenEvent), false),
      ignoreMaybe(model.eventStatusItemIgnoreMaybe(),
                  settingsInput<bool>(model, &VM::toggleEventStatusItemIgnoreMaybe), false),
      flashing(model.eventStatusItemFlashing(),
               settingsInput<bool>(model, &VM::toggleEventStatusItemFlashing), false),
      sound(model.eventStatusItemSound(),
            settingsInput<bool>(model, &VM::toggleEventStatusItemSound), false),
      attentionAt5min(model.eventStatusItemAttentionStartAt5min(),
                      settingsInput<bool>(model, &VM::toggleEventStatusItemAttentionStartAt5min),
                      false),
      weekdays(model.highlightedWeekdaysOptions(), {}, {}),
      weekCount(model.weekCount(), settingsInput<int>(model, &VM::weekCountObserver), 6),
      showMonthOutline(model.showMonthOutline(),
                       settingsInput<bool>(model, &VM::toggleMonthOutline), false),
      showWeekNumbers(model.showWeekNumbers(), settingsInput<bool>(model, &VM::toggleWeekNumbers),
                      false),
      showLunarCalendar(model.showLunarCalendar(),
                        settingsInput<bool>(model, &VM::toggleLunarCalendar), false),
      preserveSelectedDate(model.preserveSelectedDate(),
                           settingsInput<bool>(model, &VM::togglePreserveSelectedDate), false),
      dateHoverOption(model.dateHoverOption(),
                      settingsInput<bool>(model, &VM::toggleDateHoverOption), false),
      eventDots(model.eventDotsStyle(),
                settingsInput<EventDotsStyle>(model, &VM::eventDotsStyleObserver),
                EventDotsStyle::none),
      calendarAppViewMode(model.calendarAppViewMode(),
                          settingsInput<CalendarViewMode>(model, &VM::calendarAppViewModeObserver),
                          CalendarViewMode::month),
      defaultCalendarApp(model.defaultCalendarApp(),
                         settingsInput<CalendarApp>(model, &VM::defaultCalendarAppObserver),
                         CalendarApp::calendar),
      naturalLanguage(model.naturalLanguageEventInputEnabled(),
                      settingsInput<bool>(model, &VM::toggleNaturalLanguageEventInput), false),
      naturalLanguageLanguage(model.naturalLanguageEventInputLanguage(),
                              settingsInput<core::EventTitleParserLanguage>(
                                  model, &VM::naturalLanguageEventInputLanguageObserver),
                              core::EventTitleParserLanguage::universal),
      showMap(model.showMap(), settingsInput<bool>(model, &VM::toggleMap), false),
      showPastEvents(model.showPastEvents(), settingsInput<bool>(model, &VM::togglePastEvents),
                     false),
      showDeclinedEvents(model.showDeclinedEvents(),
                         settingsInput<bool>(model, &VM::toggleDeclinedEvents), false),
      showOverdueReminders(model.showOverdueReminders(),
                           settingsInput<bool>(model, &VM::toggleOverdueReminders), false),
      showAllDayEvents(model.showAllDayEvents(),
                       settingsInput<bool>(model, &VM::toggleAllDayEvents), false),
      showAllDayDetails(model.showAllDayDetails(),
                        settingsInput<bool>(model, &VM::toggleAllDayDetails), false),
      showRecurrence(model.showRecurrenceIndicator(),
                     settingsInput<bool>(model, &VM::toggleRecurrenceIndicator), false),
      forceLocalTimeZone(model.forceLocalTimeZone(),
                         settingsInput<bool>(model, &VM::toggleForceLocalTimeZone), false),
      showEventListSummary(model.showEventListSummary(),
                           settingsInput<bool>(model, &VM::toggleEventListSummary), false),
      showStoreAlarms(model.localStorage().localStoreAlarmsEnabled.observable(),
                      [&storage = model.localStorage()](const bool& value) {
                          // This switch writes the stored preference directly instead of going
                          // through a view model input. The lambda keeps a reference to the
                          // storage, which therefore has to outlive the setting.
                          storage.localStoreAlarmsEnabled.set(value);
                      },
                      true),
      futureEventsDays(model.futureEventsDays(),
                       settingsInput<int>(model, &VM::futureEventsDaysObserver), 0),
      futureEventsLabel(model.futureEventsStepperLabel(), {}, QString()),
      calendarFolder(model.calendarFolder(),
                     settingsInput<QString>(model, &VM::calendarFolderObserver), QString()),
      contactsFolder(model.contactsFolder(),
                     settingsInput<QString>(model, &VM::contactsFolderObserver), QString()),
      calendarAppViewModeOptions(model.calendarAppViewModeOptions()),
      calendarAppOptions(model.calendarAppOptions()),
      languageOptions(model.eventTitleParserLanguageOptions()),
      dateFormatPlaceholder(SettingsViewModel::dateFormatPlaceholder()) {
    // The body runs after the settings are built, so the subject still holds its initial true up
    // to here and now takes the stored presence. A readPresence hook wins over the preference in
    // local storage.
    presence_.onNext(actions_.readPresence ? actions_.readPresence()
                                           : AppPresence::showInDock(model.localStorage()));
}

// Looks a style up in the list as it is now. With options of the styles short, full and none, full
// gives 1, none gives 2, and a style missing from the list gives 0.
int GeneralSettingsModel::dateFormatIndex(
    DateStyle style, const std::vector<SettingsViewModel::DateFormatOption>& options) {
    // Has to come before the custom pattern's case, which would otherwise compute 0 - 1 = -1. The
    // 0 returned here names no real option, and setDateFormatSelection ignores it while the list
    // is empty.
    if (options.empty())
        return 0;
    // Answered by place, not by search, so the option list has to keep the custom pattern at its
    // end.
    if (style == DateStyle::none)
        return static_cast<int>(options.size()) - 1;
    // The first match wins if a style were listed twice.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].style == style)
            return static_cast<int>(i);
    return 0;
}

// Computed from both settings on each call and not cached, so it is right after a change of the
// style or of the options.
int GeneralSettingsModel::dateFormatSelection() const {
    return dateFormatIndex(dateStyle.value(), dateFormatOptions.value());
}

// The inverse of dateFormatSelection: what gets stored is the style found at the position, not the
// position. The stored choice thus survives a change in the list's length or order.
void GeneralSettingsModel::setDateFormatSelection(int position) {
    const auto& options = dateFormatOptions.value();
    // Checked while the position is still signed: cast first, -1 would become a huge index. A
    // position left over from a longer list is dropped as well, and the style stays as it was.
    if (position < 0 || position >= static_cast<int>(options.size()))
        return;
    dateStyle.set(options[static_cast<std::size_t>(position)].style);
}

// Does not publish to presence_. The showInDock input does so after calling this; another caller
// needs refresh for the switch to follow.
void GeneralSettingsModel::applyPresence(bool inTaskbar) {
    // Stored first because the policy below reads the preference back from storage instead of
    // using the argument.
    viewModel.localStorage().set(inTaskbar, AppPresence::showInDockKey);
    // Without the hook the agenda window counts as not on screen.
    const bool windowVisible = actions_.agendaWindowVisible && actions_.agendaWindowVisible();
    // Both the preference and the window count, so applyPolicy can be told true even though
    // inTaskbar was false.
    const AppPresence::Policy policy = AppPresence::windowAwarePolicy(
        AppPresence::showInDock(viewModel.localStorage()), windowVisible);
    // The policy shrinks to a bool, true for regular. Without the hook the preference is still
    // stored, but nothing is applied.
    if (actions_.applyPolicy)
        actions_.applyPolicy(policy == AppPresence::Policy::regular);
}

// Follows the constructor's rule for where the presence is read. The page calls this when it is
// shown, which picks up a presence changed elsewhere in the meantime.
void GeneralSettingsModel::refresh() {
    presence_.onNext(actions_.readPresence ? actions_.readPresence()
                                           : AppPresence::showInDock(viewModel.localStorage()));
    viewModel.autoLauncher().syncStatus();
}

// Has no fallback, unlike showDesktopWidgets: without the hook the call does nothing.
void GeneralSettingsModel::reviewIntroduction() {
    if (actions_.onReviewIntroduction)
        actions_.onReviewIntroduction();
}

void GeneralSettingsModel::showDesktopWidgets() {
    if (actions_.showDesktopWidgets)
        actions_.showDesktopWidgets();
    else
        DesktopWidgetsLauncher::activate();
}

} // namespace orvo::app
