/*
 * Runs one countdown item, for events or for reminders. Settings and calendar changes trigger a
 * fetch, the fetched list is filtered into a pool, and a run over that pool schedules its own next
 * choice; the results form tick_. What depends on the clock, such as the countdown, background and
 * chime, reads tick_. The title, bar and alert read nextEvent_, which passes on only changed
 * choices. Skips from menus, details and alerts return through actionCallback_ and skipRequests_
 * to the skipped list, which is an input of the filter, so a skip leads to a new choice.
 */
#include "Tivani/NextEvent/NextEventViewModel.h"

#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/NextEvent/NextEventAttention.h"
#include "Tivani/NextEvent/NextEventGroup.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/rx/Batch.h"
#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Empty.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Repeat.h"
#include "platform/rx/Share.h"
#include "platform/rx/SkipNil.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/Take.h"
#include "platform/rx/Throttle.h"
#include "platform/rx/WithLatestFrom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <tuple>

namespace orvo::app {

namespace rx = platform::rx;
using platform::CalendarComponent;

namespace {

constexpr auto second = std::chrono::seconds(1);
// Long enough to gather skips sent one after another, so that the list changes once and the choice
// is made anew once.
constexpr auto skipBatch = std::chrono::milliseconds(1);
// How far before today the reminder query begins. It bounds the overdue reminders too, for these
// are picked out of the fetched list.
constexpr int reminderLookBackDays = 7;

bool isAwaitingAnswer(const core::EventModel& event) {
    return event.type.eventStatus() == core::EventStatus::pending;
}

} // namespace

QString NextEventViewModel::itemName(NextEventType type) {
    return type == NextEventType::reminder ? StatusItemName::reminder : StatusItemName::event;
}

NextEventViewModel::NextEventViewModel(NextEventType type, Services services)
    : type_(type), localStorage_(services.localStorage), settings_(services.settings),
      dateProvider_(std::move(services.dateProvider)), calendarService_(services.calendarService),
      workspace_(services.workspace), screenProvider_(services.screenProvider),
      isShowingDetailsModal_(std::move(services.isShowingDetailsModal)),
      scheduler_(std::move(services.scheduler)),
      nextEventCalendars_(std::move(services.nextEventCalendars)),
      details_(std::move(services.details)) {
    // One shared range serves both the query and the choice, so the hours fetched and the hours
    // searched come from the same value.
    const auto range = checkRange();
    tick_ = ticks(fetchedEvents(range), range);
    // tick_ repeats each second while an event is chosen; only a changed choice goes on to
    // nextEvent_. The subscription lasts as long as the model, so the shared ticks keep running
    // even when no output is being watched.
    disposeBag_.insert((tick_ | rx::distinctUntilChanged())
                           .subscribe([subject = nextEvent_](const std::optional<NextEvent>& next) {
                               subject.onNext(next);
                           }));

    // Skips arriving together form one batch; the list keeps the latest ten.
    disposeBag_.insert(
        (skipRequests_.asObservable() | rx::batch(skipBatch, scheduler_))
            .subscribe([subject = skippedEvents_](const std::vector<core::EventModel>& events) {
                std::vector<SkippedOccurrence> list = subject.value();
                for (const core::EventModel& event : events)
                    list.push_back({event.externalId, event.start});
                // New entries go to the end, so the oldest are at the front: with a limit of ten,
                // a list of twelve loses its first two.
                if (list.size() > skippedLimit)
                    list.erase(list.begin(), list.end() - std::ptrdiff_t(skippedLimit));
                subject.onNext(list);
            }));

    // Of what the menus, details, list and alert report, only an event's Skip is left to do.
    disposeBag_.insert(actionCallback_.asObservable().subscribe(
        [skips = skipRequests_](const ContextCallbackAction& reported) {
            // Null when the report is about something other than an event action; such reports are
            // passed over.
            const EventAction* action = reported.eventAction();
            if (action && action->kind() == EventAction::Kind::skip)
                skips.onNext(reported.event);
        }));

    // The three builders below read tick_ or nextEvent_ while they assemble their streams, so
    // tick_ must have been assigned by this point.
    buildOutputs();
    buildChime(services.soundPlayer);
    buildFullScreenTrigger();
    disposeBag_.insert(mirrorStatusItemPosition(itemName(type_), localStorage_));
}

rx::Observable<int> NextEventViewModel::checkRange() const {
    // Hand-edited preferences may hold anything: the settings page's bounds hold here too.
    return settings_.eventStatusItemCheckRange() | rx::map(NextEventChoice::clampedCheckRange) |
           rx::throttle(second, scheduler_) | rx::share(rx::ShareReplay::latest);
}

rx::Observable<NextEventViewModel::Events>
NextEventViewModel::fetchedEvents(const rx::Observable<int>& range) const {
    auto dateProvider = dateProvider_;
    // Captured as a plain pointer, so the calendar service has to outlive the stream.
    CalendarServiceProviding* service = &calendarService_;
    const NextEventType type = type_;
    using Query = std::tuple<bool, int, QStringList>;
    // The two repeat steps send the latest query again when the calendar data or the calendar
    // itself changes, though no setting did. flatMapLatest then drops the answer to an older query
    // that is still under way.
    return rx::combineLatest(settings_.showEventStatusItem(), range, nextEventCalendars_) |
           rx::repeat(calendarService_.changeObservable()) |
           rx::repeat(dateProvider_->calendarUpdated()) |
           rx::flatMapLatest([dateProvider, service,
                              type](const Query& query) -> rx::Observable<Events> {
               const auto& [shown, hours, calendars] = query;
               // A switched-off item still gives a list, an empty one: the stages after this then
               // find nothing to choose, and the service isn't asked.
               if (!shown)
                   return rx::just(Events{});
               const platform::Calendar calendar = dateProvider->calendar();
               const platform::Date today = calendar.startOfDay(dateProvider->now());
               // The end is counted from midnight, not from now, and the extra 24 hours make up
               // for the part of the day already gone. At 23:00 with a range of 2 hours the choice
               // looks as far as 01:00, and the query reaches 02:00 tomorrow.
               const auto end = calendar.dateByAdding(CalendarComponent::hour, hours + 24, today);
               platform::Date start = today;
               if (type == NextEventType::reminder)
                   start =
                       calendar.dateByAdding(CalendarComponent::day, -reminderLookBackDays, today)
                           .value_or(today);
               // A failed query keeps the list shown and waits for the next trigger.
               return service->events(start, end.value_or(today), calendars).asObservable() |
                      rx::catchError([](std::exception_ptr) { return rx::empty<Events>(); });
           }) |
           rx::share(rx::ShareReplay::latest);
}

namespace {

using Pool = std::tuple<std::vector<core::EventModel>, std::vector<core::EventModel>, int>;

// A sleep this long is checked again: timers keep shorter delays exactly.
constexpr std::chrono::milliseconds longestSleep = std::chrono::hours(1);

// The choice over a pool, made now and again every second while there is one (its countdown
// runs in the panel); while there is none, again only when an event comes within the range,
// so an idle panel sleeps. Each choice schedules the next; `pending` holds that one.
struct ChoiceRun : std::enable_shared_from_this<ChoiceRun> {
    ChoiceRun(Pool chosenFrom, std::shared_ptr<const ObservableDateProviding> dates,
              rx::SchedulerPtr on, NextEventChoice::GroupMaker grouping,
              rx::Observer<std::optional<NextEvent>> to)
        : pool(std::move(chosenFrom)), dateProvider(std::move(dates)), scheduler(std::move(on)),
          makeGroup(std::move(grouping)), observer(std::move(to)) {}

