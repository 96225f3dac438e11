#pragma once

#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Popover/DateSearchParser.h"
#include "Tivani/Settings/SettingsTab.h"
#include "Tivani/Windows/Keyboard.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/TimeZone.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QString>
#include <QUrl>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

namespace orvo::app {

class LaunchServiceProviding;
class MainViewSettings;

// The state of the popover's main screen around the month grid: the selected day and how
// buttons, keys, deep links and the search field move it; when it falls back to today; the
// search field and its date suggestion; the create and invitations buttons; the pin; the
// requests for the settings and agenda windows; and which keys the popover consumes.
// Main thread only.
class MainViewModel {
public:
    struct CreateMenuItem {
        enum class Kind { newEvent, newReminder, quickReminder, separator };
        Kind kind = Kind::newEvent;
        QString title;
        platform::DateComponents offset;

        static CreateMenuItem make(Kind kind) { return {kind, {}, {}}; }
        friend bool operator==(const CreateMenuItem&, const CreateMenuItem&) = default;
    };

    struct SettingsRequest {
        SettingsTab tab;
        bool shouldPresent;
        friend bool operator==(const SettingsRequest&, const SettingsRequest&) = default;
    };

    using Suggestion = std::optional<DateSearchMatch>;
    // Opens the agenda window at a day in a mode named by its raw value ("day", "week"…).
    using OpenAgendaWindow = std::function<void(platform::Date, const QString& mode)>;

    struct Dependencies {
        const ObservableDateProviding* dateProvider = nullptr;
        MainViewSettings* settings = nullptr;
        // The application's active state, current value first.
        platform::rx::Observable<bool> isAppActive;
        platform::rx::Observable<bool> hasPendingInvites;
        // One value each time the computer wakes from sleep.
        platform::rx::Observable<platform::rx::Unit> didWake;
        LaunchServiceProviding* launchServices = nullptr;
        OpenAgendaWindow openAgendaWindow;
        // Where the agenda window is opened, after the emission that asked for it.
        platform::rx::ImmediateSchedulerPtr mainScheduler;
    };

    explicit MainViewModel(Dependencies dependencies);
    ~MainViewModel();
    MainViewModel(const MainViewModel&) = delete;
    MainViewModel& operator=(const MainViewModel&) = delete;

    // --- inputs ---
    platform::rx::Observer<platform::Date> selectDateObserver;
    platform::rx::Observer<platform::rx::Unit> resetObserver;
    platform::rx::Observer<platform::rx::Unit> prevMonthObserver;
    platform::rx::Observer<platform::rx::Unit> nextMonthObserver;
    platform::rx::Observer<Keyboard::Key> navigationObserver;
    platform::rx::Observer<platform::rx::Unit> viewDidDisappearObserver;
    platform::rx::Observer<bool> showInvitesObserver;
    platform::rx::Observer<QString> searchInputTextObserver;
    platform::rx::Observer<bool> searchInputFocusObserver;
    platform::rx::Observer<platform::rx::Unit> showSearchInputObserver;
    platform::rx::Observer<platform::rx::Unit> hideSearchInputObserver;
    platform::rx::Observer<platform::rx::Unit> acceptSearchInputSuggestionObserver;
    platform::rx::Observer<QUrl> deeplinkObserver;
    platform::rx::Observer<Qt::KeyboardModifiers> keyboardModifiersObserver;
    platform::rx::Observer<platform::Date> openCalendarDateObserver;
    platform::rx::Observer<platform::rx::Unit> openCalendarObserver;
    platform::rx::Observer<platform::rx::Unit> togglePinObserver;
    platform::rx::Observer<SettingsTab> openSettingsObserver;

    // --- outputs ---
    platform::rx::Observable<Keyboard::Key> navigation;
    platform::rx::Observable<platform::Date> selectedDate;
    platform::rx::Observable<platform::rx::Unit> refreshDate;
    platform::rx::Observable<bool> showInvites;
    platform::rx::Observable<QString> searchInputText;
    platform::rx::Observable<Suggestion> searchInputSuggestion;
    platform::rx::Observable<std::optional<QString>> searchInputSuggestionText;
    platform::rx::Observable<bool> isSearchInputSuggestionVisible;
    platform::rx::Observable<bool> isSearchInputVisible;
    platform::rx::Observable<bool> isCreateButtonVisible;
    platform::rx::Observable<bool> isInvitesButtonVisible;
    platform::rx::Observable<platform::rx::Unit> showMainPopover;
    platform::rx::Observable<Qt::KeyboardModifiers> keyboardModifiers;
    platform::rx::Observable<bool> pinnedObservable;
    platform::rx::Observable<SettingsRequest> openSettings;
    // Set by the popover's event list while an event's details show as a modal.
    platform::rx::BehaviorSubject<bool> isShowingDetailsModal{false};

    // --- operations ---
    std::vector<CreateMenuItem> createMenuItems() const;
    platform::Date dateForNewEvent() const;
    platform::Date dateForNewReminder(const std::optional<platform::DateComponents>& offset) const;
    void select(int year, int month);
    // True when the popover consumes the key.
    bool handleLocalShortcut(const Keyboard::Key& key);

    // The five offsets of the quick reminders: 5, 15 and 30 minutes, 1 hour, 1 day.
    static const std::vector<platform::DateComponents>& quickReminderOffsets();
    // The day a deep link names, if it names one; `hasDay` false for links that only ask for
    // the popover (an event without its start). None for links that are not ours.
    struct DeepLinkTarget {
        std::optional<platform::Date> day;
    };
    static std::optional<DeepLinkTarget> deepLinkTarget(const QUrl& url,
                                                        const core::DateProviding& dateProvider);

private:
    void wireSelection();
    void wireInvites();
    void wireSearch();
    void wireModifiers();
    void wireDeepLinks();
    void wirePinAndSettings();
    void wireAgendaWindow();
    bool isSameSelectedDay(platform::Date previous, platform::Date next);
    bool isSearchVisibleNow() const;

    Dependencies dependencies_;
    platform::rx::Observable<platform::Date> selectDate_;
    platform::rx::Observable<platform::rx::Unit> reset_;
    platform::rx::Observable<platform::rx::Unit> prevMonth_;
    platform::rx::Observable<platform::rx::Unit> nextMonth_;
    platform::rx::Observable<platform::rx::Unit> viewDidDisappear_;
    platform::rx::Observable<platform::rx::Unit> showSearchInput_;
    platform::rx::Observable<platform::rx::Unit> hideSearchInput_;
    platform::rx::Observable<platform::rx::Unit> acceptSearchInputSuggestion_;
    platform::rx::Observable<QUrl> deeplink_;
    platform::rx::Observable<platform::Date> openCalendarDate_;
    platform::rx::Observable<platform::rx::Unit> openCalendar_;
    platform::rx::Observable<bool> searchInputFocus_;
    platform::rx::Observable<platform::rx::Unit> togglePin_;
    platform::rx::Observable<SettingsTab> openSettingsRequests_;
    platform::rx::PublishSubject<SettingsRequest> openSettingsSubject_;
    platform::rx::BehaviorSubject<bool> searchInputVisibleSubject_{false};
    platform::rx::BehaviorSubject<platform::Date> selectedDateSubject_;
    platform::rx::BehaviorSubject<Suggestion> searchInputSuggestionSubject_{std::nullopt};
    platform::rx::BehaviorSubject<bool> showInvitesSubject_{false};
    platform::TimeZone rememberedTimeZone_;
    platform::rx::DisposeBag pendingAgendaOpenings_;
    // Last, so that every binding ends before the subjects it feeds.
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
