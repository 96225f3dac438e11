/*
 * Merges clicks, keys, deep links and search text into one stream of selected days, and derives
 * from it and the settings what the popover and its windows show. The constructor opens the
 * inputs, then the wire methods join them; wireSelection runs first because wireInvites and
 * wireAgendaWindow read streams it assigns. Deep links and accepted suggestions go in through
 * selectDateObserver, so they meet the same same-day check as other selections. The latest day
 * also sits in selectedDateSubject_, where the plain methods read it without subscribing. Keys
 * enter at handleLocalShortcut, whose result says whether the key was used.
 */
#include "Tivani/Main/MainViewModel.h"

#include "Tivani/Dates/DateExtensions.h"
#include "Tivani/ReminderEditor/ReminderAction.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "Tivani/Settings/MainViewSettings.h"

#include "RoridoDizi/DeepLinks/DeepLink.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/rx/AsVoid.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/Concat.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Map.h"
#include "platform/rx/Matching.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Pipe.h"
#include "platform/rx/Scan.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/WithLatestFrom.h"

namespace orvo::app {

namespace rx = platform::rx;
using platform::CalendarComponent;
using platform::Date;
using platform::DateComponents;
using rx::Unit;
using Key = Keyboard::Key;
using Arrow = Keyboard::Key::Arrow;

namespace {

// A deep link's path longer than this is not read at all.
constexpr int maximumDeepLinkPathLength = 256;

// One move of the selection. The value is signed, so {month, -1} means one month back.
struct Step {
    CalendarComponent component;
    int value;
};

DateComponents amount(CalendarComponent component, int value) {
    DateComponents components;
    components.setValue(component, value);
    return components;
}

Key arrow(Arrow direction) { return Key::arrow(direction); }
Key command(const Key& key) { return Key::command(key); }
Key commandShift(const Key& key) { return Key::command(Key::shift(key)); }

// The steps the keys on the navigation stream take.
rx::Observable<Step> keySteps(const rx::Observable<Key>& navigation) {
    // Gives one stream that emits the same step whichever of the listed keys arrives, by filtering
    // the navigation stream once per key and merging the results.
    const auto stepOf = [navigation](std::initializer_list<Key> keys, Step step) {
        std::vector<rx::Observable<Step>> sources;
        for (const Key& key : keys)
            sources.push_back(navigation | rx::matching(key) | rx::map([step](const Key&) {
                                  return step;
                              }));
        return rx::merge(std::move(sources));
    };
    // Plain arrows move by a day or a week, Command by a month, Command-Shift by a year. The
    // groups share no key, so Command-Up gives {month, -1} and not a week step as well.
    return rx::merge(
        stepOf({arrow(Arrow::left)}, {CalendarComponent::day, -1}),
        stepOf({arrow(Arrow::right)}, {CalendarComponent::day, 1}),
        stepOf({arrow(Arrow::up)}, {CalendarComponent::weekOfMonth, -1}),
        stepOf({arrow(Arrow::down)}, {CalendarComponent::weekOfMonth, 1}),
        stepOf({command(arrow(Arrow::up)), command(arrow(Arrow::left))},
               {CalendarComponent::month, -1}),
        stepOf({command(arrow(Arrow::down)), command(arrow(Arrow::right))},
               {CalendarComponent::month, 1}),
        stepOf({commandShift(arrow(Arrow::up)), commandShift(arrow(Arrow::left))},
               {CalendarComponent::year, -1}),
        stepOf({commandShift(arrow(Arrow::down)), commandShift(arrow(Arrow::right))},
               {CalendarComponent::year, 1}));
}

// Compares the whole key, modifiers included, so Command-Shift-P is not taken for Command-P.
bool isBareCommandCharacter(const Key& key, QChar character) {
    return key == Key::command(Key::character(character));
}

// Has to cover the keys keySteps listens for, plus Backspace, which wireSelection turns into a
// return to now. An arrow combination left out here would not reach the navigation stream through
// handleLocalShortcut.
bool isNavigationKey(const Key& key) {
    for (Arrow direction : {Arrow::left, Arrow::right, Arrow::up, Arrow::down}) {
        const Key plain = arrow(direction);
        if (key == plain || key == command(plain) || key == commandShift(plain))
            return true;
    }
    return key == Key::backspace();
}

} // namespace

// The date provider and the settings are dereferenced during construction and again in later
// calls, so both must be set and outlive this object; openAgendaWindow may be empty. The argument
// is moved into dependencies_ first, which is why the other initialisers read the member and not
// the argument.
MainViewModel::MainViewModel(Dependencies dependencies)
    : dependencies_(std::move(dependencies)),
      selectedDateSubject_(dependencies_.dateProvider->now()),
      rememberedTimeZone_(dependencies_.dateProvider->calendar().timeZone()) {
    // The pipes must exist before the wire methods run, because those build their chains from the
    // output ends assigned here.
    auto selectDate = rx::pipe<Date>();
    selectDateObserver = selectDate.input;
    selectDate_ = selectDate.output;
    auto reset = rx::pipe<Unit>();
    resetObserver = reset.input;
    reset_ = reset.output;
    auto prevMonth = rx::pipe<Unit>();
    prevMonthObserver = prevMonth.input;
    prevMonth_ = prevMonth.output;
    auto nextMonth = rx::pipe<Unit>();
    nextMonthObserver = nextMonth.input;
    nextMonth_ = nextMonth.output;
    auto navigationPipe = rx::pipe<Key>();
    navigationObserver = navigationPipe.input;
    navigation = navigationPipe.output;
    auto disappear = rx::pipe<Unit>();
    viewDidDisappearObserver = disappear.input;
    viewDidDisappear_ = disappear.output;
    // The invitations flag is a subject and not a pipe because handleLocalShortcut needs its
    // current value and wireInvites writes false into it.
    showInvitesObserver = showInvitesSubject_.asObserver();
    showInvites = showInvitesSubject_.asObservable();
    // Text, focus and modifiers start with a value, unlike the pipes that carry events. The
    // suggestion's visibility in wireSearch needs a first focus value before it can emit.
    auto searchText = rx::pipe(QString());
    searchInputTextObserver = searchText.input;
    searchInputText = searchText.output;
    auto searchFocus = rx::pipe(false);
    searchInputFocusObserver = searchFocus.input;
    searchInputFocus_ = searchFocus.output;
    auto showSearch = rx::pipe<Unit>();
    showSearchInputObserver = showSearch.input;
    showSearchInput_ = showSearch.output;
    auto hideSearch = rx::pipe<Unit>();
    hideSearchInputObserver = hideSearch.input;
    hideSearchInput_ = hideSearch.output;
    auto accept = rx::pipe<Unit>();
    acceptSearchInputSuggestionObserver = accept.input;
    acceptSearchInputSuggestion_ = accept.output;
    auto links = rx::pipe<QUrl>();
    deeplinkObserver = links.input;
    deeplink_ = links.output;
    auto modifiers = rx::pipe(Qt::KeyboardModifiers());
    keyboardModifiersObserver = modifiers.input;
    keyboardModifiers = modifiers.output;
    auto openDate = rx::pipe<Date>();
    openCalendarDateObserver = openDate.input;
    openCalendarDate_ = openDate.output;
    auto open = rx::pipe<Unit>();
    openCalendarObserver = open.input;
    openCalendar_ = open.output;
    auto pin = rx::pipe<Unit>();
    togglePinObserver = pin.input;
    togglePin_ = pin.output;
    auto settingsTabs = rx::pipe<SettingsTab>();
    openSettingsObserver = settingsTabs.input;
    openSettingsRequests_ = settingsTabs.output;
    openSettings = openSettingsSubject_.asObservable();
    isSearchInputVisible = searchInputVisibleSubject_.asObservable();
    searchInputSuggestion = searchInputSuggestionSubject_.asObservable();
    isInvitesButtonVisible = dependencies_.hasPendingInvites;

    wireSelection();
    wireInvites();
    wireSearch();
    wireModifiers();
    wireDeepLinks();
    wirePinAndSettings();
    wireAgendaWindow();
}

MainViewModel::~MainViewModel() = default;

// Builds the selection in three layers: base dates that set the day outright, steps counted from
// the latest base, and a filter that drops a date on the day already selected.
void MainViewModel::wireSelection() {
    const ObservableDateProviding* dates = dependencies_.dateProvider;
    // Emits when the view disappears while preserveSelectedDate is off. With the setting on,
    // closing produces nothing here and the selection stays where it was.
    const auto keptSelections =
        viewDidDisappear_ | rx::withLatestFrom(dependencies_.settings->preserveSelectedDate())
        | rx::filter([](bool preserve) { return !preserve; }) | rx::asVoid();
    // startWith supplies the first refresh without waiting for an event, and the replay hands the
    // latest one to later subscribers such as wireInvites.
    refreshDate = rx::merge(keptSelections, dependencies_.dateProvider->calendarUpdated()
                                                 | rx::asVoid(),
                            dependencies_.didWake)
                  | rx::startWith(Unit{}) | rx::share(rx::ShareReplay::latest);

    // Reads the clock when the event arrives, not when the chain is built; otherwise a reset after
    // midnight would go back to the day before.
    const auto now = [dates](const auto&) { return dates->now(); };
    // At the start both the refresh and the deferred branch give now. The second falls on the same
    // day, so the filter below drops it. After that first date, concat goes on with the explicit
    // selections.
    const auto baseDates = rx::merge(
        rx::merge(reset_, refreshDate) | rx::map(now),
        navigation | rx::matching(Key::backspace()) | rx::map(now),
        rx::deferred([dates, selectDate = selectDate_] {
            return rx::concat(rx::just(dates->now()), selectDate);
        }));

    const auto steps = rx::merge(
        keySteps(navigation),
        prevMonth_ | rx::map([](Unit) { return Step{CalendarComponent::month, -1}; }),
        nextMonth_ | rx::map([](Unit) { return Step{CalendarComponent::month, 1}; }));

    // A new base discards the steps gathered on the old one. Within one base, scan adds to the
    // last result and not to the base: from the 10th, right, right and down give the 11th, the
    // 12th and the 19th.
    selectedDate =
        baseDates | rx::flatMapLatest([steps, dates](Date base) {
            return steps | rx::scan(base, [dates](Date last, const Step& step) {
                       // A step the calendar cannot compute leaves the date as it was, and the
                       // filter below then drops it as a repeat.
                       return dates->calendar()
                           .dateByAdding(step.component, step.value, last)
                           .value_or(last);
                   })
                   | rx::startWith(base);
        })
        | rx::scan(std::pair<std::optional<Date>, std::optional<Date>>{},
                   [this](const auto& previous, Date next) {
                       // first: the last date passed on; second: this one, or none.
                       const std::optional<Date> last = previous.second ? previous.second
                                                                        : previous.first;
                       // For dates on days A, A, A, B in one zone the state goes {none, A}, {A,
                       // none}, {A, none}, {A, B}, so A and B are each passed on once. The first
                       // field keeps A after a drop; without it the third A would look new.
                       if (last && isSameSelectedDay(*last, next))
                           return std::pair<std::optional<Date>, std::optional<Date>>{last,
                                                                                      std::nullopt};
                       // Recorded when a date passes, for isSameSelectedDay to compare with. After
                       // a zone change the next date gets through even on the same day, and from
                       // then on the new zone is the remembered one.
                       rememberedTimeZone_ = dependencies_.dateProvider->calendar().timeZone();
                       return std::pair<std::optional<Date>, std::optional<Date>>{last, next};
                   })
        | rx::compactMap([](const auto& pair) { return pair.second; })
        | rx::share(rx::ShareReplay::latest);
    // Keeps the shared chain subscribed for the life of the object and feeds the methods that read
    // the selection synchronously. Without it they would go on seeing the date from construction.
    disposeBag_.insert(selectedDate.subscribe(selectedDateSubject_.asObserver()));

    // True for today and later days, false for past ones: at day precision yesterday compares as
    // ascending against now. The time of day does not count, so today at 00:00 still shows the
    // button.
    isCreateButtonVisible = selectedDate | rx::map([dates](Date date) {
                                return dates->calendar().compare(date, dates->now(),
                                                                 CalendarComponent::day) !=
                                       platform::ComparisonResult::ascending;
                            })
                            | rx::distinctUntilChanged();
}

// The same instant can lie on different days in two zones: 23:30 in one is 00:30 the next day an
// hour further east. A changed zone therefore counts as a different day, even for equal dates, so
// that subscribers get the selection again.
bool MainViewModel::isSameSelectedDay(Date previous, Date next) {
    const platform::Calendar calendar = dependencies_.dateProvider->calendar();
    return calendar.timeZone() == rememberedTimeZone_ && calendar.isDateInSameDay(previous, next);
}

void MainViewModel::wireInvites() {
    // Escape arrives here because handleLocalShortcut forwards it while the invitations show. A
    // selection of the day already selected is dropped in wireSelection, so by itself it does not
    // hide them.
    const auto hide = rx::merge(
        rx::merge(reset_, refreshDate),
        navigation | rx::matching(Key::escape(), Key::backspace()) | rx::asVoid(),
        selectedDate | rx::asVoid(), viewDidDisappear_,
        dependencies_.hasPendingInvites | rx::filter([](bool pending) { return !pending; })
            | rx::asVoid());
    disposeBag_.insert(hide.subscribe([invites = showInvitesSubject_](Unit) {
        invites.onNext(false);
    }));
}

void MainViewModel::wireSearch() {
    const auto closing = rx::merge(hideSearchInput_, viewDidDisappear_);
    // The handlers hold copies of the subjects and not this. It works because a copied subject
    // shares its state with the member, which isSearchVisibleNow reads.
    disposeBag_.insert(showSearchInput_.subscribe(
        [visible = searchInputVisibleSubject_](Unit) { visible.onNext(true); }));
    disposeBag_.insert(closing.subscribe([visible = searchInputVisibleSubject_,
                                          text = searchInputTextObserver](Unit) {
        visible.onNext(false);
        // Clearing goes through the text input, so the suggestion is parsed again along with it
        // and a reopened field does not start with the old search.
        text.onNext(QString());
    }));

    const ObservableDateProviding* dates = dependencies_.dateProvider;
    // A parse that finds nothing is stored too, which clears the suggestion of an earlier text.
    // Keeping the result in a subject lets the Enter key look it up at once.
    disposeBag_.insert((searchInputText | rx::map([dates](const QString& text) -> Suggestion {
                            return DateSearchParser::parse(text, *dates);
                        })).subscribe([suggestions = searchInputSuggestionSubject_](
                                          const Suggestion& suggestion) {
        suggestions.onNext(suggestion);
    }));

    searchInputSuggestionText =
        searchInputSuggestion | rx::map([dates](const Suggestion& suggestion) {
            if (!suggestion)
                return std::optional<QString>();
            // Made anew for each suggestion from the calendar in force at that moment, so a change
            // of calendar or zone shows in the next text.
            platform::DateFormatter formatter(dates->calendar());
            formatter.setDateStyle(platform::DateStyle::long_);
            formatter.setTimeStyle(platform::DateStyle::none);
            return std::optional<QString>(formatter.string(suggestion->date));
        });

    // Needs focus, a visible field and a suggestion together. Typing from one text that parses to
    // another keeps the answer true and emits nothing new.
    isSearchInputSuggestionVisible =
        rx::combineLatest(searchInputFocus_, isSearchInputVisible, searchInputSuggestion)
        | rx::map([](const std::tuple<bool, bool, Suggestion>& state) {
              return std::get<0>(state) && std::get<1>(state) && std::get<2>(state).has_value();
          })
        | rx::distinctUntilChanged();

    disposeBag_.insert(acceptSearchInputSuggestion_.subscribe(
        [suggestions = searchInputSuggestionSubject_, select = selectDateObserver,
         text = searchInputTextObserver](Unit) {
            // Copied before anything is sent, because writing the text below runs the parser again
            // and replaces the value held by the subject.
            const Suggestion suggestion = suggestions.value();
            if (!suggestion)
                return;
            select.onNext(suggestion->date);
            text.onNext(suggestion->result);
        }));
}

void MainViewModel::wireModifiers() {
    // Modifiers held when the view goes or the application loses its active state would otherwise
    // stay recorded until the next change is reported.
    const auto cleared =
        rx::merge(viewDidDisappear_,
                  dependencies_.isAppActive | rx::filter([](bool active) { return !active; })
                      | rx::asVoid());
    disposeBag_.insert(cleared.subscribe(
        [modifiers = keyboardModifiersObserver](Unit) { modifiers.onNext({}); }));
}

void MainViewModel::wireDeepLinks() {
    const ObservableDateProviding* dates = dependencies_.dateProvider;
    // Links that deepLinkTarget turns down stop here, so they neither change the selection nor ask
    // for the popover.
    const auto targets = deeplink_ | rx::compactMap([dates](const QUrl& url) {
                             return deepLinkTarget(url, *dates);
                         })
                         | rx::share(rx::ShareReplay::latest);
    // A target without a day leaves the selection alone, while showMainPopover still emits for it.
    disposeBag_.insert(targets.subscribe([select = selectDateObserver](const DeepLinkTarget& t) {
        if (t.day)
            select.onNext(*t.day);
    }));
    // Through the same queue as the selection, so the popover is asked for once the day is
    // selected.
    showMainPopover = targets | rx::asVoid() | rx::observeOn(rx::CurrentThreadScheduler::instance())
                      | rx::share();
}

void MainViewModel::wirePinAndSettings() {
    // scan emits nothing before the first toggle, so startWith supplies the unpinned state that
    // combineLatest waits for.
    const auto userPin = togglePin_ | rx::scan(false, [](bool pinned, Unit) { return !pinned; })
                         | rx::startWith(false);
    // Presented settings pin the popover as well as the user's own toggle. The two are kept apart,
    // so closing the settings does not undo a pin the user set.
    pinnedObservable = rx::combineLatest(dependencies_.settings->isPresented(), userPin)
                       | rx::map([](const std::tuple<bool, bool>& pins) {
                             return std::get<0>(pins) || std::get<1>(pins);
                         })
                       | rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
    // Holds the shared stream connected from construction. Without a subscriber a toggle would be
    // lost, since togglePin_ stores no value and the count would begin again from false.
    disposeBag_.insert(pinnedObservable.subscribe([](bool) {}));
    const auto requests = openSettingsRequests_
                          | rx::withLatestFrom(pinnedObservable, [](SettingsTab tab, bool pinned) {
                                return SettingsRequest{tab, !pinned};
                            });
    disposeBag_.insert(requests.subscribe([settings = dependencies_.settings,
                                           out = openSettingsSubject_](const SettingsRequest& r) {
        // Must follow the building of the request: presenting the settings makes the pinned state
        // true, and a request built afterwards would carry shouldPresent false. As it is, an
        // unpinned popover gives {tab, true} and a pinned one {tab, false}.
        settings->toggleIsPresented(true);
        out.onNext(r);
    }));
}

void MainViewModel::wireAgendaWindow() {
    using Request = std::pair<Date, QString>;
    const auto atDay = openCalendarDate_ | rx::map([](Date date) {
                           return Request{date, QStringLiteral("day")};
                       });
    // Takes the day and the view mode as they stand when the request comes; later changes to
    // either open nothing. A request made before the settings have given a mode is dropped.
    const auto atSelection =
        openCalendar_
        | rx::withLatestFrom(rx::combineLatest(selectedDate,
                                               dependencies_.settings->calendarAppViewMode()),
                             [](Unit, const std::tuple<Date, CalendarViewMode>& latest) {
                                 return Request{std::get<0>(latest),
                                                rawValue(std::get<1>(latest))};
                             });
    // The scheduled job owns copies of the callback and the request, so it does not touch this
    // object when it runs. The bag holds the openings still waiting and cancels them when the
    // model is destroyed.
    disposeBag_.insert(rx::merge(atDay, atSelection)
                           .subscribe([open = dependencies_.openAgendaWindow,
                                       scheduler = dependencies_.mainScheduler,
                                       this](const Request& request) {
                               if (!open)
                                   return;
                               // The window opens after the key or click that asked for it.
                               pendingAgendaOpenings_.insert(scheduler->schedule(
                                   [open, request] { open(request.first, request.second); }));
                           }));
}

bool MainViewModel::isSearchVisibleNow() const { return searchInputVisibleSubject_.value(); }

std::vector<MainViewModel::CreateMenuItem> MainViewModel::createMenuItems() const {
    using Kind = CreateMenuItem::Kind;
    std::vector<CreateMenuItem> items{CreateMenuItem::make(Kind::newEvent)};
    const ObservableDateProviding& dates = *dependencies_.dateProvider;
    // Another day gives two entries, a new event and a new reminder. Today gives seven: the new
    // event, a separator and the five quick reminders.
    if (!dates.calendar().isDateInSameDay(selectedDateSubject_.value(), dates.now())) {
        items.push_back(CreateMenuItem::make(Kind::newReminder));
        return items;
    }
    items.push_back(CreateMenuItem::make(Kind::separator));
    // The entry carries its offset in the form that dateForNewReminder takes.
    for (const DateComponents& offset : quickReminderOffsets())
        items.push_back({Kind::quickReminder, ReminderAction::remind(offset).title(), offset});
    return items;
}

Date MainViewModel::dateForNewEvent() const {
    const ObservableDateProviding& dates = *dependencies_.dateProvider;
    const Date selected = selectedDateSubject_.value();
    const platform::Calendar calendar = dates.calendar();
    // The stored date may hold an earlier time of today, because a second date on the same day is
    // not passed on. The current time is therefore put in before rounding to the hour.
    if (calendar.isDateInSameDay(selected, dates.now()))
        return roundedToNext(withCurrentTime(selected, dates), CalendarComponent::hour, dates);
    // Other days start at 08:00:00. If the calendar finds no such time, the selected date is used
    // with the time it has.
    return calendar.dateBySettingTime(8, 0, 0, selected, platform::MatchingPolicy::nextTime)
        .value_or(selected);
}

Date MainViewModel::dateForNewReminder(const std::optional<DateComponents>& offset) const {
    if (!offset)
        return dateForNewEvent();
    const ObservableDateProviding& dates = *dependencies_.dateProvider;
    // Seconds are cut off before the offset is added: with today selected at 10:42:37, an offset
    // of 15 minutes gives 10:57:00.
    const Date atNow = withCurrentTime(selectedDateSubject_.value(), dates);
    return adding(startOf(atNow, CalendarComponent::minute, dates), *offset, dates);
}

void MainViewModel::select(int year, int month) {
    const ObservableDateProviding& dates = *dependencies_.dateProvider;
    const platform::Calendar calendar = dates.calendar();
    DateComponents fields;
    fields.year = year;
    fields.month = month;
    // With no day field the calendar builds the start of the month. Fields it cannot turn into a
    // date leave the selection unchanged.
    const std::optional<Date> first = calendar.date(fields);
    if (!first)
        return;
    const Date now = dates.now();
    // The current month selects today and not its first day: in mid May, choosing May gives today
    // and choosing June gives 1 June.
    if (calendar.isDate(*first, now, CalendarComponent::month))
        selectDateObserver.onNext(now);
    else
        selectDateObserver.onNext(*first);
}

bool MainViewModel::handleLocalShortcut(const Key& key) {
    // The Command shortcuts come before the search test, so they also work while the search field
    // is visible.
    if (isBareCommandCharacter(key, u'q')) {
        dependencies_.launchServices->terminate();
        return true;
    }
    if (isBareCommandCharacter(key, u',')) {
        openSettingsObserver.onNext(SettingsTab::general);
        return true;
    }
    if (isBareCommandCharacter(key, u'p')) {
        togglePinObserver.onNext(Unit{});
        return true;
    }
    if (isBareCommandCharacter(key, u'f')) {
        showSearchInputObserver.onNext(Unit{});
        return true;
    }
    if (isSearchVisibleNow()) {
        if (key == Key::enter() && searchInputSuggestionSubject_.value()) {
            acceptSearchInputSuggestionObserver.onNext(Unit{});
            return true;
        }
        if (key == Key::escape()) {
            hideSearchInputObserver.onNext(Unit{});
            return true;
        }
        // Other keys go back to the caller unused, so that arrows and Backspace can edit the
        // search text instead of moving the day.
        return false;
    }
    // Escape counts as used here only while the invitations show; otherwise the method returns
    // false for it.
    if (isNavigationKey(key) || (key == Key::escape() && showInvitesSubject_.value())) {
        navigationObserver.onNext(key);
        return true;
    }
    if (key == Key::enter()) {
        // Goes through the input that opens the agenda in "day" mode, whatever view mode the
        // settings hold.
        openCalendarDateObserver.onNext(selectedDateSubject_.value());
        return true;
    }
    MainViewSettings& settings = *dependencies_.settings;
    if (key == Key::option(Key::character(u'w'))) {
        // A setting with no value yet counts as off, so the first press turns it on.
        const bool shown = (settings.showWeekNumbers() | rx::lastValue()).value_or(false);
        settings.toggleWeekNumbers(!shown);
        return true;
    }
    if (key == Key::option(Key::character(u'd'))) {
        const bool shown = (settings.showDeclinedEvents() | rx::lastValue()).value_or(false);
        settings.toggleDeclinedEvents(!shown);
        return true;
    }
    return false;
}

const std::vector<DateComponents>& MainViewModel::quickReminderOffsets() {
    // Built on the first call and then shared by reference. The order here is the order in the
    // create menu.
    static const std::vector<DateComponents> offsets{
        amount(CalendarComponent::minute, 5), amount(CalendarComponent::minute, 15),
        amount(CalendarComponent::minute, 30), amount(CalendarComponent::hour, 1),
        amount(CalendarComponent::day, 1)};
    return offsets;
}

std::optional<MainViewModel::DeepLinkTarget>
MainViewModel::deepLinkTarget(const QUrl& url, const core::DateProviding& dateProvider) {
    // Measured in encoded form, where a space written as %20 counts as three characters. A path of
    // 256 passes and one of 257 is refused.
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.size() > maximumDeepLinkPathLength)
        return std::nullopt;
    if (url.host() == QLatin1String("date")) {
        // Empty sections are skipped, so /x/tomorrow/ gives "tomorrow". The text is decoded
        // because it goes to the parser that also reads the search field.
        const QString last = url.path(QUrl::FullyDecoded).section(u'/', -1, -1, QString::SectionSkipEmpty);
        const std::optional<DateSearchMatch> match = DateSearchParser::parse(last, dateProvider);
        if (!match)
            return std::nullopt;
        return DeepLinkTarget{match->date};
    }
    const std::optional<core::DeepLink::Route> route = core::DeepLink::parse(url);
    if (!route)
        return std::nullopt;
    const platform::Calendar calendar = dateProvider.calendar();
    switch (route->kind) {
    case core::DeepLink::Route::Kind::today:
        return DeepLinkTarget{dateProvider.now()};
    case core::DeepLink::Route::Kind::day: {
        // A day the calendar cannot build gives no target at all, so such a link does not bring up
        // the popover either.
        const std::optional<Date> day = route->day.date(calendar);
        if (!day)
            return std::nullopt;
        return DeepLinkTarget{*day};
    }
    case core::DeepLink::Route::Kind::event:
        return DeepLinkTarget{route->start};
    }
    return std::nullopt;
}

} // namespace orvo::app