    // With neither a choice nor a candidate date no timer is set: the run then stays quiet until a
    // new pool replaces it with another run.
    void choose() {
        const auto& [eligibleEvents, overdueEvents, hours] = pool;
        const platform::Date now = dateProvider->now();
        std::optional<NextEvent> chosen =
            NextEventChoice::choose(eligibleEvents, overdueEvents, hours, now, makeGroup);
        if (chosen) {
            chooseAgainAfter(second);
        } else if (const auto comes =
                       NextEventChoice::nextCandidateDate(eligibleEvents, hours, now)) {
            // Rounded up to the millisecond, since waking a fraction too early would find the
            // event still out of range and need one more round.
            const auto wait = std::chrono::milliseconds(
                static_cast<std::int64_t>(std::ceil(comes->secondsSince(now) * 1000)));
            // The lower bound keeps the delay positive when the moment is already here. The upper
            // one splits long waits: an event that comes within the range in three hours is
            // reached by three sleeps of one hour, each followed by a fresh look at the clock.
            chooseAgainAfter(std::clamp(wait, std::chrono::milliseconds(1), longestSleep));
        }
        // Sent last, because the value is moved away here and was needed above. The next run is
        // already held by pending, so ending the subscription in reply to this value cancels it.
        observer.onNext(std::move(chosen));
    }

