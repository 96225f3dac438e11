/*
 * Checks the defaults that registerDefaultPrefs gives the store, and what it does with a setting
 * left by an older release. Some defaults are fixed, while others follow from the calendar and the
 * list of localisations passed in, so the tests vary those two arguments. Registered defaults sit
 * beneath the stored values: a stored value hides them, and they never show up in storedValues,
 * which several tests rely on to prove that nothing was written. The large table walks through the
 * preferences one by one, and the smaller tests cover the derived and converted ones.
 */
#include "Tivani/Preferences/PreferenceDefaults.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Meetings/MeetingComposer.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::InMemoryUserDefaults;
using orvo::platform::Locale;
using orvo::platform::TimeZone;

namespace {

// Weeks start on Monday in the Czech locale, and weekdays count from Sunday as 1, so this calendar
// yields a first weekday of 2.
const Calendar mondayCalendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                              TimeZone::utc());
// The parsing language expected from this list is "pt", the language part of the first entry.
const QStringList portugueseThenEnglish{QStringLiteral("pt-BR"), QStringLiteral("en")};

struct PreferenceDefaultsTest : ::testing::Test {
    std::shared_ptr<InMemoryUserDefaults> storage = std::make_shared<InMemoryUserDefaults>();
    LocalStorageProvider store{storage};
};

// One preference: its key, what it reads with nothing stored, and what it reads when a value
// of another type is stored (the family's empty value, even where a default is registered).
struct Row {
    QString key;
    // Takes the store and its storage when it is called, so a row can be built without either of
    // them.
    std::function<void(LocalStorageProvider&, InMemoryUserDefaults&)> check;
};

// Builds the check for one preference, named by a pointer to member. `registered` is empty when no
// default is expected, and `fallback` is what must be read when there is neither a default nor a
// usable value.
template <typename T>
Row row(Preference<T> LocalStorageProvider::*member, const char* key, std::optional<T> registered,
        QVariant wrongType, T fallback) {
    const QString storageKey = QString::fromLatin1(key);
    // Captures by value, because the check runs long after the parameters of this function are
    // gone.
    return {storageKey, [=](LocalStorageProvider& store, InMemoryUserDefaults& storage) {
                const Preference<T>& preference = store.*member;
                // Adds the key to any failure message; without it all rows would fail at the same
                // lines with nothing to tell them apart.
                SCOPED_TRACE(key);
                EXPECT_EQ(preference.key(), storageKey);
                // A lookup by key also sees registered defaults, so with nothing stored it is
                // valid exactly when the preference has one.
                EXPECT_EQ(store.object(storageKey).isValid(), registered.has_value());
                EXPECT_EQ(preference.value(), registered.value_or(fallback));
                // A stored value of the wrong type still hides the registered default. With "many"
                // stored, week_count reads as 0 and not as its default of 6.
                storage.set(wrongType, storageKey);
                EXPECT_EQ(preference.value(), fallback);
                // Leaves the storage empty for the next row, and lets the registered default show
                // through again for the count made after each check.
                storage.removeObject(storageKey);
            }};
}

using L = LocalStorageProvider;
using Strings = QStringList;
using Numbers = QList<int>;
using OptionalText = std::optional<QString>;
using OptionalData = std::optional<QByteArray>;

// The wrong type for switches and for floating-point numbers, which can be read from integers but
// not from a list.
const QVariant noList = QVariantList{};
// The wrong type for text: a number is not turned into its digits.
const QVariant number = qint64(5);
// The wrong type for whole numbers and for raw data. It must not consist of digits, since the text
// "5" would be read as the number 5.
const QVariant word = QStringLiteral("many");
// A single element that is not text makes the whole list unusable, so "a" is not kept either.
const QVariant mixedStrings = QVariantList{QStringLiteral("a"), 1};

