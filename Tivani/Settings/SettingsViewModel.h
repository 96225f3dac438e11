/*
 * Carries preferences between the settings pages and tray screens on one side and a key-value
 * store on the other. Inputs return nothing, so a caller learns the outcome of a change by
 * subscribing to the matching output. Streams that need more than a stored value, such as option
 * lists and labels, are kept as members and handed out by const accessors. Other option lists are
 * plain vectors held by the model and returned by reference. The collaborators arrive together in
 * one struct at construction, and the launcher and the store must be present before their
 * accessors are called.
 */
#pragma once

#include "Tivani/Services/CalendarApp.h"
#include "Tivani/Settings/AppearanceMode.h"
#include "Tivani/Settings/CalendarSettings.h"
#include "Tivani/Settings/EventEditorSettings.h"
#include "Tivani/Settings/MainViewSettings.h"
#include "Tivani/Settings/NextEventSettings.h"
#include "Tivani/Settings/StatusItemSettings.h"
#include "Tivani/MonthGrid/WeekDay.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatterStyles.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// Forward declarations are enough here because these types appear just as pointers, references and
// shared pointers. A source file that calls into them has to include their real headers.
class AutoLaunching;
class LocalStorageProvider;
class ObservableDateProviding;
class WorkspaceServiceProviding;

