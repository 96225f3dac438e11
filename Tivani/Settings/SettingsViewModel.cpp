/*
 * Turns the user's choices into writes to local storage and offers streams that follow the stored
 * values. An input writes a preference, storage announces the key, and the streams on that key
 * read it again and emit, whoever wrote it. Stored raw values are checked on reading, with a
 * fallback for one that names no known case. Lists and labels that depend on the calendar are
 * shared streams, set up once in the constructor and renewed on calendar updates. The launch
 * switches and the window's presented state do not go through the preferences.
 */
#include "Tivani/Settings/SettingsViewModel.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/AutoLaunching.h"
#include "Tivani/Settings/SettingsDurationLabel.h"
#include "Tivani/Strings/Strings.h"

#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/IcuText.h"
#include "platform/rx/AsVoid.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Map.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"

#include <QUrl>

#include <unicode/locdspnm.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

// The value at once, then the value read again after every write to the key, by any writer.
template <typename T, typename Read>
rx::Observable<T> followKey(const LocalStorage& storage, const QString& key, Read read) {
    // The stream keeps a reference to the storage and a copy of the key, so the storage must
    // outlive its subscribers. Each subscriber runs this function anew and so gets its own first
    // value and its own subscription.
    return rx::Observable<T>::create([&storage, key, read](rx::Observer<T> observer) {
        observer.onNext(read());
        // The returned subscription ends the listening when the subscriber lets go. Repeats are
        // not dropped: a key announced twice with the same value is emitted twice.
        return storage.changedKeys().subscribe([observer, key, read](const QString& changed) {
            if (changed == key)
                observer.onNext(read());
        });
    });
}

template <typename T>
rx::Observable<T> follow(const LocalStorage& storage, const Preference<T>& preference) {
    // The preference is captured by reference and read at each change. It must therefore be a
    // long-lived object, such as a member of the storage, and not a temporary.
    return followKey<T>(storage, preference.key(), [&preference] { return preference.value(); });
}

// A scaling factor a hand-edited file made NaN, infinite or not positive reads as its default.
rx::Observable<double> followScaling(const LocalStorage& storage, const Preference<double>& scaling,
                                     double fallback) {
    return followKey<double>(storage, scaling.key(), [&scaling, fallback] {
        const double value = scaling.value();
        // A stored 0, -1 or NaN gives the fallback, while 0.5 passes unchanged. There is no upper
        // limit here.
        return std::isfinite(value) && value > 0 ? value : fallback;
    });
}

// A stored raw value read as its case, the fallback when it names none.
template <typename Enum, typename FromRaw>
rx::Observable<Enum> followRaw(const LocalStorage& storage, const Preference<QString>& preference,
                               FromRaw fromRaw, Enum fallback) {
    return followKey<Enum>(storage, preference.key(), [&preference, fromRaw, fallback] {
        // fromRaw answers an optional, which is empty for an unknown raw value. The stored text is
        // left as it is; only the reading is replaced.
        return fromRaw(preference.value()).value_or(fallback);
    });
}

// Upper limit that statusItemDateStyle() puts on the stored number.
constexpr unsigned highestDateStyle = 4;

QString languageName(const platform::Locale& locale, const char* code) {
    // An empty result means "no name" to makeLanguageOptions, which then leaves the language out.
    if (locale.isEmpty())
        return {};
    // createInstance hands ownership to the caller, hence the unique_ptr.
    std::unique_ptr<icu::LocaleDisplayNames> names(
        icu::LocaleDisplayNames::createInstance(icu::Locale(locale.icuName().constData())));
    if (!names)
        return {};
    icu::UnicodeString text;
    names->languageDisplayName(code, text);
    const QString name = platform::fromIcu(text);
    // ICU answers the code itself when the locale has no name for it.
    return name == QLatin1String(code) ? QString() : name;
}

} // namespace

