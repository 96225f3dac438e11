/*
 * Joins five settings interfaces in one object, so that each screen can be given just the
 * interface it needs while all of them read the same preferences. The getters create streams and
 * hold no copy of a setting, which keeps two screens from drifting apart. Control runs the other
 * way only through the three toggle methods: two write to the preferences, and the third feeds the
 * one piece of state kept here. A getter with the same signature in several interfaces is
 * overridden once for all of them.
 */
#pragma once

#include "Tivani/Settings/CalendarSettings.h"
#include "Tivani/Settings/EventEditorSettings.h"
#include "Tivani/Settings/MainViewSettings.h"
#include "Tivani/Settings/NextEventSettings.h"
#include "Tivani/Settings/StatusItemSettings.h"

#include "platform/rx/BehaviorRelay.h"

namespace orvo::app {

// A declaration is enough here, as the class holds only a reference; the source file includes the
// full type.
class LocalStorageProvider;

// The settings the menu-bar screens read, straight from the preferences. Each stream starts
// with the stored value and follows the writes made through the same preferences object.
// Values the stored file may hold but the screens cannot use (an unknown style name) read as
// the default.
class PreferenceSettings final : public MainViewSettings,
                                 public CalendarSettings,
                                 public StatusItemSettings,
                                 public NextEventSettings,
                                 public EventEditorSettings {
public:
    // The preferences are kept by reference and not owned, so they must outlive this object.
    // Passing a different preferences object gives streams that do not see writes made through the
    // first.
    explicit PreferenceSettings(LocalStorageProvider& preferences);

    // MainViewSettings
    platform::rx::Observable<CalendarViewMode> calendarAppViewMode() const override;
    // Starts as false for every new object, whatever was showing when an earlier one went away.
    platform::rx::Observable<bool> isPresented() const override;
    platform::rx::Observable<bool> preserveSelectedDate() const override;
    platform::rx::Observable<bool> showWeekNumbers() const override;
    platform::rx::Observable<bool> showDeclinedEvents() const override;
    // The argument is the wanted state, so a caller that means to flip the setting has to know the
    // current value first.
    void toggleWeekNumbers(bool value) override;
    void toggleDeclinedEvents(bool value) override;
    // Changes only this object's state; two instances over the same preferences do not share it.
    void toggleIsPresented(bool value) override;

    // CalendarSettings
    platform::rx::Observable<double> calendarScaling() const override;
    platform::rx::Observable<double> calendarTextScaling() const override;
    platform::rx::Observable<bool> dateHoverOption() const override;
    // A style the screens do not know never reaches them, so a switch over the enumeration needs
    // no case for bad stored text.
    platform::rx::Observable<EventDotsStyle> eventDotsStyle() const override;
    platform::rx::Observable<int> futureEventsDays() const override;
    platform::rx::Observable<QList<int>> highlightedWeekdays() const override;
    platform::rx::Observable<QStringList> holidayCalendars() const override;
    platform::rx::Observable<bool> showAllDayEvents() const override;
    platform::rx::Observable<bool> showLunarCalendar() const override;
    platform::rx::Observable<bool> showMonthOutline() const override;
    platform::rx::Observable<int> weekCount() const override;

    // StatusItemSettings
    platform::rx::Observable<bool> showEventStatusItem() const override;
    platform::rx::Observable<bool> showStatusItemDate() const override;
    platform::rx::Observable<bool> showStatusItemIcon() const override;
    platform::rx::Observable<bool> showStatusItemLunarDate() const override;
    platform::rx::Observable<StatusItemBackgroundStyle> statusItemBackgroundStyle() const override;
    platform::rx::Observable<QString> statusItemDateFormat() const override;
    // A bare number, passed on without a check; the reader has to cope with values it does not
    // know.
    platform::rx::Observable<unsigned> statusItemDateStyle() const override;
    platform::rx::Observable<StatusItemIconStyle> statusItemIconStyle() const override;
    platform::rx::Observable<double> statusItemTextScaling() const override;

    // AppearanceSettings, EventSettings, EventListSettings
    platform::rx::Observable<int> popoverMaterial() const override;
    platform::rx::Observable<bool> forceLocalTimeZone() const override;
    platform::rx::Observable<bool> showAllDayDetails() const override;
    platform::rx::Observable<bool> showRecurrenceIndicator() const override;
    platform::rx::Observable<bool> showMap() const override;
    platform::rx::Observable<bool> showPastEvents() const override;
    platform::rx::Observable<bool> showOverdueReminders() const override;

    // NextEventSettings
    platform::rx::Observable<bool> showEventStatusItemTitle() const override;
    // A list of strings sent anew in full with each change.
    platform::rx::Observable<QStringList> hiddenEventStatusItemTitleCalendars() const override;
    platform::rx::Observable<bool> eventStatusItemIgnoreMaybe() const override;
    platform::rx::Observable<int> eventStatusItemCheckRange() const override;
    platform::rx::Observable<bool> eventStatusItemFlashing() const override;
    platform::rx::Observable<bool> eventStatusItemSound() const override;
    platform::rx::Observable<bool> eventStatusItemAttentionStartAt5min() const override;
    platform::rx::Observable<bool> showFullScreenEvent() const override;
    platform::rx::Observable<double> eventStatusItemTextScaling() const override;
    platform::rx::Observable<int> eventStatusItemLength() const override;
    platform::rx::Observable<bool> eventStatusItemDetectNotch() const override;
    platform::rx::Observable<int> eventStatusItemNotchLength() const override;

    // EventEditorSettings
    platform::rx::Observable<bool> naturalLanguageEventInputEnabled() const override;
    // Has a fallback for unknown names like the style streams, and emits whether or not
    // natural-language input is enabled.
    platform::rx::Observable<core::EventTitleParserLanguage>
    naturalLanguageEventInputLanguage() const override;

private:
    // The source of every stream except isPresented, and the target of the two stored toggles.
    LocalStorageProvider& preferences_;
    // A relay and not a plain subject, so a screen that subscribes late still learns the current
    // state at once. It is private and leaves the class only as an observable, so
    // toggleIsPresented is the one way to change it.
    platform::rx::BehaviorRelay<bool> isPresented_{false};
};

} // namespace orvo::app