// The one front of the user's preferences: an input and an output per preference, and the
// streams and option lists the settings pages show. Every output gives the stored value at
// once and again after every write to its key, whoever wrote it; every input writes the store.
// The tray screens see it through the narrow settings interfaces it implements.
//
// Main thread only. The store, the auto-launcher and the date provider outlive the model and
// every stream taken from it.
class SettingsViewModel : public MainViewSettings,
                                public CalendarSettings,
                                public StatusItemSettings,
                                public NextEventSettings,
                                public EventEditorSettings {
public:
    // One row of the icon picker: the value to hand back to statusItemIconStyleObserver, and what
    // to show for it.
    struct IconStyleOption {
        StatusItemIconStyle style = StatusItemIconStyle::calendar;
        // Null until the date item's icon drawing is given (`Dependencies::iconPreview`).
        QImage image;
        QString title;
        // Equality takes in the image, and QImage compares pixel content when the data is not
        // shared. A redraw that gives the same picture therefore leaves two options equal, at the
        // cost of walking the pixels.
        friend bool operator==(const IconStyleOption&, const IconStyleOption&) = default;
    };
    // A row of the date style picker. The title is display text; the style is what goes back to
    // statusItemDateStyleObserver.
    struct DateFormatOption {
        // `none` stands for the custom pattern.
        platform::DateStyle style = platform::DateStyle::none;
        QString title;
        friend bool operator==(const DateFormatOption&, const DateFormatOption&) = default;
    };
    struct CalendarViewModeOption {
        CalendarViewMode mode = CalendarViewMode::month;
        QString title;
        friend bool operator==(const CalendarViewModeOption&,
                               const CalendarViewModeOption&) = default;
    };
    // Has no equality operator, unlike the options above: QIcon offers none, so a defaulted one
    // would be deleted. Tell two rows apart by their id.
    struct CalendarAppOption {
        CalendarApp id = CalendarApp::calendar;
        QIcon icon;
        QString name;
    };
    struct EventTitleParserLanguageOption {
        core::EventTitleParserLanguage language = core::EventTitleParserLanguage::universal;
        QString title;
    };

    // An aggregate whose pointers start as null, so a forgotten one compiles without complaint.
    // The launcher and the store must be set, since their accessors dereference them without a
    // check.
    struct Dependencies {
        AutoLaunching* autoLauncher = nullptr;
        // Shared with the model, which keeps its own reference in dateProvider_.
        std::shared_ptr<const ObservableDateProviding> dateProvider;
        // Asked once, while the model is made, which calendar applications are there.
        const WorkspaceServiceProviding* workspace = nullptr;
        LocalStorageProvider* localStorage = nullptr;
        platform::rx::SchedulerPtr scheduler;
        // The date item's icon in a style, for the icon picker; none shows the style's name.
        std::function<QImage(StatusItemIconStyle)> iconPreview;
    };

    // Takes the struct by value, so a caller can move the shared pointer and the drawing function
    // in instead of copying them.
    explicit SettingsViewModel(Dependencies dependencies);
    // Deleting the copies also keeps the compiler from declaring moves, so a model stays at one
    // address for life. References returned by the option list accessors rely on that.
    SettingsViewModel(const SettingsViewModel&) = delete;
    SettingsViewModel& operator=(const SettingsViewModel&) = delete;

    // --- inputs ---
    void toggleAutoLaunch(bool value);
    void toggleLaunchAgent(bool value);
    void toggleStatusItemIcon(bool value);
    void toggleStatusItemDate(bool value);
    void toggleStatusItemLunarDate(bool value);
    void statusItemBackgroundStyleObserver(StatusItemBackgroundStyle value);
    void toggleOpenOnHover(bool value);
    void statusItemTextScalingObserver(double value);
    void statusItemIconStyleObserver(StatusItemIconStyle value);
    // Takes the enum, while statusItemDateStyle() gives an unsigned number. A page that matches
    // the current value to a row has to convert between the two.
    void statusItemDateStyleObserver(platform::DateStyle value);
    // The pattern that goes with the style `none`. A page can show its effect beforehand with
    // customFormatPreview.
    void statusItemDateFormatObserver(const QString& value);
    void toggleEventStatusItem(bool value);
    void toggleEventStatusItemTitle(bool value);
    void toggleEventStatusItemIgnoreMaybe(bool value);
    void eventStatusItemCheckRangeObserver(int value);
    void toggleEventStatusItemFlashing(bool value);
    void toggleEventStatusItemSound(bool value);
    void toggleEventStatusItemAttentionStartAt5min(bool value);
    void toggleFullScreenEvent(bool value);
    void eventStatusItemTextScalingObserver(double value);
    void eventStatusItemLengthObserver(int value);
    void toggleEventStatusItemDetectNotch(bool value);
    void eventStatusItemNotchLengthObserver(int value);
    void calendarScalingObserver(double value);
    // This input and the next carry no value: the caller asks for a step back or forward and reads
    // the resulting day from firstWeekday().
    void firstWeekdayPrevObserver();
    void firstWeekdayNextObserver();
    void weekCountObserver(int value);
    // Takes the day's index rather than an on or off value, so the caller does not say which state
    // it wants. The resulting list comes out of highlightedWeekdays().
    void toggleHighlightedWeekday(int weekdayIndex);
    void toggleMonthOutline(bool value);
    // Part of a base interface, as are the other inputs marked `override`, so a screen holding
    // just that interface can change the preference too.
    void toggleWeekNumbers(bool value) override;
    void toggleLunarCalendar(bool value);
    void toggleDeclinedEvents(bool value) override;
    void togglePreserveSelectedDate(bool value);
    void toggleDateHoverOption(bool value);
    void toggleMap(bool value);
    void togglePastEvents(bool value);
    void toggleOverdueReminders(bool value);
    void futureEventsDaysObserver(int value);
    void toggleAllDayEvents(bool value);
    void toggleAllDayDetails(bool value);
    void toggleRecurrenceIndicator(bool value);
    void toggleForceLocalTimeZone(bool value);
    void toggleEventListSummary(bool value);
    void toggleNaturalLanguageEventInput(bool value);
    void naturalLanguageEventInputLanguageObserver(core::EventTitleParserLanguage value);
    // The number may come back changed, because popoverTransparency() limits it on reading: a
    // stored 9 is given as 5, a stored -2 as 0.
    void transparencyObserver(int value);
    void textScalingObserver(double value);
    void calendarTextScalingObserver(double value);
    void eventDotsStyleObserver(EventDotsStyle value);
    void calendarAppViewModeObserver(CalendarViewMode value);
    void defaultCalendarAppObserver(CalendarApp value);
    void appearanceModeObserver(AppearanceMode value);
    void toggleAutoCheckForUpdates(bool value);
    // Belongs to isPresented_, which starts at false in each new model.
    void toggleIsPresented(bool value) override;
    // The folders of the local calendars ("orvo.localStore.path", read at start) and of the
    // contacts ("orvo.contacts.folder"); empty: the application's own folder.
    void calendarFolderObserver(const QString& path);
    void contactsFolderObserver(const QString& path);

    // --- outputs ---
    platform::rx::Observable<bool> autoLaunch() const;
    platform::rx::Observable<bool> launchAgent() const;
    // Outputs marked `override` are virtual in a base interface. Changing such a signature means
    // changing the interface and whatever else implements it.
    platform::rx::Observable<bool> showStatusItemIcon() const override;
    platform::rx::Observable<bool> showStatusItemDate() const override;
    platform::rx::Observable<bool> showStatusItemLunarDate() const override;
    platform::rx::Observable<StatusItemBackgroundStyle> statusItemBackgroundStyle() const override;
    platform::rx::Observable<bool> openOnHover() const;
    platform::rx::Observable<StatusItemIconStyle> statusItemIconStyle() const override;
    // 0 (the custom pattern) to 4; a larger stored number reads as 4.
    platform::rx::Observable<unsigned> statusItemDateStyle() const override;
    // Each emission is a complete list that replaces the one before, not a difference to apply to
    // it.
    platform::rx::Observable<std::vector<IconStyleOption>> iconStyleOptions() const;
    platform::rx::Observable<std::vector<DateFormatOption>> dateFormatOptions() const;
    platform::rx::Observable<QString> statusItemDateFormat() const override;
    platform::rx::Observable<bool> showEventStatusItem() const override;
    platform::rx::Observable<bool> showEventStatusItemTitle() const override;
    // No input of this class sets this list, nor that of holidayCalendars(). Both follow writes
    // made directly to the store.
    platform::rx::Observable<QStringList> hiddenEventStatusItemTitleCalendars() const override;
    platform::rx::Observable<double> statusItemTextScaling() const override;
    platform::rx::Observable<bool> eventStatusItemIgnoreMaybe() const override;
    platform::rx::Observable<int> eventStatusItemCheckRange() const override;
    // Text for the page to show beside the control; eventStatusItemCheckRange() gives the number
    // itself.
    platform::rx::Observable<QString> eventStatusItemCheckRangeLabel() const;
    platform::rx::Observable<bool> eventStatusItemFlashing() const override;
    platform::rx::Observable<bool> eventStatusItemSound() const override;
    platform::rx::Observable<bool> eventStatusItemAttentionStartAt5min() const override;
    platform::rx::Observable<bool> showFullScreenEvent() const override;
    platform::rx::Observable<double> eventStatusItemTextScaling() const override;
    platform::rx::Observable<int> eventStatusItemLength() const override;
    platform::rx::Observable<bool> eventStatusItemDetectNotch() const override;
    platform::rx::Observable<int> eventStatusItemNotchLength() const override;
    platform::rx::Observable<double> calendarScaling() const override;
    platform::rx::Observable<int> firstWeekday() const;
    platform::rx::Observable<int> weekCount() const override;
    platform::rx::Observable<QList<int>> highlightedWeekdays() const override;
    // Ready-made rows, where highlightedWeekdays() gives bare indexes. They depend on the
    // highlighted days, the first weekday and the calendar, so a new list can be due although the
    // highlighted days stay the same.
    platform::rx::Observable<std::vector<WeekDay>> highlightedWeekdaysOptions() const;
    platform::rx::Observable<bool> showMonthOutline() const override;
    platform::rx::Observable<bool> showWeekNumbers() const override;
    platform::rx::Observable<bool> showLunarCalendar() const override;
    platform::rx::Observable<QStringList> holidayCalendars() const override;
    platform::rx::Observable<bool> showDeclinedEvents() const override;
    platform::rx::Observable<bool> preserveSelectedDate() const override;
    platform::rx::Observable<bool> dateHoverOption() const override;
    platform::rx::Observable<bool> showMap() const override;
    platform::rx::Observable<bool> showPastEvents() const override;
    platform::rx::Observable<bool> showOverdueReminders() const override;
    platform::rx::Observable<int> futureEventsDays() const override;
    platform::rx::Observable<QString> futureEventsStepperLabel() const;
    platform::rx::Observable<bool> showAllDayEvents() const override;
    platform::rx::Observable<bool> showAllDayDetails() const override;
    platform::rx::Observable<bool> showRecurrenceIndicator() const override;
    platform::rx::Observable<bool> forceLocalTimeZone() const override;
    platform::rx::Observable<bool> showEventListSummary() const;
    platform::rx::Observable<bool> naturalLanguageEventInputEnabled() const override;
    platform::rx::Observable<core::EventTitleParserLanguage>
    naturalLanguageEventInputLanguage() const override;
    // 0 to 5, a stored number outside read as the nearer end.
    platform::rx::Observable<int> popoverTransparency() const;
    // The popover's background level, the same 0 to 5.
    platform::rx::Observable<int> popoverMaterial() const override;
    platform::rx::Observable<double> textScaling() const;
    platform::rx::Observable<double> calendarTextScaling() const override;
    platform::rx::Observable<EventDotsStyle> eventDotsStyle() const override;
    platform::rx::Observable<CalendarViewMode> calendarAppViewMode() const override;
    // The stored choice, which is separate from calendarAppOptions(). Those were looked up once at
    // construction, so a page should allow for a chosen application that has no row.
    platform::rx::Observable<CalendarApp> defaultCalendarApp() const;
    platform::rx::Observable<AppearanceMode> appearanceMode() const;
    platform::rx::Observable<bool> autoCheckForUpdates() const;
    platform::rx::Observable<bool> isPresented() const override;
    // Follows a change at once, although the calendars' path is read at start. The folder shown
    // here can therefore differ from the one in use until the next start.
    platform::rx::Observable<QString> calendarFolder() const;
    platform::rx::Observable<QString> contactsFolder() const;

    // Public so that other code can use the same key without repeating the text. Being `inline`,
    // it is one object across all source files and needs no separate definition. Changing the text
    // would leave folders already stored under the old key unread.
    static inline const QString contactsFolderKey = QStringLiteral("orvo.contacts.folder");

    // --- option lists ---
    const std::vector<CalendarViewModeOption>& calendarAppViewModeOptions() const;
    // This list and the next are returned by reference to a member, so the reference is valid as
    // long as the model. Copy the list to keep it longer.
    const std::vector<CalendarAppOption>& calendarAppOptions() const { return calendarAppOptions_; }
    const std::vector<EventTitleParserLanguageOption>& eventTitleParserLanguageOptions() const {
        return eventTitleParserLanguageOptions_;
    }
    // A sample in ICU pattern letters: abbreviated weekday, day without a leading zero,
    // abbreviated month, four-digit year. In English, 5 March 2024 comes out as "Tue 5 Mar 2024".
    static QString dateFormatPlaceholder() { return QStringLiteral("E d MMM yyyy"); }
    // Today written with a custom pattern, as the date item writes it; "???" for a pattern
    // ICU refuses.
    QString customFormatPreview(const QString& pattern) const;

    // Const here covers the model's own pointer, not what it points to, so a caller with a const
    // model can still change the launcher. The same holds for localStorage().
    AutoLaunching& autoLauncher() const { return *autoLauncher_; }
    LocalStorageProvider& localStorage() const { return *localStorage_; }
    const platform::rx::SchedulerPtr& scheduler() const { return scheduler_; }

    // The options for a calendar, as the streams compute them on each change of it.
    static std::vector<DateFormatOption> makeDateFormatOptions(const platform::Calendar& calendar,
                                                               platform::Date now);
    // Static, so it has no model to read from: the days, the first weekday and the calendar all
    // come as arguments. It can be called with a chosen calendar and no store at hand.
    static std::vector<WeekDay> makeWeekdays(const QList<int>& highlighted, int firstWeekday,
                                             const platform::Calendar& calendar);

private:
    // Static, with the workspace passed in, because the model keeps no pointer to it. The argument
    // is null when the dependency was left at its default.
    static std::vector<CalendarAppOption>
    findCalendarApps(const WorkspaceServiceProviding* workspace);
    // Not static, so it can read the model's fields. If it is called from the initialiser list,
    // just the fields declared above the one being set are ready.
    std::vector<EventTitleParserLanguageOption> makeLanguageOptions() const;
    // Sets up the stream members below. It has to run before an accessor hands one out, and
    // calendarTrigger_ has to exist before the streams that recompute on a calendar change.
    void buildDerivedStreams();

    // Not owned. Members are initialised in the order declared here, whatever the initialiser list
    // says, and destroyed in reverse. The streams below thus go before the scheduler and the date
    // provider, which a reordering could upset.
    AutoLaunching* autoLauncher_;
    std::shared_ptr<const ObservableDateProviding> dateProvider_;
    LocalStorageProvider* localStorage_;
    platform::rx::SchedulerPtr scheduler_;
    // May be empty. Calling an empty std::function throws std::bad_function_call, so test it
    // before each use.
    std::function<QImage(StatusItemIconStyle)> iconPreview_;

    // Held in memory by the model. A behaviour relay gives its latest value to a new subscriber at
    // once, so the first one sees false until a change is made.
    platform::rx::BehaviorRelay<bool> isPresented_{false};
    // Carries no data, just the news that something about the calendar changed; a stream built on
    // it has to fetch the current calendar itself.
    platform::rx::Observable<platform::rx::Unit> calendarTrigger_;
    // This stream and those after it are stored, so repeated calls to an accessor return the same
    // one instead of composing a new chain.
    platform::rx::Observable<std::vector<IconStyleOption>> iconStyleOptions_;
    platform::rx::Observable<std::vector<DateFormatOption>> dateFormatOptions_;
    platform::rx::Observable<QString> checkRangeLabel_;
    platform::rx::Observable<QString> futureEventsLabel_;
    platform::rx::Observable<std::vector<WeekDay>> weekdayOptions_;
    // Empty until the list is first asked for. It is `mutable` so that the const accessor can fill
    // it, and there is no lock around that, which is one reason to stay on the main thread.
    // Resetting it would invalidate references already given out.
    mutable std::optional<std::vector<CalendarViewModeOption>> calendarAppViewModeOptions_;
    // Holds what findCalendarApps returned, so an application installed later appears when a new
    // model is made.
    std::vector<CalendarAppOption> calendarAppOptions_;
    std::vector<EventTitleParserLanguageOption> eventTitleParserLanguageOptions_;
};

} // namespace orvo::app