TEST_F(PreferenceDefaultsTest, EveryKeyHasItsDefaultAndFallsBackOnAWrongType) {
    // Has to come before the checks, which expect the defaults to be in place. The calendar gives
    // the 2 expected for first_weekday, and the localisations give "pt" and the switched-off lunar
    // calendar.
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    const Strings meetingServices{"Microsoft Teams", "Google Meet", "Discord", "Slack", "Zoom"};
    const QString s; // the empty string
    // In the third argument, {} means that no default is registered, while Strings() means that an
    // empty list is. Both read the same through the property, so only the lookup by key tells
    // disabled_calendars from holiday_calendars. The last argument is the value read when the
    // stored type is wrong.
    const std::vector<Row> rows{
        row<bool>(&L::launchAgentEnabled, "launch_agent_enabled", false, noList, false),
        row<Strings>(&L::disabledCalendars, "disabled_calendars", {}, mixedStrings, {}),
        row<Strings>(&L::silencedCalendars, "silenced_calendars", {}, mixedStrings, {}),
        row<Strings>(&L::holidayCalendars, "holiday_calendars", Strings(), mixedStrings, {}),
        row<bool>(&L::statusItemIconEnabled, "status_item_icon_enabled", true, noList, false),
        row<QString>(&L::statusItemIconStyle, "status_item_icon_style", "calendar", number, s),
        row<bool>(&L::statusItemDateEnabled, "status_item_date_enabled", true, noList, false),
        row<unsigned>(&L::statusItemDateStyle, "status_item_date_style", 1u, word, 0u),
        row<QString>(&L::statusItemDateFormat, "status_item_date_format", "E d MMM yyyy", number,
                     s),
        row<bool>(&L::statusItemLunarDateEnabled, "status_item_lunar_date_enabled", false, noList,
                  false),
        row<QString>(&L::statusItemBackgroundStyle, "status_item_background_style", "transparent",
                     number, s),
        row<double>(&L::statusItemTextScaling, "status_item_text_scaling", 1.2, noList, 0.0),
        row<bool>(&L::statusItemOpenOnHover, "status_item_open_on_hover", false, noList, false),
        row<bool>(&L::showEventStatusItem, "show_event_status_item", false, noList, false),
        row<bool>(&L::showEventStatusItemTitle, "show_event_status_item_title", true, noList,
                  false),
        row<Strings>(&L::hiddenEventStatusItemTitleCalendars,
                     "hidden_event_status_item_title_calendars", Strings(), mixedStrings, {}),
        row<bool>(&L::eventStatusItemIgnoreMaybe, "event_status_item_ignore_pending", false, noList,
                  false),
        row<int>(&L::eventStatusItemCheckRange, "event_status_item_check_range", 6, word, 0),
        row<bool>(&L::eventStatusItemFlashing, "event_status_item_flashing", false, noList, false),
        row<bool>(&L::eventStatusItemSound, "event_status_item_sound", false, noList, false),
        row<bool>(&L::eventStatusItemAttentionStartAt5min,
                  "event_status_item_attention_start_at_5min", true, noList, false),
        row<bool>(&L::showFullScreenEvent, "event_status_item_full_screen", false, noList, false),
        row<int>(&L::fullScreenEventTransparencyLevel, "full_screen_event_transparency_level", 2,
                 word, 0),
        row<double>(&L::eventStatusItemTextScaling, "event_status_item_text_scaling", 1.2, noList,
                    0.0),
        row<int>(&L::eventStatusItemLength, "event_status_item_length", 18, word, 0),
        row<bool>(&L::eventStatusItemDetectNotch, "event_status_item_detect_notch", false, noList,
                  false),
        row<int>(&L::eventStatusItemNotchLength, "event_status_item_notch_length", 6, word, 0),
        row<double>(&L::calendarScaling, "calendar_scaling", 1.0, noList, 0.0),
        // 0 is no weekday: the empty value is kept within 1 to 7.
        row<int>(&L::firstWeekday, "first_weekday", 2, word, 1),
        row<Numbers>(&L::highlightedWeekdays, "highlighted_weekdays", Numbers{0, 6},
                     QVariantList{0, QStringLiteral("6")}, {}),
        row<int>(&L::weekCount, "week_count", 6, word, 0),
        row<bool>(&L::showMonthOutline, "show_month_outline", true, noList, false),
        row<bool>(&L::showWeekNumbers, "show_week_numbers", false, noList, false),
        row<bool>(&L::showDeclinedEvents, "show_declined_events", false, noList, false),
        row<bool>(&L::preserveSelectedDate, "preserve_selected_date", false, noList, false),
        row<bool>(&L::dateHoverOption, "date_hover_option", false, noList, false),
        row<QString>(&L::eventDotsStyle, "event_dots_style", "multiple", number, s),
        row<QString>(&L::calendarAppViewMode, "calendar_app_view_mode", "month", number, s),
        row<QString>(&L::defaultCalendarApp, "default_calendar_app", "calendar", number, s),
        row<double>(&L::calendarTextScaling, "calendar_text_scaling", 1.0, noList, 0.0),
        row<bool>(&L::showLunarCalendar, "show_chinese_lunar_calendar", false, noList, false),
        row<bool>(&L::showMap, "show_map", true, noList, false),
        row<OptionalText>(&L::showMapBlacklistRegex, "show_map_blacklist_regex", {}, number, {}),
        row<Strings>(&L::showMapBlacklistItems, "show_map_blacklist_items", meetingServices,
                     mixedStrings, {}),
        row<bool>(&L::showPastEvents, "show_past_events", true, noList, false),
        row<bool>(&L::showOverdueReminders, "show_overdue_reminders", true, noList, false),
        row<bool>(&L::showAllDayEvents, "show_all_day_events", true, noList, false),
        row<bool>(&L::showAllDayDetails, "show_all_day_details", true, noList, false),
        row<bool>(&L::showRecurrenceIndicator, "show_recurrence_indicator", true, noList, false),
        row<bool>(&L::forceLocalTimeZone, "force_local_time_zone", false, noList, false),
        row<bool>(&L::showEventListSummary, "show_event_list_summary", true, noList, false),
        row<int>(&L::futureEventsDays, "future_events_days", 0, word, 0),
        row<bool>(&L::naturalLanguageEventInputEnabled, "natural_language_event_input_enabled",
                  true, noList, false),
        row<QString>(&L::naturalLanguageEventInputLanguage, "natural_language_event_input_language",
                     "pt", number, s),
        row<int>(&L::appearanceMode, "appearance_mode", 0, word, 0),
        row<int>(&L::transparencyLevel, "transparency_level", 2, word, 0),
        row<double>(&L::textScaling, "text_scaling", 1.0, noList, 0.0),
        row<OptionalText>(&L::lastCheckedVersion, "last_checked_version", {}, number, {}),
        row<OptionalText>(&L::updatedVersion, "updated_version", {}, number, {}),
        row<Strings>(&L::permissionSuppressed, "permission_suppressed", {}, mixedStrings, {}),
        row<StringDictionary>(&L::defaultBrowserPerCalendar, "default_browser_per_calendar",
                              StringDictionary(), QVariantMap{{QStringLiteral("cal"), 1}}, {}),
        row<bool>(&L::autoCheckForUpdates, "auto_check_for_updates", true, noList, false),
        row<OptionalData>(&L::attachmentsBookmark, "attachments_folder_bookmark", {}, word, {}),
        row<OptionalData>(&L::installationBookmark, "installation_bookmark", {}, word, {}),
        row<QString>(&L::localStorePath, "orvo.localStore.path", s, number, s),
        row<Strings>(&L::localStoreUserEmails, "orvo.localStore.userEmails", Strings(), mixedStrings,
                     {}),
    };
    // A new preference needs a row here and a higher count. If it has a default, the number of
    // registered ones below goes up as well.
    ASSERT_EQ(rows.size(), 66u);
    int registered = 0;
    for (const Row& r : rows) {
        r.check(store, *storage);
        // Counted after the check has removed its wrong value, so a valid object can only come
        // from a registered default.
        registered += store.object(r.key).isValid() ? 1 : 0;
    }
    // The other eight are the rows with {} in the third argument: two calendar lists, the map
    // pattern, two version texts, the suppressed permissions and two bookmarks.
    EXPECT_EQ(registered, 58);
    EXPECT_TRUE(storage->storedValues().isEmpty()) << "defaults are registered, never written";
}

