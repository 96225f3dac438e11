/*
 * Turns stored preferences into the streams that the settings interfaces promise. Most getters
 * hand out the observable of one preference unchanged, so ranges and units are whatever the store
 * holds. Style and language names pass through enumeration, which replaces an unknown name by a
 * default. The two toggles for week numbers and declined events write to the store, and the new
 * value comes back through the matching getter. Whether the settings window shows is the
 * exception: it lives in a relay of this object and is never stored.
 */
#include "Tivani/Settings/PreferenceSettings.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Map.h"

namespace orvo::app {

namespace rx = platform::rx;

namespace {

// A stored raw value read as its enumeration, the fallback when it names none.
template <typename Enum, typename FromRaw>
rx::Observable<Enum> enumeration(const Preference<QString>& preference, FromRaw fromRaw,
                                 Enum fallback) {
    // The fallback is applied to each value as it passes, and the stored text is left as it is. An
    // unknown name followed by a known one gives the fallback and then the known value, so the
    // stream goes on after a bad entry. Both captures are copies, because the mapping outlives
    // this call.
    return preference.observable() | rx::map([fromRaw, fallback](const QString& raw) {
               return fromRaw(raw).value_or(fallback);
           });
}

} // namespace

// Nothing is read or subscribed here; each getter reaches into the preferences when it is called.
PreferenceSettings::PreferenceSettings(LocalStorageProvider& preferences)
    : preferences_(preferences) {}

// A name that calendarViewModeFromRaw does not know shows the month.
rx::Observable<CalendarViewMode> PreferenceSettings::calendarAppViewMode() const {
    return enumeration(preferences_.calendarAppViewMode, calendarViewModeFromRaw,
                       CalendarViewMode::month);
}
// The relay repeats its current value to a new subscriber, and distinctUntilChanged drops equal
// neighbours. Accepting true, true, false after the initial false gives a subscriber false, true,
// false.
rx::Observable<bool> PreferenceSettings::isPresented() const {
    return isPresented_.asObservable() | rx::distinctUntilChanged();
}
rx::Observable<bool> PreferenceSettings::preserveSelectedDate() const {
    return preferences_.preserveSelectedDate.observable();
}
rx::Observable<bool> PreferenceSettings::showWeekNumbers() const {
    return preferences_.showWeekNumbers.observable();
}
rx::Observable<bool> PreferenceSettings::showDeclinedEvents() const {
    return preferences_.showDeclinedEvents.observable();
}
// Despite the name, this sets the given value and does not flip the current one. Calling it twice
// with true leaves true.
void PreferenceSettings::toggleWeekNumbers(bool value) {
    preferences_.showWeekNumbers.set(value);
}
// Like the week numbers, the value is written as given, and listeners learn of it through
// showDeclinedEvents.
void PreferenceSettings::toggleDeclinedEvents(bool value) {
    preferences_.showDeclinedEvents.set(value);
}
// Both the settings window and the main view model may report the same state; isPresented filters
// out the repeat, so callers need not compare first.
void PreferenceSettings::toggleIsPresented(bool value) {
    isPresented_.accept(value);
}

// The factor is passed on as stored, with no clamping, so a limit has to be kept by whoever writes
// or uses it.
rx::Observable<double> PreferenceSettings::calendarScaling() const {
    return preferences_.calendarScaling.observable();
}
rx::Observable<double> PreferenceSettings::calendarTextScaling() const {
    return preferences_.calendarTextScaling.observable();
}
rx::Observable<bool> PreferenceSettings::dateHoverOption() const {
    return preferences_.dateHoverOption.observable();
}
// Unknown names fall back to multiple dots.
rx::Observable<EventDotsStyle> PreferenceSettings::eventDotsStyle() const {
    return enumeration(preferences_.eventDotsStyle, eventDotsStyleFromRaw,
                       EventDotsStyle::multiple);
}
rx::Observable<int> PreferenceSettings::futureEventsDays() const {
    return preferences_.futureEventsDays.observable();
}
// The list arrives whole on each change, not as single additions or removals, and its numbers are
// not checked here.
rx::Observable<QList<int>> PreferenceSettings::highlightedWeekdays() const {
    return preferences_.highlightedWeekdays.observable();
}
rx::Observable<QStringList> PreferenceSettings::holidayCalendars() const {
    return preferences_.holidayCalendars.observable();
}
rx::Observable<bool> PreferenceSettings::showAllDayEvents() const {
    return preferences_.showAllDayEvents.observable();
}
rx::Observable<bool> PreferenceSettings::showLunarCalendar() const {
    return preferences_.showLunarCalendar.observable();
}
rx::Observable<bool> PreferenceSettings::showMonthOutline() const {
    return preferences_.showMonthOutline.observable();
}
// No lower or upper bound is applied on the way.
rx::Observable<int> PreferenceSettings::weekCount() const {
    return preferences_.weekCount.observable();
}

// This one override also serves NextEventSettings, which declares the same method, so both readers
// follow the same preference.
rx::Observable<bool> PreferenceSettings::showEventStatusItem() const {
    return preferences_.showEventStatusItem.observable();
}
// The preference behind this and the next stream is named with Enabled at the end; search the
// store for statusItemDateEnabled, not for the method's name.
rx::Observable<bool> PreferenceSettings::showStatusItemDate() const {
    return preferences_.statusItemDateEnabled.observable();
}
rx::Observable<bool> PreferenceSettings::showStatusItemIcon() const {
    return preferences_.statusItemIconEnabled.observable();
}
rx::Observable<bool> PreferenceSettings::showStatusItemLunarDate() const {
    return preferences_.statusItemLunarDateEnabled.observable();
}
// An unknown name gives the transparent background.
rx::Observable<StatusItemBackgroundStyle> PreferenceSettings::statusItemBackgroundStyle() const {
    return enumeration(preferences_.statusItemBackgroundStyle, statusItemBackgroundStyleFromRaw,
                       StatusItemBackgroundStyle::transparent);
}
rx::Observable<QString> PreferenceSettings::statusItemDateFormat() const {
    return preferences_.statusItemDateFormat.observable();
}
// Unlike the background and icon styles, this one is kept as a number and skips enumeration, so an
// unknown number reaches the reader and has no default here.
rx::Observable<unsigned> PreferenceSettings::statusItemDateStyle() const {
    return preferences_.statusItemDateStyle.observable();
}
// An unknown name gives the calendar icon.
rx::Observable<StatusItemIconStyle> PreferenceSettings::statusItemIconStyle() const {
    return enumeration(preferences_.statusItemIconStyle, statusItemIconStyleFromRaw,
                       StatusItemIconStyle::calendar);
}
rx::Observable<double> PreferenceSettings::statusItemTextScaling() const {
    return preferences_.statusItemTextScaling.observable();
}

// The names differ: the material is read from transparencyLevel and passed on as that same number.
// Any mapping from level to look is up to the reader.
rx::Observable<int> PreferenceSettings::popoverMaterial() const {
    return preferences_.transparencyLevel.observable();
}
rx::Observable<bool> PreferenceSettings::forceLocalTimeZone() const {
    return preferences_.forceLocalTimeZone.observable();
}
rx::Observable<bool> PreferenceSettings::showAllDayDetails() const {
    return preferences_.showAllDayDetails.observable();
}
rx::Observable<bool> PreferenceSettings::showRecurrenceIndicator() const {
    return preferences_.showRecurrenceIndicator.observable();
}
rx::Observable<bool> PreferenceSettings::showMap() const {
    return preferences_.showMap.observable();
}
rx::Observable<bool> PreferenceSettings::showPastEvents() const {
    return preferences_.showPastEvents.observable();
}
rx::Observable<bool> PreferenceSettings::showOverdueReminders() const {
    return preferences_.showOverdueReminders.observable();
}

rx::Observable<bool> PreferenceSettings::showEventStatusItemTitle() const {
    return preferences_.showEventStatusItemTitle.observable();
}
// Each change delivers the full list of calendars, so a reader should replace what it held and not
// merge.
rx::Observable<QStringList> PreferenceSettings::hiddenEventStatusItemTitleCalendars() const {
    return preferences_.hiddenEventStatusItemTitleCalendars.observable();
}
rx::Observable<bool> PreferenceSettings::eventStatusItemIgnoreMaybe() const {
    return preferences_.eventStatusItemIgnoreMaybe.observable();
}
// The number passes unconverted: a stored 2 means two hours to the reader.
rx::Observable<int> PreferenceSettings::eventStatusItemCheckRange() const {
    return preferences_.eventStatusItemCheckRange.observable();
}
rx::Observable<bool> PreferenceSettings::eventStatusItemFlashing() const {
    return preferences_.eventStatusItemFlashing.observable();
}
rx::Observable<bool> PreferenceSettings::eventStatusItemSound() const {
    return preferences_.eventStatusItemSound.observable();
}
rx::Observable<bool> PreferenceSettings::eventStatusItemAttentionStartAt5min() const {
    return preferences_.eventStatusItemAttentionStartAt5min.observable();
}
rx::Observable<bool> PreferenceSettings::showFullScreenEvent() const {
    return preferences_.showFullScreenEvent.observable();
}
// Separate from statusItemTextScaling, so changing the one leaves the other alone.
rx::Observable<double> PreferenceSettings::eventStatusItemTextScaling() const {
    return preferences_.eventStatusItemTextScaling.observable();
}
rx::Observable<int> PreferenceSettings::eventStatusItemLength() const {
    return preferences_.eventStatusItemLength.observable();
}
rx::Observable<bool> PreferenceSettings::eventStatusItemDetectNotch() const {
    return preferences_.eventStatusItemDetectNotch.observable();
}
// Delivered whether or not eventStatusItemDetectNotch is on; a reader that needs both must combine
// the two streams.
rx::Observable<int> PreferenceSettings::eventStatusItemNotchLength() const {
    return preferences_.eventStatusItemNotchLength.observable();
}

rx::Observable<bool> PreferenceSettings::naturalLanguageEventInputEnabled() const {
    return preferences_.naturalLanguageEventInputEnabled.observable();
}
rx::Observable<core::EventTitleParserLanguage>
PreferenceSettings::naturalLanguageEventInputLanguage() const {
    // An unknown language name selects the universal parser language, so the reader always gets a
    // usable value.
    return enumeration(preferences_.naturalLanguageEventInputLanguage,
                       core::eventTitleParserLanguageFromRaw,
                       core::EventTitleParserLanguage::universal);
}

} // namespace orvo::app