SettingsViewModel::SettingsViewModel(Dependencies dependencies)
    : autoLauncher_(dependencies.autoLauncher), dateProvider_(std::move(dependencies.dateProvider)),
      localStorage_(dependencies.localStorage), scheduler_(std::move(dependencies.scheduler)),
      iconPreview_(std::move(dependencies.iconPreview)) {
    // The launcher, the date provider and the storage are required, and the check exists only in
    // builds with assertions on. The workspace and the icon preview may be missing; the code that
    // uses them tests for that.
    Q_ASSERT(autoLauncher_ && dateProvider_ && localStorage_);
    // The streams use the date provider and the storage, so they can be built only once those
    // members are set.
    buildDerivedStreams();
    calendarAppOptions_ = findCalendarApps(dependencies.workspace);
    // A chosen application that is not there any more falls back to the agenda window.
    const CalendarApp chosen = calendarAppFromStored(localStorage_->defaultCalendarApp.value());
    // The fallback is written to the preference and not merely shown. If the application is
    // installed again later, the earlier choice does not come back by itself.
    if (std::none_of(calendarAppOptions_.begin(), calendarAppOptions_.end(),
                     [chosen](const auto& option) { return option.id == chosen; }))
        defaultCalendarAppObserver(CalendarApp::calendar);
    // Computed once, so the names stay in the language the calendar had when the model was
    // created.
    eventTitleParserLanguageOptions_ = makeLanguageOptions();
}

void SettingsViewModel::buildDerivedStreams() {
    // A local copy for the lambdas below to capture, so that they do not need to hold the model
    // itself.
    const auto dateProvider = dateProvider_;
    // The added first Unit matters: combineLatest emits nothing until each of its sources has
    // emitted, so without it the labels below would stay empty until the first calendar update.
    // Sharing with the latest value replayed gives late subscribers that first beat too.
    calendarTrigger_ = dateProvider->calendarUpdated() | rx::asVoid() | rx::startWith(rx::Unit{}) |
                       rx::share(rx::ShareReplay::latest);

    // Each calendar update draws the previews again. Without a preview function the entries are
    // still listed, with a null image and the raw value as their title.
    iconStyleOptions_ =
        calendarTrigger_ | rx::map([preview = iconPreview_](const rx::Unit&) {
            std::vector<IconStyleOption> options;
            for (const StatusItemIconStyle style : kAllStatusItemIconStyles)
                options.push_back({style, preview ? preview(style) : QImage(), rawValue(style)});
            return options;
        }) |
        rx::share(rx::ShareReplay::latest);

    // The samples are printed with the time at which the trigger fires, so they move on with
    // calendar updates and not with the clock.
    dateFormatOptions_ =
        calendarTrigger_ | rx::map([dateProvider](const rx::Unit&) {
            return makeDateFormatOptions(dateProvider->calendar(), dateProvider->now());
        }) |
        rx::share(rx::ShareReplay::latest);

    // Recomputed when either the number or the calendar changes, so a change of language rewrites
    // the label even though the stored number stays the same.
    checkRangeLabel_ =
        rx::combineLatest(eventStatusItemCheckRange(), calendarTrigger_) |
        rx::map([dateProvider](const std::tuple<int, rx::Unit>& range) {
            return SettingsDurationLabel::checkRange(std::get<0>(range), dateProvider->calendar());
        }) |
        rx::share(rx::ShareReplay::latest);

    futureEventsLabel_ =
        rx::combineLatest(futureEventsDays(), calendarTrigger_) |
        rx::map([dateProvider](const std::tuple<int, rx::Unit>& days) {
            return SettingsDurationLabel::futureDays(std::get<0>(days), dateProvider->calendar());
        }) |
        rx::share(rx::ShareReplay::latest);

    // Three things can change this list: the highlighted days, the first weekday, and the
    // calendar, which supplies the symbols. A change in one is combined with the latest values of
    // the other two.
    weekdayOptions_ =
        rx::combineLatest(highlightedWeekdays(), firstWeekday(), calendarTrigger_) |
        rx::map([dateProvider](const std::tuple<QList<int>, int, rx::Unit>& state) {
            return makeWeekdays(std::get<0>(state), std::get<1>(state), dateProvider->calendar());
        }) |
        rx::share(rx::ShareReplay::latest);
}

// Styles are tried from shortest to longest and the first of two equal samples wins: if medium and
// long print the same text, only medium is listed. The custom entry is added after the comparison,
// so it is always present and always last.
std::vector<SettingsViewModel::DateFormatOption>
SettingsViewModel::makeDateFormatOptions(const platform::Calendar& calendar, platform::Date now) {
    using platform::DateStyle;
    std::vector<DateFormatOption> options;
    platform::DateFormatter formatter(calendar);
    for (const DateStyle style :
         {DateStyle::short_, DateStyle::medium, DateStyle::long_, DateStyle::full}) {
        formatter.setDateStyle(style);
        const QString sample = formatter.string(now);
        // Two styles that print alike would be two entries the user cannot tell apart.
        if (std::none_of(options.begin(), options.end(),
                         [&sample](const auto& option) { return option.title == sample; }))
            options.push_back({style, sample});
    }
    options.push_back({DateStyle::none, Strings::Settings::MenuBar::dateFormatCustom()});
    return options;
}

