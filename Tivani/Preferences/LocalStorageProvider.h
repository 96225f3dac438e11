#pragma once

#include "Tivani/Preferences/LocalStorage.h"
#include "Tivani/Preferences/Preference.h"

#include <memory>

namespace orvo::app {

// Every preference of the application, each a typed property over its key in the user
// defaults (PreferenceDefaults.h registers their defaults). The store is itself a
// LocalStorage: its keyed operations pass through to the storage, whose change notices
// name every key written through the store.
//
// Used on the main thread. The application has one, `shared()`; tests build their own over
// an in-memory storage.
class LocalStorageProvider final : public LocalStorage {
public:
    explicit LocalStorageProvider(std::shared_ptr<LocalStorage> storage);
    LocalStorageProvider(const LocalStorageProvider&) = delete;
    LocalStorageProvider& operator=(const LocalStorageProvider&) = delete;

    // The store over the user's preferences file, made on first use. In a test run it keeps
    // its values in memory, so that no test reaches the user's file.
    static LocalStorageProvider& shared();

    bool synchronize() override;
    void registerDefaults(const QVariantMap& defaults) override;
    void set(const QVariant& value, const QString& key) override;
    void removeObject(const QString& key) override;
    QVariant object(const QString& key) const override;
    platform::rx::Observable<QString> changedKeys() const override;

private:
    // First, so that every property below is made over it.
    std::shared_ptr<LocalStorage> storage_;

public:
    Preference<bool> launchAgentEnabled{storage_, QStringLiteral("launch_agent_enabled")};
    Preference<QStringList> disabledCalendars{storage_, QStringLiteral("disabled_calendars")};
    Preference<QStringList> silencedCalendars{storage_, QStringLiteral("silenced_calendars")};
    Preference<QStringList> holidayCalendars{storage_, QStringLiteral("holiday_calendars")};
    Preference<bool> statusItemIconEnabled{storage_, QStringLiteral("status_item_icon_enabled")};
    Preference<QString> statusItemIconStyle{storage_, QStringLiteral("status_item_icon_style")};
    Preference<bool> statusItemDateEnabled{storage_, QStringLiteral("status_item_date_enabled")};
    // 1 short … 4 full; any other value: the custom pattern of statusItemDateFormat.
    Preference<unsigned> statusItemDateStyle{storage_, QStringLiteral("status_item_date_style")};
    Preference<QString> statusItemDateFormat{storage_, QStringLiteral("status_item_date_format")};
    Preference<bool> statusItemLunarDateEnabled{storage_,
                                                QStringLiteral("status_item_lunar_date_enabled")};
    Preference<QString> statusItemBackgroundStyle{storage_,
                                                  QStringLiteral("status_item_background_style")};
    Preference<double> statusItemTextScaling{storage_, QStringLiteral("status_item_text_scaling")};
    Preference<bool> statusItemOpenOnHover{storage_, QStringLiteral("status_item_open_on_hover")};
    Preference<bool> showEventStatusItem{storage_, QStringLiteral("show_event_status_item")};
    Preference<bool> showEventStatusItemTitle{storage_,
                                              QStringLiteral("show_event_status_item_title")};
    Preference<QStringList> hiddenEventStatusItemTitleCalendars{
        storage_, QStringLiteral("hidden_event_status_item_title_calendars")};
    Preference<bool> eventStatusItemIgnoreMaybe{storage_,
                                                QStringLiteral("event_status_item_ignore_pending")};
    Preference<int> eventStatusItemCheckRange{storage_,
                                              QStringLiteral("event_status_item_check_range")};
    Preference<bool> eventStatusItemFlashing{storage_,
                                             QStringLiteral("event_status_item_flashing")};
    Preference<bool> eventStatusItemSound{storage_, QStringLiteral("event_status_item_sound")};
    Preference<bool> eventStatusItemAttentionStartAt5min{
        storage_, QStringLiteral("event_status_item_attention_start_at_5min")};
    Preference<bool> showFullScreenEvent{storage_, QStringLiteral("event_status_item_full_screen")};
    // From the thickest background at 0 to the thinnest at 4.
    Preference<int> fullScreenEventTransparencyLevel{
        storage_, QStringLiteral("full_screen_event_transparency_level"), {0, 4}};
    Preference<double> eventStatusItemTextScaling{storage_,
                                                  QStringLiteral("event_status_item_text_scaling")};
    Preference<int> eventStatusItemLength{storage_, QStringLiteral("event_status_item_length")};
    Preference<bool> eventStatusItemDetectNotch{storage_,
                                                QStringLiteral("event_status_item_detect_notch")};
    Preference<int> eventStatusItemNotchLength{storage_,
                                               QStringLiteral("event_status_item_notch_length")};
    Preference<double> calendarScaling{storage_, QStringLiteral("calendar_scaling")};
    // 1 = Sunday … 7 = Saturday.
    Preference<int> firstWeekday{storage_, QStringLiteral("first_weekday"), {1, 7}};
    // 0 = Sunday … 6 = Saturday.
    Preference<QList<int>> highlightedWeekdays{storage_, QStringLiteral("highlighted_weekdays")};
    Preference<int> weekCount{storage_, QStringLiteral("week_count")};
    Preference<bool> showMonthOutline{storage_, QStringLiteral("show_month_outline")};
    Preference<bool> showWeekNumbers{storage_, QStringLiteral("show_week_numbers")};
    Preference<bool> showDeclinedEvents{storage_, QStringLiteral("show_declined_events")};
    Preference<bool> preserveSelectedDate{storage_, QStringLiteral("preserve_selected_date")};
    Preference<bool> dateHoverOption{storage_, QStringLiteral("date_hover_option")};
    Preference<QString> eventDotsStyle{storage_, QStringLiteral("event_dots_style")};
    Preference<QString> calendarAppViewMode{storage_, QStringLiteral("calendar_app_view_mode")};
    Preference<QString> defaultCalendarApp{storage_, QStringLiteral("default_calendar_app")};
    Preference<double> calendarTextScaling{storage_, QStringLiteral("calendar_text_scaling")};
    Preference<bool> showLunarCalendar{storage_, QStringLiteral("show_chinese_lunar_calendar")};
    Preference<bool> showMap{storage_, QStringLiteral("show_map")};
    Preference<std::optional<QString>> showMapBlacklistRegex{
        storage_, QStringLiteral("show_map_blacklist_regex")};
    Preference<QStringList> showMapBlacklistItems{storage_,
                                                  QStringLiteral("show_map_blacklist_items")};
    Preference<bool> showPastEvents{storage_, QStringLiteral("show_past_events")};
    Preference<bool> showOverdueReminders{storage_, QStringLiteral("show_overdue_reminders")};
    Preference<bool> showAllDayEvents{storage_, QStringLiteral("show_all_day_events")};
    Preference<bool> showAllDayDetails{storage_, QStringLiteral("show_all_day_details")};
    Preference<bool> showRecurrenceIndicator{storage_, QStringLiteral("show_recurrence_indicator")};
    Preference<bool> forceLocalTimeZone{storage_, QStringLiteral("force_local_time_zone")};
    Preference<bool> showEventListSummary{storage_, QStringLiteral("show_event_list_summary")};
    Preference<int> futureEventsDays{storage_, QStringLiteral("future_events_days")};
    Preference<bool> naturalLanguageEventInputEnabled{
        storage_, QStringLiteral("natural_language_event_input_enabled")};
    Preference<QString> naturalLanguageEventInputLanguage{
        storage_, QStringLiteral("natural_language_event_input_language")};
    Preference<int> appearanceMode{storage_, QStringLiteral("appearance_mode")};
    // The popover's background, 0 to 5.
    Preference<int> transparencyLevel{storage_, QStringLiteral("transparency_level"), {0, 5}};
    Preference<double> textScaling{storage_, QStringLiteral("text_scaling")};
    Preference<std::optional<QString>> lastCheckedVersion{storage_,
                                                          QStringLiteral("last_checked_version")};
    Preference<std::optional<QString>> updatedVersion{storage_, QStringLiteral("updated_version")};
    Preference<QStringList> permissionSuppressed{storage_, QStringLiteral("permission_suppressed")};
    // Calendar id → address of the browser application that opens its links.
    Preference<StringDictionary> defaultBrowserPerCalendar{
        storage_, QStringLiteral("default_browser_per_calendar")};
    Preference<bool> autoCheckForUpdates{storage_, QStringLiteral("auto_check_for_updates")};
    Preference<std::optional<QByteArray>> attachmentsBookmark{
        storage_, QStringLiteral("attachments_folder_bookmark")};
    Preference<std::optional<QByteArray>> installationBookmark{
        storage_, QStringLiteral("installation_bookmark")};
    // The folder of the local calendar store; empty: the application's own folder. Any vdir
    // (account folders with calendars, or calendars directly in it) may be named.
    Preference<QString> localStorePath{storage_, QStringLiteral("orvo.localStore.path")};
    // The user's own addresses, for finding the user among the attendees of local events
    // besides an account's `email` file.
    Preference<QStringList> localStoreUserEmails{storage_,
                                                 QStringLiteral("orvo.localStore.userEmails")};
    // The address that sends the user's e-mail invitations, and whether the user was asked
    // for it, so that the question comes once.
    Preference<std::optional<QString>> inviteEmail{storage_, QStringLiteral("orvo.invite.email")};
    Preference<bool> inviteEmailAsked{storage_, QStringLiteral("orvo.invite.emailAsked")};
    // Whether the alarms of the local store's events and reminders are shown as notifications.
    Preference<bool> localStoreAlarmsEnabled{storage_,
                                             QStringLiteral("orvo.localStore.alarmsEnabled")};
};

} // namespace orvo::app