    void chooseAgainAfter(rx::Duration delay) {
        // The run owns pending, and pending holds the scheduled action. A strong pointer in that
        // action would close a circle and keep the run alive after its subscription ended.
        std::weak_ptr<ChoiceRun> weak = weak_from_this();
        pending.set(scheduler->scheduleRelative(delay, [weak] {
            if (auto run = weak.lock())
                run->choose();
        }));
    }

    Pool pool;
    std::shared_ptr<const ObservableDateProviding> dateProvider;
    rx::SchedulerPtr scheduler;
    NextEventChoice::GroupMaker makeGroup;
    rx::Observer<std::optional<NextEvent>> observer;
    rx::SerialDisposable pending;
};

rx::Observable<std::optional<NextEvent>>
choices(const Pool& pool, const std::shared_ptr<const ObservableDateProviding>& dateProvider,
        const rx::SchedulerPtr& scheduler, const NextEventChoice::GroupMaker& makeGroup) {
    return rx::Observable<std::optional<NextEvent>>::create(
        [pool, dateProvider, scheduler, makeGroup](rx::Observer<std::optional<NextEvent>> o) {
            // Each subscription gets a run of its own, with its own timer.
            auto run =
                std::make_shared<ChoiceRun>(pool, dateProvider, scheduler, makeGroup, std::move(o));
            // The first choice is made during the subscription itself. It can't move into the
            // constructor: weak_from_this is empty until the shared pointer exists, so the timer
            // would find no run to continue.
            run->choose();
            // This capture is what keeps the run alive between ticks, as the timers hold it
            // weakly. Disposing cancels the waiting timer, and the run is freed with the
            // disposable.
            return rx::Disposables::create([run] { run->pending.dispose(); });
        });
}

} // namespace

rx::Observable<std::optional<NextEvent>>
NextEventViewModel::ticks(const rx::Observable<Events>& fetched,
                          const rx::Observable<int>& range) const {
    const NextEventType type = type_;
    auto dateProvider = dateProvider_;
    auto scheduler = scheduler_;
    // The filter runs when the list, the skips or the setting change, not on each tick, so the
    // work done every second is limited to the choice.
    const auto eligible =
        rx::combineLatest(fetched, skippedEvents_.asObservable(),
                          settings_.eventStatusItemIgnoreMaybe()) |
        rx::map([type](const std::tuple<Events, std::vector<SkippedOccurrence>, bool>& input) {
            const auto& [events, skipped, ignoreMaybe] = input;
            return NextEventChoice::eligible(type, events, skipped, ignoreMaybe);
        });
    const auto overdue =
        rx::combineLatest(fetched, settings_.showOverdueReminders()) |
        rx::map([type, dateProvider](const std::tuple<Events, bool>& input) {
            const auto& [events, shown] = input;
            // The clock is read when a list or the setting arrives. A calendar update repeats the
            // query and so brings a new list, judged by the day of that moment.
            return NextEventChoice::overdueReminders(type, events, shown, dateProvider->now(),
                                                     dateProvider->calendar());
        });
    // Captures the model itself, so this stream may run only while the model exists; the other
    // lambdas here hold copies of what they need.
    const auto makeGroup = [this](const Events& events) { return group(events); };
    // One fetch reaches this point twice, through the eligible and through the overdue list.
    // Dropping an equal pool avoids restarting the run for nothing; a differing pool ends the old
    // run and chooses at once. The final share lets all outputs live on a single timer.
    return rx::combineLatest(eligible, overdue, range) | rx::distinctUntilChanged() |
           rx::flatMapLatest([dateProvider, scheduler, makeGroup](const Pool& pool) {
               return choices(pool, dateProvider, scheduler, makeGroup);
           }) |
           rx::share(rx::ShareReplay::latest);
}

core::EventModel NextEventViewModel::group(const Events& events) const {
    const auto defaultCalendar = calendarService_.defaultCalendar(type_ == NextEventType::reminder
                                                                      ? CalendarEntityType::reminder
                                                                      : CalendarEntityType::event);
    // The list must not be empty: the fallback is evaluated even when the group has a value. The
    // choice keeps to this, as it asks for a group only with two or more events.
    return makeEventsGroup(type_, events, defaultCalendar, workspace_).value_or(events.front());
}

void NextEventViewModel::buildOutputs() {
    const NextEventType type = type_;
    auto dateProvider = dateProvider_;
    // Outputs built on this keep their last value when the event goes away, instead of turning
    // empty; hasEvent_ is what reports that there is none.
    const auto present = nextEvent_.asObservable() | rx::skipNil();

    const auto notchMode =
        rx::combineLatest(settings_.eventStatusItemDetectNotch() | rx::distinctUntilChanged(),
                          screenProvider_.hasNotchObservable()) |
        rx::map([](const std::tuple<bool, bool>& input) {
            // The shorter notch length is a matter of both: the setting must be on and a screen
            // must have a notch.
            return std::get<0>(input) && std::get<1>(input);
        }) |
        rx::distinctUntilChanged();

    using TitleInput = std::tuple<NextEvent, bool, QStringList, int, bool, int>;
    title_ =
        rx::combineLatest(present, settings_.showEventStatusItemTitle(),
                          settings_.hiddenEventStatusItemTitleCalendars(),
                          settings_.eventStatusItemLength(), notchMode,
                          settings_.eventStatusItemNotchLength()) |
        rx::map([type](const TitleInput& input) {
            const auto& [next, showTitle, hidden, length, notch, notchLength] = input;
            // One member in a hidden calendar is enough to hide the real title of the whole group.
            // The text then falls back to the count, which is also what stands there when titles
            // are switched off.
            const bool inHiddenCalendar = std::any_of(
                next.grouped.begin(), next.grouped.end(),
                [&calendars = hidden](const core::EventModel& event) {
                    return calendars.contains(event.calendar.id);
                });
            const QString base = showTitle && !inHiddenCalendar
                                     ? next.event.title
                                     : NextEventChoice::eventTitle(type, int(next.grouped.size()));
            // The cut comes after the choice between title and count, so the count text obeys the
            // length limit as well.
            return NextEventAttention::cutTitle(base, notch ? notchLength : length);
        }) |
        rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
    // A length of 0 cuts each title to the empty text, so it hides the title without a setting of
    // its own.
    isTitleVisible_ = title_ | rx::map([](const QString& text) { return !text.isEmpty(); }) |
                      rx::distinctUntilChanged();

    // One formatter is kept for the life of the stream instead of being made each second. It sits
    // behind a shared pointer because the countdown changes its allowed units, which a copy held
    // by a constant lambda would not permit.
    auto formatter = std::make_shared<platform::DateComponentsFormatter>(
        NextEventAttention::makeCountdownFormatter(dateProvider_->calendar()));
    // Reads tick_ and not nextEvent_, since the text moves on while the event stays the same.
    // Ticks that lead to the same text go no further, so the view isn't redrawn for them.
    time_ = tick_ | rx::skipNil() | rx::map([type, dateProvider, formatter](const NextEvent& next) {
                return NextEventAttention::countdown(next, type, dateProvider->now(),
                                                     dateProvider->calendar(), *formatter);
            }) |
            rx::distinctUntilChanged();

    barStyle_ = present | rx::map([](const NextEvent& next) {
                    return next.event.type.eventStatus() == core::EventStatus::maybe
                               ? EventBarStyle::bordered
                               : EventBarStyle::filled;
                }) |
                rx::distinctUntilChanged();
    barColor_ = present |
                rx::map([](const NextEvent& next) { return next.event.calendar.colorValue; }) |
                rx::distinctUntilChanged();
    isPending_ = present |
                 rx::map([](const NextEvent& next) { return isAwaitingAnswer(next.event); }) |
                 rx::distinctUntilChanged();

    using FlashInput = std::tuple<std::optional<NextEvent>, bool, bool>;
    // Needs every tick, as the blinking depends on the second, and also those without an event, so
    // that the colour can go back to clear.
    backgroundColor_ =
        rx::combineLatest(tick_, settings_.eventStatusItemFlashing(),
                          settings_.eventStatusItemAttentionStartAt5min()) |
        rx::map([dateProvider](const FlashInput& input) {
            const auto& [next, flashing, attention] = input;
            return NextEventAttention::background(next, dateProvider->now(),
                                                  dateProvider->calendar(), {flashing, attention});
        }) |
        rx::distinctUntilChanged();

    hasEvent_ = tick_ |
                rx::map([](const std::optional<NextEvent>& next) { return next.has_value(); }) |
                rx::distinctUntilChanged();
    textScaling_ = settings_.eventStatusItemTextScaling();
}

void NextEventViewModel::buildChime(platform::SoundProviding& soundPlayer) {
    auto dateProvider = dateProvider_;
    // Shared by pointer so that copies of the filter below all use one record of the chimes
    // already given.
    auto tracker = std::make_shared<ChimeTracker>();
    using ChimeInput = std::tuple<std::optional<NextEvent>, bool, bool>;
    // The filter changes the tracker: asking about a tick also records its chime. The chain must
    // therefore have one subscriber, as a second would find the event already marked and stay
    // silent.
    const auto chimes = rx::combineLatest(tick_, settings_.eventStatusItemSound(),
                                          settings_.eventStatusItemAttentionStartAt5min()) |
                        rx::filter([dateProvider, tracker](const ChimeInput& input) {
                            const auto& [next, sound, attention] = input;
                            return tracker->tick(next, dateProvider->now(),
                                                 dateProvider->calendar(), {sound, attention});
                        }) |
                        rx::map([](const ChimeInput&) { return platform::SystemSound::ping; }) |
                        rx::throttle(second, scheduler_);
    disposeBag_.insert(
        chimes.subscribe([&soundPlayer](platform::SystemSound sound) { soundPlayer.play(sound); }));
}

void NextEventViewModel::buildFullScreenTrigger() {
    auto dateProvider = dateProvider_;
    auto scheduler = scheduler_;
    LocalStorageProvider* storage = &localStorage_;
    WorkspaceServiceProviding* workspace = &workspace_;
    auto actions = actionCallback_;
    // Taken out here so that the lambdas below need no pointer to the model; the storage and
    // workspace pointers above must stay valid as long as an alert can be made.
    const auto locked = screenProvider_.isLockedObservable();

    using Trigger = std::tuple<std::optional<NextEvent>, bool>;
    // Only these three parts renew the alert. When an event starts, the key goes from its id with
    // false to the same id with true, and the alert is made; a changed title alone leaves an open
    // alert as it is.
    const auto key = [](const Trigger& trigger) {
        const auto& [next, shown] = trigger;
        return std::make_tuple(next ? std::optional(next->event.externalId) : std::nullopt,
                               next ? std::optional(next->isInProgress) : std::nullopt, shown);
    };
    fullScreenViewModel_ =
        rx::combineLatest(nextEvent_.asObservable(), settings_.showFullScreenEvent()) |
        rx::distinctUntilChangedBy(key) |
        // A value waits while the screen is locked and passes once it is unlocked.
        rx::flatMapLatest([locked](const Trigger& trigger) {
            // take(1) ends the wait at the first unlocked state, so locking and unlocking later
            // doesn't bring the same alert back. A newer trigger replaces one still waiting, so
            // unlocking shows the latest state and not a series of old ones.
            return locked | rx::filter([](bool isLocked) { return !isLocked; }) | rx::take(1) |
                   rx::map([trigger](bool) { return trigger; });
        }) |
        rx::withLatestFrom(settings_.forceLocalTimeZone(),
                           [](const Trigger& trigger, bool forceLocal) {
                               return std::make_tuple(std::get<0>(trigger), std::get<1>(trigger),
                                                      forceLocal);
                           }) |
        rx::map([dateProvider, scheduler, storage, workspace,
                 actions](const std::tuple<std::optional<NextEvent>, bool, bool>& input)
                    -> std::shared_ptr<EventFullScreenViewModel> {
            const auto& [next, shown, forceLocal] = input;
            // A null result is passed on and not filtered out, because it is what closes an alert
            // on show, for instance when the setting is switched off or the next event has not
            // started yet.
            if (!shown || !next || !next->isInProgress || next->grouped.empty())
                return nullptr;
            // The alert shows a real event, not the made-up group: the first member, which is the
            // one with the lowest id after the sorting in the choice.
            const core::EventModel event = next->grouped.front();
            const platform::Calendar calendar = dateProvider->calendar();
            // An overdue reminder counts as in progress, since its start has passed. This check
            // keeps one that ended on an earlier day from filling the screen, while one that ended
            // earlier today still may.
            if (calendar.compare(event.end, dateProvider->now(), CalendarComponent::day) ==
                platform::ComparisonResult::ascending)
                return nullptr;
            return EventFullScreenViewModel::make(event, dateProvider, forceLocal, *storage,
                                                  *workspace, scheduler, [actions, event] {
                                                      // Skipping from the alert takes the same way as a
                                                      // skip from the menus, through actionCallback_ to
                                                      // the batch of requests. The event is captured by
                                                      // value, so a later choice doesn't alter what is
                                                      // skipped.
                                                      actions.onNext({event, EventAction::skip()});
                                                  });
        });
}

// Has a value only for a real event. For a made-up group the empty id gives none, and
// groupedEvents answers instead; the two conditions on the id exclude each other.
std::optional<core::EventModel> NextEventViewModel::eventForDetails() const {
    const auto next = currentNextEvent();
    if (!next || next->event.id.isEmpty())
        return std::nullopt;
    return next->event;
}

std::vector<core::EventModel> NextEventViewModel::groupedEvents() const {
    const auto next = currentNextEvent();
    // Events that share a title are represented by one of themselves, with an id, so they open
    // details and not a list even when several are grouped.
    if (!next || !next->event.id.isEmpty() || next->grouped.size() < 2)
        return {};
    return next->grouped;
}

void NextEventViewModel::openNextEventLink() {
    const auto next = currentNextEvent();
    if (!next)
        return;
    // Without a link nothing happens.
    if (const auto link = detectLink(next->event, workspace_))
        openLink(*link, workspace_, &localStorage_);
}

void NextEventViewModel::skip(const core::EventModel& event) {
    // Goes straight to the batch, without passing actionCallback_; the choice follows once the
    // batch is delivered.
    skipRequests_.onNext(event);
}

std::shared_ptr<ContextMenuViewModel> NextEventViewModel::makeContextMenuViewModel() {
    const auto event = eventForDetails();
    // A group has no context menu, so the caller must be ready for null.
    if (!event)
        return nullptr;
    return ContextMenuFactory::makeViewModel(*event, details_.actions, ContextMenuSource::menubar,
                                             actionCallback_.asObserver());
}

std::shared_ptr<EventDetailsViewModel> NextEventViewModel::makeDetailsViewModel() {
    const auto event = eventForDetails();
    if (!event)
        return nullptr;
    // What the user does in the details is reported to actionCallback_, where the constructor's
    // subscription picks out a skip.
    return EventDetailsViewModel::make(EventDetailsSource::menubar, *event, details_, settings_,
                                       &localStorage_, isShowingDetailsModal_.asObserver(),
                                       actionCallback_.asObserver(), scheduler_);
}

std::shared_ptr<EventListViewModel> NextEventViewModel::makeEventListViewModel() {
    // Checked only when the list is made. Afterwards the list may follow the item to a single
    // event, which it shows as a group of one.
    if (groupedEvents().empty())
        return nullptr;
    auto dateProvider = dateProvider_;
    // The list follows the group while it is open; when the item has no event any more it is
    // left with today and no events.
    const auto events =
        nextEvent_.asObservable() | rx::map([dateProvider](const std::optional<NextEvent>& next) {
            if (!next)
                return DateEvents{dateProvider->now(), {}};
            // The date is that of the shared start, so a group starting tomorrow gives tomorrow's
            // list and not today's.
            return DateEvents{next->event.start, next->grouped};
        });
    return std::make_shared<EventListViewModel>(
        EventDetailsSource::menubar, events, isShowingDetailsModal_, actionCallback_.asObserver(),
        details_, settings_, rx::empty<rx::Unit>(),
        EventListViewModel::Schedulers{scheduler_, scheduler_, scheduler_});
}

} // namespace orvo::app