// Builds the seven days in display order. The first weekday counts from 1 to 7, while the index
// stored in each day, and in the highlighted list, counts from 0 to 6.
std::vector<WeekDay> SettingsViewModel::makeWeekdays(const QList<int>& highlighted,
                                                     int firstWeekday,
                                                     const platform::Calendar& calendar) {
    const QStringList symbols = platform::DateFormatSymbols::weekdaySymbols(
        calendar, platform::SymbolWidth::narrow, platform::SymbolContext::standalone);
    std::vector<WeekDay> days;
    for (int i = 0; i < 7; ++i) {
        // With a first weekday of 2, i = 0 gives index 1, i = 5 gives 6, and i = 6 gives 7 % 7 =
        // 0, so the week wraps round to the symbol at the front of the list.
        const int index = (firstWeekday + i - 1) % 7;
        // QStringList::value answers an empty string for a missing index, where operator[] would
        // fail.
        days.push_back({symbols.value(index), highlighted.contains(index), index});
    }
    return days;
}

// The agenda entry comes first and does not depend on the workspace, so the constructor's fallback
// to CalendarApp::calendar always names an entry in this list.
std::vector<SettingsViewModel::CalendarAppOption>
SettingsViewModel::findCalendarApps(const WorkspaceServiceProviding* workspace) {
    // The agenda window is always there: links of this kind open in it.
    std::vector<CalendarAppOption> options{
        {CalendarApp::calendar, QIcon(QStringLiteral(":/orvo/com.mavelin.orvo.agenda.svg")),
         QStringLiteral("Orvo Calendar")}};
    if (!workspace)
        return options;
    // Another application is offered only if the desktop has a handler for this kind of link.
    if (const auto handler = workspace->applicationFor(QUrl(QStringLiteral("cron://")))) {
        QString name = *handler;
        if (name.endsWith(QLatin1String(".desktop")))
            name.chop(8);
        options.push_back({CalendarApp::notion, QIcon::fromTheme(name), name});
    }
    return options;
}

// Lists the parser's languages by their names in the calendar's language. The universal entry is
// not a language ICU could name, so its title comes from the application's strings.
std::vector<SettingsViewModel::EventTitleParserLanguageOption>
SettingsViewModel::makeLanguageOptions() const {
    const platform::Locale locale = dateProvider_->calendar().locale();
    std::vector<EventTitleParserLanguageOption> options;
    for (const auto language : core::kAllEventTitleParserLanguages) {
        if (language == core::EventTitleParserLanguage::universal) {
            options.push_back(
                {language, Strings::Settings::Events::NaturalLanguageInput::universal()});
            continue;
        }
        // The temporary byte array lives until the end of this statement, long enough for the call
        // to use its pointer. Storing the pointer in a variable first would leave it dangling.
        const QString name = languageName(locale, core::rawValue(language).toLatin1().constData());
        // Languages without a name are left out; with an empty locale that is all of them except
        // the universal entry.
        if (!name.isEmpty())
            options.push_back({language, name});
    }
    return options;
}

// Built on the first call and kept. The returned reference points into the model, and the titles
// keep the language the calendar had at that first call.
const std::vector<SettingsViewModel::CalendarViewModeOption>&
SettingsViewModel::calendarAppViewModeOptions() const {
    if (!calendarAppViewModeOptions_) {
        const platform::Calendar calendar = dateProvider_->calendar();
        std::vector<CalendarViewModeOption> options;
        for (const CalendarViewMode mode : kAllCalendarViewModes) {
            const QString title = SettingsDurationLabel::unitName(mode, calendar);
            // unitName answers an empty string when ICU has no name, so the mode's raw value is
            // used and no entry is left blank.
            options.push_back({mode, title.isEmpty() ? rawValue(mode) : title});
        }
        calendarAppViewModeOptions_ = std::move(options);
    }
    return *calendarAppViewModeOptions_;
}

// Formats the present moment with the given pattern and stores nothing, so it can be called for a
// pattern that is still being typed. Question marks stand for a pattern that prints no text.
QString SettingsViewModel::customFormatPreview(const QString& pattern) const {
    platform::DateFormatter formatter(dateProvider_->calendar());
    formatter.setDateFormat(pattern);
    const QString text = formatter.string(dateProvider_->now());
    return text.isEmpty() ? QStringLiteral("???") : text;
}