TEST_F(PreferenceDefaultsTest, TheMeetingComposerDefaultsToTheTeamsApp) {
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    // This key has no row in the table above, so its default is checked here by key.
    EXPECT_EQ(store.object(QStringLiteral("orvo.meeting.composer")), QStringLiteral("teamsApp"));
    // The composer reads the storage directly and not through the store, so the default must have
    // been registered in the storage itself.
    EXPECT_EQ(orvo::core::MeetingComposer::current(*storage),
              orvo::core::MeetingComposer::teamsApp);
    EXPECT_TRUE(storage->storedValues().isEmpty());
}

TEST_F(PreferenceDefaultsTest, TheLocalisationsChooseTheParsingLanguageAndTheLunarCalendar) {
    struct Case {
        const char* what;
        QStringList localizations;
        QString language;
        bool parsing;
        bool lunar;
    };
    // The first entry with a language known to the parser wins: "zh-Hans" is passed over and "en"
    // taken. With no match the language is "*" and parsing is off. The lunar calendar depends on
    // Chinese being in the list, whichever language is chosen for parsing.
    const Case cases[] = {
        {"Portuguese first", {"pt-BR", "en"}, "pt", true, false},
        {"Czech", {"cs"}, "cs", true, false},
        {"no language the parser knows", {"de"}, "*", false, false},
        {"Chinese, then English", {"zh-Hans", "en"}, "en", true, true},
        {"no localisation at all", {}, "*", false, false},
    };
    for (const Case& c : cases) {
        // New storage for each case keeps the defaults registered for one list from showing up in
        // the next.
        auto freshStorage = std::make_shared<InMemoryUserDefaults>();
        LocalStorageProvider fresh(freshStorage);
        registerDefaultPrefs(fresh, mondayCalendar, c.localizations);
        EXPECT_EQ(fresh.naturalLanguageEventInputLanguage.value(), c.language) << c.what;
        EXPECT_EQ(fresh.naturalLanguageEventInputEnabled.value(), c.parsing) << c.what;
        EXPECT_EQ(fresh.showLunarCalendar.value(), c.lunar) << c.what;
        EXPECT_EQ(fresh.statusItemLunarDateEnabled.value(), c.lunar) << c.what;
    }
}

