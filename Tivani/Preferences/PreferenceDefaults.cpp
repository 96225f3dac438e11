/*
 * Collects a default value for the application's preferences in one map and hands it to the store
 * in a single call. Most keys come from the Preference objects, so a default lands under the key
 * its property reads. Some values are constants, others are worked out from the calendar and the
 * localisations passed in. A switch left under an older key is turned into a stored style first,
 * so it counts as the user's choice and not as a default.
 */
#include "Tivani/Preferences/PreferenceDefaults.h"

#include "Tivani/Dates/ChineseCalendarSupport.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Meetings/MeetingComposer.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"

namespace orvo::app {
namespace {

// An older release had an on/off switch for an opaque background of the main status item.
// Switched on, it becomes the stored style "opaque", which wins over the registered default;
// switched off, it is left alone and never read again.
void migrateStatusItemBackgroundStyle(LocalStorageProvider& store) {
    const QString oldKey = QStringLiteral("status_item_background_enabled");
    // A missing key reads as false too, so a new installation and one already migrated both stop
    // here.
    if (!store.boolean(oldKey))
        return;
    // Written before the old key is removed: a stop between the two steps leaves the switch on,
    // and the next start does the move again. The other order could lose the setting.
    store.statusItemBackgroundStyle.set(QStringLiteral("opaque"));
    // Without the removal, each start would find the switch still on and put "opaque" over a style
    // chosen since.
    store.removeObject(oldKey);
}

// The type inside `value` is not checked against T, so the caller has to pass something the
// preference's family can read. A second call with the same key replaces the first.
template <typename T>
void add(QVariantMap& defaults, const Preference<T>& preference, QVariant value) {
    defaults.insert(preference.key(), std::move(value));
}

} // namespace

void registerDefaultPrefs(LocalStorageProvider& store, const platform::Calendar& calendar,
                          const QStringList& preferredLocalizations) {
    // Worked out once because two defaults below rest on it: whether title parsing is on, and in
    // which language.
    const core::EventTitleParserLanguage language =
        core::eventTitleParserLanguage(preferredLocalizations);
    migrateStatusItemBackgroundStyle(store);

    // Shared by the status item's lunar date and the lunar calendar, so both start out on or off
    // together.
    const bool lunarCalendar = ChineseCalendarSupport::isSupported(preferredLocalizations);
    const QStringList meetingServices{QStringLiteral("Microsoft Teams"),
                                      QStringLiteral("Google Meet"), QStringLiteral("Discord"),
                                      QStringLiteral("Slack"), QStringLiteral("Zoom")};
    QVariantMap defaults;
    add(defaults, store.launchAgentEnabled, false);
    add(defaults, store.holidayCalendars, QStringList());
    add(defaults, store.statusItemIconEnabled, true);
    add(defaults, store.statusItemIconStyle, QStringLiteral("calendar"));
    add(defaults, store.statusItemDateEnabled, true);
    add(defaults, store.statusItemDateStyle, 1u);
    add(defaults, store.statusItemDateFormat, QStringLiteral("E d MMM yyyy"));
    add(defaults, store.statusItemLunarDateEnabled, lunarCalendar);
    add(defaults, store.statusItemBackgroundStyle, QStringLiteral("transparent"));
    add(defaults, store.statusItemTextScaling, 1.2);
    add(defaults, store.statusItemOpenOnHover, false);
    add(defaults, store.showEventStatusItem, false);
    add(defaults, store.showEventStatusItemTitle, true);
    add(defaults, store.hiddenEventStatusItemTitleCalendars, QStringList());
    add(defaults, store.eventStatusItemIgnoreMaybe, false);
    // A Preference with a range clamps whatever it reads, so a default outside that range would
    // show as the nearer end.
    add(defaults, store.eventStatusItemCheckRange, 6);
    add(defaults, store.eventStatusItemFlashing, false);
    add(defaults, store.eventStatusItemSound, false);
    add(defaults, store.eventStatusItemAttentionStartAt5min, true);
    add(defaults, store.showFullScreenEvent, false);
    add(defaults, store.fullScreenEventTransparencyLevel, 2);
    add(defaults, store.eventStatusItemTextScaling, 1.2);
    add(defaults, store.eventStatusItemLength, 18);
    add(defaults, store.eventStatusItemDetectNotch, false);
    add(defaults, store.eventStatusItemNotchLength, 6);
    add(defaults, store.calendarScaling, 1);
    add(defaults, store.firstWeekday, calendar.firstWeekday());
    add(defaults, store.highlightedWeekdays, QVariantList{0, 6});
    add(defaults, store.weekCount, 6);
    add(defaults, store.showMonthOutline, true);
    add(defaults, store.showWeekNumbers, false);
    add(defaults, store.showDeclinedEvents, false);
    add(defaults, store.preserveSelectedDate, false);
    add(defaults, store.dateHoverOption, false);
    add(defaults, store.eventDotsStyle, QStringLiteral("multiple"));
    add(defaults, store.calendarAppViewMode, QStringLiteral("month"));
    add(defaults, store.defaultCalendarApp, QStringLiteral("calendar"));
    add(defaults, store.calendarTextScaling, 1);
    add(defaults, store.showLunarCalendar, lunarCalendar);
    add(defaults, store.showMap, true);
    add(defaults, store.showMapBlacklistItems, meetingServices);
    add(defaults, store.showPastEvents, true);
    add(defaults, store.showOverdueReminders, true);
    add(defaults, store.showAllDayEvents, true);
    add(defaults, store.showAllDayDetails, true);
    add(defaults, store.showRecurrenceIndicator, true);
    add(defaults, store.forceLocalTimeZone, false);
    add(defaults, store.showEventListSummary, true);
    add(defaults, store.futureEventsDays, 0);
    // Off when the localisations lead to `universal`, on for every other language.
    add(defaults, store.naturalLanguageEventInputEnabled,
        language != core::EventTitleParserLanguage::universal);
    add(defaults, store.naturalLanguageEventInputLanguage, core::rawValue(language));
    add(defaults, store.appearanceMode, 0);
    add(defaults, store.transparencyLevel, 2);
    add(defaults, store.textScaling, 1);
    add(defaults, store.defaultBrowserPerCalendar, QVariantMap());
    add(defaults, store.autoCheckForUpdates, true);
    // This key comes from MeetingComposer and not from a Preference, so the entry goes in without
    // add().
    defaults.insert(core::MeetingComposer::preferenceKey,
                    core::MeetingComposer(core::MeetingComposer::defaultComposer).rawValue());
    add(defaults, store.localStorePath, QString());
    add(defaults, store.localStoreAlarmsEnabled, true);
    add(defaults, store.localStoreUserEmails, QStringList());
    // Has to stay last: an entry put into the map after this call would come too late.
    store.registerDefaults(defaults);
}

} // namespace orvo::app