// --- inputs ---

void SettingsViewModel::toggleAutoLaunch(bool value) {
    // Not written to a preference: the launcher does the work, and autoLaunch() listens to the
    // launcher for the result.
    autoLauncher_->setLoginItemEnabled(value);
}
void SettingsViewModel::toggleLaunchAgent(bool value) {
    autoLauncher_->setLaunchAgentEnabled(value);
}
void SettingsViewModel::toggleStatusItemIcon(bool value) {
    localStorage_->statusItemIconEnabled.set(value);
}
void SettingsViewModel::toggleStatusItemDate(bool value) {
    localStorage_->statusItemDateEnabled.set(value);
}
void SettingsViewModel::toggleStatusItemLunarDate(bool value) {
    localStorage_->statusItemLunarDateEnabled.set(value);
}
void SettingsViewModel::statusItemBackgroundStyleObserver(StatusItemBackgroundStyle value) {
    // Enums are stored by raw value, which statusItemBackgroundStyle() turns back into a case;
    // changing a raw value would make existing settings read as the fallback.
    localStorage_->statusItemBackgroundStyle.set(rawValue(value));
}
void SettingsViewModel::toggleOpenOnHover(bool value) {
    localStorage_->statusItemOpenOnHover.set(value);
}
void SettingsViewModel::statusItemTextScalingObserver(double value) {
    // Written as given. The check for unusable factors is made on reading, in followScaling,
    // because the file can also be changed by other means.
    localStorage_->statusItemTextScaling.set(value);
}
void SettingsViewModel::statusItemIconStyleObserver(StatusItemIconStyle value) {
    localStorage_->statusItemIconStyle.set(rawValue(value));
}
void SettingsViewModel::statusItemDateStyleObserver(platform::DateStyle value) {
    // Kept as an unsigned number, the type that statusItemDateStyle() limits and emits.
    localStorage_->statusItemDateStyle.set(static_cast<unsigned>(platform::rawValue(value)));
}
void SettingsViewModel::statusItemDateFormatObserver(const QString& value) {
    localStorage_->statusItemDateFormat.set(value);
}
void SettingsViewModel::toggleEventStatusItem(bool value) {
    localStorage_->showEventStatusItem.set(value);
}
void SettingsViewModel::toggleEventStatusItemTitle(bool value) {
    localStorage_->showEventStatusItemTitle.set(value);
}
void SettingsViewModel::toggleEventStatusItemIgnoreMaybe(bool value) {
    localStorage_->eventStatusItemIgnoreMaybe.set(value);
}
void SettingsViewModel::eventStatusItemCheckRangeObserver(int value) {
    // A value of 0 or less is stored unchanged; only the label's text turns it into half an hour.
    localStorage_->eventStatusItemCheckRange.set(value);
}
void SettingsViewModel::toggleEventStatusItemFlashing(bool value) {
    localStorage_->eventStatusItemFlashing.set(value);
}
void SettingsViewModel::toggleEventStatusItemSound(bool value) {
    localStorage_->eventStatusItemSound.set(value);
}
void SettingsViewModel::toggleEventStatusItemAttentionStartAt5min(bool value) {
    localStorage_->eventStatusItemAttentionStartAt5min.set(value);
}
void SettingsViewModel::toggleFullScreenEvent(bool value) {
    localStorage_->showFullScreenEvent.set(value);
}
void SettingsViewModel::eventStatusItemTextScalingObserver(double value) {
    localStorage_->eventStatusItemTextScaling.set(value);
}
void SettingsViewModel::eventStatusItemLengthObserver(int value) {
    localStorage_->eventStatusItemLength.set(value);
}
void SettingsViewModel::toggleEventStatusItemDetectNotch(bool value) {
    localStorage_->eventStatusItemDetectNotch.set(value);
}
void SettingsViewModel::eventStatusItemNotchLengthObserver(int value) {
    localStorage_->eventStatusItemNotchLength.set(value);
}
void SettingsViewModel::calendarScalingObserver(double value) {
    localStorage_->calendarScaling.set(value);
}
void SettingsViewModel::firstWeekdayPrevObserver() {
    const int current = localStorage_->firstWeekday.value();
    // Steps back through 1 to 7 and wraps: 3 becomes 2, and 1 becomes 7.
    localStorage_->firstWeekday.set(current == 1 ? 7 : current - 1);
}
void SettingsViewModel::firstWeekdayNextObserver() {
    const int current = localStorage_->firstWeekday.value();
    // The same circle forwards: 6 becomes 7, and 7 becomes 1. Keeping to 1 to 7 matters to
    // makeWeekdays, which subtracts 1 to get an index.
    localStorage_->firstWeekday.set(current == 7 ? 1 : current + 1);
}
void SettingsViewModel::weekCountObserver(int value) {
    localStorage_->weekCount.set(value);
}
void SettingsViewModel::toggleHighlightedWeekday(int weekdayIndex) {
    // The list is read, changed and written back whole, because only the write announces the key
    // and refreshes the weekday options.
    QList<int> weekdays = localStorage_->highlightedWeekdays.value();
    if (weekdays.contains(weekdayIndex))
        weekdays.removeAll(weekdayIndex);
    else
        weekdays.append(weekdayIndex);
    localStorage_->highlightedWeekdays.set(weekdays);
}
void SettingsViewModel::toggleMonthOutline(bool value) {
    localStorage_->showMonthOutline.set(value);
}
void SettingsViewModel::toggleWeekNumbers(bool value) {
    localStorage_->showWeekNumbers.set(value);
}
void SettingsViewModel::toggleLunarCalendar(bool value) {
    localStorage_->showLunarCalendar.set(value);
}
void SettingsViewModel::toggleDeclinedEvents(bool value) {
    localStorage_->showDeclinedEvents.set(value);
}
void SettingsViewModel::togglePreserveSelectedDate(bool value) {
    localStorage_->preserveSelectedDate.set(value);
}
void SettingsViewModel::toggleDateHoverOption(bool value) {
    localStorage_->dateHoverOption.set(value);
}
void SettingsViewModel::toggleMap(bool value) {
    localStorage_->showMap.set(value);
}
void SettingsViewModel::togglePastEvents(bool value) {
    localStorage_->showPastEvents.set(value);
}
void SettingsViewModel::toggleOverdueReminders(bool value) {
    localStorage_->showOverdueReminders.set(value);
}
void SettingsViewModel::futureEventsDaysObserver(int value) {
    // One write renews two outputs: the number itself and the stepper label built from it.
    localStorage_->futureEventsDays.set(value);
}
void SettingsViewModel::toggleAllDayEvents(bool value) {
    localStorage_->showAllDayEvents.set(value);
}
void SettingsViewModel::toggleAllDayDetails(bool value) {
    localStorage_->showAllDayDetails.set(value);
}
void SettingsViewModel::toggleRecurrenceIndicator(bool value) {
    localStorage_->showRecurrenceIndicator.set(value);
}
void SettingsViewModel::toggleForceLocalTimeZone(bool value) {
    localStorage_->forceLocalTimeZone.set(value);
}
void SettingsViewModel::toggleEventListSummary(bool value) {
    localStorage_->showEventListSummary.set(value);
}
void SettingsViewModel::toggleNaturalLanguageEventInput(bool value) {
    localStorage_->naturalLanguageEventInputEnabled.set(value);
}
void SettingsViewModel::naturalLanguageEventInputLanguageObserver(
    core::EventTitleParserLanguage value) {
    localStorage_->naturalLanguageEventInputLanguage.set(core::rawValue(value));
}
void SettingsViewModel::transparencyObserver(int value) {
    // Both popoverTransparency() and popoverMaterial() report this one level.
    localStorage_->transparencyLevel.set(value);
}
void SettingsViewModel::textScalingObserver(double value) {
    localStorage_->textScaling.set(value);
}
void SettingsViewModel::calendarTextScalingObserver(double value) {
    localStorage_->calendarTextScaling.set(value);
}
void SettingsViewModel::eventDotsStyleObserver(EventDotsStyle value) {
    localStorage_->eventDotsStyle.set(rawValue(value));
}
void SettingsViewModel::calendarAppViewModeObserver(CalendarViewMode value) {
    localStorage_->calendarAppViewMode.set(rawValue(value));
}
void SettingsViewModel::defaultCalendarAppObserver(CalendarApp value) {
    // The stored text comes from the table of raw values; an application that is not in the table
    // writes nothing.
    for (const auto& [app, raw] : calendarAppRawValues)
        if (app == value)
            localStorage_->defaultCalendarApp.set(QString::fromLatin1(raw));
}
void SettingsViewModel::appearanceModeObserver(AppearanceMode value) {
    localStorage_->appearanceMode.set(rawValue(value));
}
void SettingsViewModel::toggleAutoCheckForUpdates(bool value) {
    localStorage_->autoCheckForUpdates.set(value);
}
void SettingsViewModel::toggleIsPresented(bool value) {
    // Held in memory only, so it is not carried over to the next start.
    isPresented_.accept(value);
}
void SettingsViewModel::calendarFolderObserver(const QString& path) {
    localStorage_->localStorePath.set(path);
}
void SettingsViewModel::contactsFolderObserver(const QString& path) {
    // An empty path is passed on as a QVariant without a value, not as an empty string.
    // contactsFolder() reads a missing entry as an empty path, so callers see the same thing
    // either way.
    localStorage_->set(path.isEmpty() ? QVariant() : QVariant(path), contactsFolderKey);
}