TEST_F(PreferenceDefaultsTest, TheCalendarGivesTheFirstWeekdayUnlessTheUserChoseOne) {
    registerDefaultPrefs(
        store,
        Calendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")), TimeZone::utc()),
        portugueseThenEnglish);
    // Weeks start on Sunday in the United States, which is weekday 1.
    EXPECT_EQ(store.firstWeekday.value(), 1);
    // Registering again replaces the earlier default, so the value follows the new calendar from 1
    // to 2.
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    EXPECT_EQ(store.firstWeekday.value(), 2);
    // A value set through the property is stored, so the next registration cannot change what is
    // read: 7 stays although the calendar says 2.
    store.firstWeekday.set(7);
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    EXPECT_EQ(store.firstWeekday.value(), 7);
}

TEST_F(PreferenceDefaultsTest, AnOpaqueBackgroundOfTheOlderReleaseBecomesTheOpaqueStyle) {
    // The older switch is put straight into the storage before the defaults are registered, since
    // registering is what converts it.
    storage->set(true, QStringLiteral("status_item_background_enabled"));
    std::vector<QString> styles;
    auto observed = store.statusItemBackgroundStyle.observable().subscribe(
        [&](const QString& style) { styles.push_back(style); });

    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);

    EXPECT_EQ(store.statusItemBackgroundStyle.value(), QStringLiteral("opaque"));
    // The first element is the value on subscribing, before any default exists. The second is the
    // converted one, so the conversion reaches the property's observers, which a write by key
    // would not.
    EXPECT_EQ(styles, (std::vector<QString>{QString(), QStringLiteral("opaque")}));
    // Comparing the whole storage shows two things at once: the new style was written and the
    // older key was removed.
    EXPECT_EQ(storage->storedValues(), (QVariantMap{{QStringLiteral("status_item_background_style"),
                                                     QStringLiteral("opaque")}}));
    // A second run finds no older key to convert, and the stored style goes on hiding the
    // registered "transparent".
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    EXPECT_EQ(store.statusItemBackgroundStyle.value(), QStringLiteral("opaque"));
}

TEST_F(PreferenceDefaultsTest, ABackgroundSwitchedOffInTheOlderReleaseIsLeftAlone) {
    storage->set(false, QStringLiteral("status_item_background_enabled"));
    registerDefaultPrefs(store, mondayCalendar, portugueseThenEnglish);
    // Comes from the registered default. The storage still holds just the older key with false, so
    // nothing was converted or removed.
    EXPECT_EQ(store.statusItemBackgroundStyle.value(), QStringLiteral("transparent"));
    EXPECT_EQ(storage->storedValues(),
              (QVariantMap{{QStringLiteral("status_item_background_enabled"), false}}));
}

} // namespace