// --- outputs ---

rx::Observable<bool> SettingsViewModel::autoLaunch() const {
    // Comes from the launcher, so it can also report changes that did not start in this model.
    return autoLauncher_->loginItemEnabledChanges();
}
rx::Observable<bool> SettingsViewModel::launchAgent() const {
    return autoLauncher_->launchAgentEnabledChanges();
}
rx::Observable<bool> SettingsViewModel::showStatusItemIcon() const {
    // Like the other outputs made with follow, this builds a new stream at each call; a subscriber
    // gets the stored value at once and then each later write.
    return follow(*localStorage_, localStorage_->statusItemIconEnabled);
}
rx::Observable<bool> SettingsViewModel::showStatusItemDate() const {
    return follow(*localStorage_, localStorage_->statusItemDateEnabled);
}
rx::Observable<bool> SettingsViewModel::showStatusItemLunarDate() const {
    return follow(*localStorage_, localStorage_->statusItemLunarDateEnabled);
}
rx::Observable<StatusItemBackgroundStyle> SettingsViewModel::statusItemBackgroundStyle() const {
    // The last argument is what an unknown stored text reads as; here that is the transparent
    // style.
    return followRaw(*localStorage_, localStorage_->statusItemBackgroundStyle,
                     statusItemBackgroundStyleFromRaw, StatusItemBackgroundStyle::transparent);
}
rx::Observable<bool> SettingsViewModel::openOnHover() const {
    return follow(*localStorage_, localStorage_->statusItemOpenOnHover);
}
rx::Observable<StatusItemIconStyle> SettingsViewModel::statusItemIconStyle() const {
    return followRaw(*localStorage_, localStorage_->statusItemIconStyle, statusItemIconStyleFromRaw,
                     StatusItemIconStyle::calendar);
}
rx::Observable<unsigned> SettingsViewModel::statusItemDateStyle() const {
    // The reference names a preference inside the storage, not a local object, so the lambda can
    // go on using it after this method returns.
    const Preference<unsigned>& style = localStorage_->statusItemDateStyle;
    // A number that is too high is cut to the limit, not replaced by a default: 9 reads as 4,
    // while 2 stays 2.
    return followKey<unsigned>(*localStorage_, style.key(),
                               [&style] { return std::min(style.value(), highestDateStyle); });
}
rx::Observable<std::vector<SettingsViewModel::IconStyleOption>>
SettingsViewModel::iconStyleOptions() const {
    // The stream made by buildDerivedStreams, shared by its subscribers, so the previews are not
    // drawn again for each of them.
    return iconStyleOptions_;
}
rx::Observable<std::vector<SettingsViewModel::DateFormatOption>>
SettingsViewModel::dateFormatOptions() const {
    return dateFormatOptions_;
}
rx::Observable<QString> SettingsViewModel::statusItemDateFormat() const {
    return follow(*localStorage_, localStorage_->statusItemDateFormat);
}
rx::Observable<bool> SettingsViewModel::showEventStatusItem() const {
    return follow(*localStorage_, localStorage_->showEventStatusItem);
}
rx::Observable<bool> SettingsViewModel::showEventStatusItemTitle() const {
    return follow(*localStorage_, localStorage_->showEventStatusItemTitle);
}
rx::Observable<QStringList> SettingsViewModel::hiddenEventStatusItemTitleCalendars() const {
    return follow(*localStorage_, localStorage_->hiddenEventStatusItemTitleCalendars);
}
rx::Observable<double> SettingsViewModel::statusItemTextScaling() const {
    // The status item texts fall back to 1.2, unlike the calendar and popover factors, which fall
    // back to 1.
    return followScaling(*localStorage_, localStorage_->statusItemTextScaling, 1.2);
}
rx::Observable<bool> SettingsViewModel::eventStatusItemIgnoreMaybe() const {
    return follow(*localStorage_, localStorage_->eventStatusItemIgnoreMaybe);
}
rx::Observable<int> SettingsViewModel::eventStatusItemCheckRange() const {
    return follow(*localStorage_, localStorage_->eventStatusItemCheckRange);
}
rx::Observable<QString> SettingsViewModel::eventStatusItemCheckRangeLabel() const {
    return checkRangeLabel_;
}
rx::Observable<bool> SettingsViewModel::eventStatusItemFlashing() const {
    return follow(*localStorage_, localStorage_->eventStatusItemFlashing);
}
rx::Observable<bool> SettingsViewModel::eventStatusItemSound() const {
    return follow(*localStorage_, localStorage_->eventStatusItemSound);
}
rx::Observable<bool> SettingsViewModel::eventStatusItemAttentionStartAt5min() const {
    return follow(*localStorage_, localStorage_->eventStatusItemAttentionStartAt5min);
}
rx::Observable<bool> SettingsViewModel::showFullScreenEvent() const {
    return follow(*localStorage_, localStorage_->showFullScreenEvent);
}
rx::Observable<double> SettingsViewModel::eventStatusItemTextScaling() const {
    return followScaling(*localStorage_, localStorage_->eventStatusItemTextScaling, 1.2);
}
rx::Observable<int> SettingsViewModel::eventStatusItemLength() const {
    return follow(*localStorage_, localStorage_->eventStatusItemLength);
}
rx::Observable<bool> SettingsViewModel::eventStatusItemDetectNotch() const {
    return follow(*localStorage_, localStorage_->eventStatusItemDetectNotch);
}
rx::Observable<int> SettingsViewModel::eventStatusItemNotchLength() const {
    return follow(*localStorage_, localStorage_->eventStatusItemNotchLength);
}
rx::Observable<double> SettingsViewModel::calendarScaling() const {
    return followScaling(*localStorage_, localStorage_->calendarScaling, 1);
}
rx::Observable<int> SettingsViewModel::firstWeekday() const {
    return follow(*localStorage_, localStorage_->firstWeekday);
}
rx::Observable<int> SettingsViewModel::weekCount() const {
    return follow(*localStorage_, localStorage_->weekCount);
}
rx::Observable<QList<int>> SettingsViewModel::highlightedWeekdays() const {
    return follow(*localStorage_, localStorage_->highlightedWeekdays);
}
rx::Observable<std::vector<WeekDay>> SettingsViewModel::highlightedWeekdaysOptions() const {
    // Toggling a day or moving the first weekday writes a preference, which arrives here as a
    // complete new list, not as a change to the old one.
    return weekdayOptions_;
}
rx::Observable<bool> SettingsViewModel::showMonthOutline() const {
    return follow(*localStorage_, localStorage_->showMonthOutline);
}
rx::Observable<bool> SettingsViewModel::showWeekNumbers() const {
    return follow(*localStorage_, localStorage_->showWeekNumbers);
}
rx::Observable<bool> SettingsViewModel::showLunarCalendar() const {
    return follow(*localStorage_, localStorage_->showLunarCalendar);
}
rx::Observable<QStringList> SettingsViewModel::holidayCalendars() const {
    return follow(*localStorage_, localStorage_->holidayCalendars);
}
rx::Observable<bool> SettingsViewModel::showDeclinedEvents() const {
    return follow(*localStorage_, localStorage_->showDeclinedEvents);
}
rx::Observable<bool> SettingsViewModel::preserveSelectedDate() const {
    return follow(*localStorage_, localStorage_->preserveSelectedDate);
}
rx::Observable<bool> SettingsViewModel::dateHoverOption() const {
    return follow(*localStorage_, localStorage_->dateHoverOption);
}
rx::Observable<bool> SettingsViewModel::showMap() const {
    return follow(*localStorage_, localStorage_->showMap);
}
rx::Observable<bool> SettingsViewModel::showPastEvents() const {
    return follow(*localStorage_, localStorage_->showPastEvents);
}
rx::Observable<bool> SettingsViewModel::showOverdueReminders() const {
    return follow(*localStorage_, localStorage_->showOverdueReminders);
}
rx::Observable<int> SettingsViewModel::futureEventsDays() const {
    return follow(*localStorage_, localStorage_->futureEventsDays);
}
rx::Observable<QString> SettingsViewModel::futureEventsStepperLabel() const {
    return futureEventsLabel_;
}
rx::Observable<bool> SettingsViewModel::showAllDayEvents() const {
    return follow(*localStorage_, localStorage_->showAllDayEvents);
}
rx::Observable<bool> SettingsViewModel::showAllDayDetails() const {
    return follow(*localStorage_, localStorage_->showAllDayDetails);
}
rx::Observable<bool> SettingsViewModel::showRecurrenceIndicator() const {
    return follow(*localStorage_, localStorage_->showRecurrenceIndicator);
}
rx::Observable<bool> SettingsViewModel::forceLocalTimeZone() const {
    return follow(*localStorage_, localStorage_->forceLocalTimeZone);
}
rx::Observable<bool> SettingsViewModel::showEventListSummary() const {
    return follow(*localStorage_, localStorage_->showEventListSummary);
}
rx::Observable<bool> SettingsViewModel::naturalLanguageEventInputEnabled() const {
    return follow(*localStorage_, localStorage_->naturalLanguageEventInputEnabled);
}
rx::Observable<core::EventTitleParserLanguage>
SettingsViewModel::naturalLanguageEventInputLanguage() const {
    return followRaw(*localStorage_, localStorage_->naturalLanguageEventInputLanguage,
                     core::eventTitleParserLanguageFromRaw,
                     core::EventTitleParserLanguage::universal);
}
rx::Observable<int> SettingsViewModel::popoverTransparency() const {
    return follow(*localStorage_, localStorage_->transparencyLevel);
}
rx::Observable<int> SettingsViewModel::popoverMaterial() const {
    // The same stored level under a second name; the two outputs cannot differ.
    return popoverTransparency();
}
rx::Observable<double> SettingsViewModel::textScaling() const {
    return followScaling(*localStorage_, localStorage_->textScaling, 1);
}
rx::Observable<double> SettingsViewModel::calendarTextScaling() const {
    return followScaling(*localStorage_, localStorage_->calendarTextScaling, 1);
}
rx::Observable<EventDotsStyle> SettingsViewModel::eventDotsStyle() const {
    return followRaw(*localStorage_, localStorage_->eventDotsStyle, eventDotsStyleFromRaw,
                     EventDotsStyle::none);
}
rx::Observable<CalendarViewMode> SettingsViewModel::calendarAppViewMode() const {
    return followRaw(*localStorage_, localStorage_->calendarAppViewMode, calendarViewModeFromRaw,
                     CalendarViewMode::month);
}
rx::Observable<CalendarApp> SettingsViewModel::defaultCalendarApp() const {
    const Preference<QString>& app = localStorage_->defaultCalendarApp;
    // calendarAppFromStored answers a case directly and not an optional, so followRaw and its
    // fallback do not apply here.
    return followKey<CalendarApp>(*localStorage_, app.key(),
                                  [&app] { return calendarAppFromStored(app.value()); });
}
rx::Observable<AppearanceMode> SettingsViewModel::appearanceMode() const {
    const Preference<int>& mode = localStorage_->appearanceMode;
    // followRaw reads text preferences only, and this one is a number, so the same fallback is
    // spelled out here.
    return followKey<AppearanceMode>(*localStorage_, mode.key(), [&mode] {
        return appearanceModeFromRaw(mode.value()).value_or(AppearanceMode::automatic);
    });
}
rx::Observable<bool> SettingsViewModel::autoCheckForUpdates() const {
    return follow(*localStorage_, localStorage_->autoCheckForUpdates);
}
rx::Observable<bool> SettingsViewModel::isPresented() const {
    // Opening an already open window accepts true again; repeats are dropped, so subscribers hear
    // only real changes.
    return isPresented_.asObservable() | rx::distinctUntilChanged();
}

rx::Observable<QString> SettingsViewModel::calendarFolder() const {
    return follow(*localStorage_, localStorage_->localStorePath);
}
rx::Observable<QString> SettingsViewModel::contactsFolder() const {
    const LocalStorage& storage = *localStorage_;
    // This folder is read through its key and not through a Preference member, so the missing
    // value is handled here and becomes an empty path. The captured reference is to the storage
    // object itself and stays valid after the method returns.
    return followKey<QString>(storage, contactsFolderKey, [&storage] {
        return storage.string(contactsFolderKey).value_or(QString());
    });
}

} // namespace orvo::app
