/*
 * Turns one calendar event into what a list row shows and does. The constructor works out the
 * texts and flags that never change, and a second step builds the streams for time, overdue text,
 * progress, background and fading. Those streams hang on two sources, a signal that the event is
 * over and a clock that runs each second only while the list is shown, so a hidden row costs
 * almost no timer work. Reminder taps take a separate path: the shown state flips at once, and a
 * debounced write later brings the stored state into line or puts the shown one back.
 */
#include "Tivani/EventList/EventViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventDetails/ContextMenuAlert.h"
#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "Tivani/EventList/EventDuration.h"
#include "Tivani/EventList/RowFormatters.h"
#include "Tivani/Settings/EventSettings.h"
#include "Tivani/Strings/Strings.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Concat.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Empty.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Share.h"
#include "platform/rx/TakeUntil.h"
#include "platform/rx/Timer.h"

#include <QRegularExpression>

#include <chrono>
#include <cmath>

namespace orvo::app {
namespace {

namespace rx = platform::rx;
using platform::Date;
using platform::DateStyle;

// The cast cuts off whatever is finer than one tick of the scheduler's duration. Callers round to
// whole seconds first, up or down as their case needs.
rx::Duration durationOfSeconds(double value) {
    return std::chrono::duration_cast<rx::Duration>(std::chrono::duration<double>(value));
}

// A type that gives no completion state counts as not completed.
bool isCompletedReminder(const core::EventModel& event) {
    return event.type.reminderCompleted().value_or(false);
}

// A place written over several lines reads as one.
QString oneLine(const QString& text) {
    // The two-character break comes first in the pattern, so a Windows line end becomes one space
    // and not two. The expression is static and so is built once for all rows.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    return text.trimmed().split(lineBreaks).join(u' ');
}

// Chooses the second line: the place, else the notes. When a link host is shown the notes are
// never used, and a place that already contains the host is dropped, so the same address is not
// read twice.
QString subtitleOf(const core::EventModel& event, const std::optional<QString>& linkHost) {
    const QString place = event.location ? oneLine(*event.location) : QString();
    if (linkHost)
        return place.contains(*linkHost) ? QString() : place;
    if (!place.isEmpty())
        return place;
    // Notes that begin with the title would only repeat the line above, so they are left out.
    const QString notes = event.notes ? event.notes->trimmed() : QString();
    return notes.startsWith(event.title) ? QString() : notes;
}

std::optional<QString> priorityMarks(const std::optional<core::Priority>& priority) {
    if (!priority)
        return std::nullopt;
    switch (*priority) {
    case core::Priority::high:
        return QStringLiteral("!!!");
    case core::Priority::medium:
        return QStringLiteral("!!");
    case core::Priority::low:
        return QStringLiteral("!");
    }
    // A value the switch does not name gets no marks, the same as no priority.
    return std::nullopt;
}

// The time text: times alone for one day, dates alone for whole days, both for the rest.
QString timeText(const core::EventModel& event,
                 const std::shared_ptr<const core::DateProviding>& dateProvider, bool forceLocal) {
    const auto zone = event.durationTimeZone(forceLocal);
    const core::DateRange range = event.range(dateProvider, zone);
    const platform::Calendar calendar = dateProvider->calendar();
    const bool isReminder = event.type.isReminder();
    // The list already stands for that day, so an all-day event within it has nothing to add; the
    // empty text leaves the time out.
    if (event.isAllDay && range.isSingleDay())
        return {};
    if (range.isSingleDay() || isReminder) {
        auto& formatter = RowFormatters::interval(calendar, DateStyle::none, DateStyle::short_);
        // A reminder has one moment, so start serves as both ends. An event from 22:00 to midnight
        // really ends at 00:00 of the next day; passing 00:00 of the start's day instead keeps
        // both ends on one date.
        const Date until = isReminder             ? event.start
                           : range.endsMidnight() ? calendar.startOfDay(event.start)
                                                  : event.end;
        return EventDuration::duration(event.start, until, zone, formatter);
    }
    // Only spans of several days that are not reminders get this far. From midnight to midnight
    // the clock times say nothing, so dates alone are shown: the month in full when both ends
    // share it, abbreviated when there are two to fit.
    if (range.startsMidnight() && range.endsMidnight()) {
        auto& formatter = RowFormatters::interval(
            calendar, range.isSameMonth() ? QStringLiteral("ddMMMM") : QStringLiteral("ddMMM"));
        return formatter.string(event.start, range.fixedEnd());
    }
    // Each end is given as both start and end of its own interval, so each line holds a single
    // moment: the start above, the end below.
    auto& formatter = RowFormatters::interval(calendar, QStringLiteral("ddMMyyyyHm"));
    return EventDuration::duration(event.start, event.start, zone, formatter) + u'\n' +
           EventDuration::duration(range.fixedEnd(), range.fixedEnd(), zone, formatter);
}

// An unanswered invitation is striped; a running row takes its calendar's colour, faintly.
EventBackground backgroundOf(bool isPending, const core::CalendarColor& color, bool inProgress) {
    // Pending is tested first, so an unanswered invitation stays striped even while it runs.
    if (isPending)
        return EventBackground::pending();
    return inProgress ? EventBackground::color(GridColor::of(color).withAlpha(0.15))
                      : EventBackground::clear();
}

// False until a second after `end`, then true, and the end; true at once when that is past.
// The wait is measured at each subscription, so that a row followed again later waits only
// for what is left.
rx::Observable<bool> endingAt(Date end, std::shared_ptr<const core::DateProviding> dates,
                              const rx::SchedulerPtr& scheduler) {
    return rx::Observable<bool>::create([end, dates, scheduler](rx::Observer<bool> observer) {
        // Rounded up, then one second more: an end 4.2 s away gives a wait of 6 s. An end 0.5 s
        // ago still gives 1 s; only an end at least a full second past gives 0 or less and is
        // reported at once.
        const double wait = std::ceil(end.secondsSince(dates->now())) + 1;
        if (wait <= 0) {
            observer.onNext(true);
            observer.onCompleted();
            return rx::Disposable();
        }
        observer.onNext(false);
        return scheduler->scheduleRelative(durationOfSeconds(wait), [observer] {
            observer.onNext(true);
            observer.onCompleted();
        });
    });
}

// A tick at once, then one every second from the event's start, measured at subscription.
rx::Observable<rx::Unit> secondsFromStart(Date start,
                                          std::shared_ptr<const core::DateProviding> dates,
                                          rx::SchedulerPtr scheduler) {
    // Deferred so that the time to the start is read at each subscription; computed outside, a row
    // shown again would wait for a start measured long ago.
    return rx::deferred([start, dates, scheduler] {
        // Rounded down so that a tick never waits past the start: 4.7 s ahead gives ticks after 4
        // s, 5 s and so on. A start already past gives 0.
        const double startsIn = std::max(0.0, std::trunc(start.secondsSince(dates->now())));
        return rx::concat(rx::just(rx::Unit{}),
                          rx::timer(durationOfSeconds(startsIn), std::chrono::seconds(1), scheduler) |
                              rx::map([](std::int64_t) { return rx::Unit{}; }));
    });
}

// A running row's progress: the share at once, then each new share on the clock, and none a
// second after the end, then the end. The waits are measured at subscription. `everySecond`: the
// clock of a shown row, every second from the start; else the share is read once more at the
// start and nothing in between, so that a row off screen still knows when it runs. One source
// with two timers in place of a chain of a dozen operators: a list rebuilt with a hundred rows
// makes and ends a hundred of these.
rx::Observable<std::optional<double>>
clockedProgress(std::function<std::optional<double>()> share, Date start, Date end,
                std::shared_ptr<const core::DateProviding> dates, bool everySecond,
                const rx::SchedulerPtr& scheduler) {
    using Progress = std::optional<double>;
    return rx::Observable<Progress>::create([share = std::move(share), start, end, dates,
                                             everySecond, scheduler](rx::Observer<Progress> o) {
        // Shared by the actions below: the last share sent, against which new ones are compared,
        // and the running timer, which the end action must be able to stop.
        struct Run {
            Progress last;
            rx::Disposable ticks;
        };
        // Read once, so both waits are measured from the same moment.
        const Date now = dates->now();
        const double waitToStart = start.secondsSince(now);
        const double waitToEnd = std::ceil(end.secondsSince(now)) + 1;
        if (waitToEnd <= 0) {
            o.onNext(std::nullopt);
            o.onCompleted();
            return rx::Disposable();
        }
        auto run = std::make_shared<Run>();
        run->last = share();
        o.onNext(run->last);
        auto group = std::make_shared<rx::CompositeDisposable>();
        // The end is set first: a tick due at the same moment comes after it, and is gone.
        group->add(scheduler->scheduleRelative(durationOfSeconds(waitToEnd), [o, run] {
            // The ticks stop before the final values go out, so no share can follow the closing
            // none.
            run->ticks.dispose();
            o.onNext(std::nullopt);
            o.onCompleted();
        }));
        // Weak because the run owns the timer and the timer owns this action; a strong pointer
        // would close a ring and keep both alive. The end action and the disposal below hold the
        // run strongly.
        std::weak_ptr<Run> weak = run;
        const auto tick = [o, weak, share] {
            const auto ticking = weak.lock();
            if (!ticking)
                return;
            const Progress value = share();
            // An unchanged share is not sent again, so the ticks before the start, which all read
            // none, stay silent.
            if (value == ticking->last)
                return;
            ticking->last = value;
            o.onNext(value);
        };
        // With the start 4.7 s away, a shown row ticks from 4 s on, while a hidden one reads once
        // after 5 s. That single reading is rounded up because one taken before the start would
        // still find none, and no other would follow. A hidden row whose event has already begun
        // needs no tick: the first share stands until the end.
        if (everySecond)
            run->ticks = scheduler->schedulePeriodic(
                durationOfSeconds(std::max(0.0, std::trunc(waitToStart))), std::chrono::seconds(1), tick);
        else if (waitToStart > 0)
            run->ticks = scheduler->scheduleRelative(durationOfSeconds(std::ceil(waitToStart)), tick);
        // The timer is reached through the run at the time of disposal, since it is created after
        // the group.
        group->add(rx::Disposables::create([run] { run->ticks.dispose(); }));
        return rx::Disposable(group);
    });
}

} // namespace

// Construction takes two phases because the completion set-up calls weak_from_this, which yields
// nothing until a shared pointer owns the object. Neither set-up call may move into the
// constructor.
std::shared_ptr<EventViewModel>
EventViewModel::make(EventDetailsSource source, const core::EventModel& event,
                     EventDetailsServices services, const EventSettings& settings,
                     rx::Observer<bool> isShowingDetailsModal,
                     rx::Observer<ContextCallbackAction> callback, bool isTodaySelected,
                     rx::SchedulerPtr scheduler, rx::Observable<bool> isShown) {
    std::shared_ptr<EventViewModel> model(new EventViewModel(
        source, event, std::move(services), settings, std::move(isShowingDetailsModal),
        std::move(callback), std::move(scheduler)));
    model->setUpStreams(isTodaySelected, isShown);
    model->setUpCompletion();
    return model;
}

// Fixes what follows from the event alone, without a clock. The order matters from the link on:
// the host comes from the link, and the subtitle depends on the host.
EventViewModel::EventViewModel(EventDetailsSource source, const core::EventModel& event,
                               EventDetailsServices services, const EventSettings& settings,
                               rx::Observer<bool> isShowingDetailsModal,
                               rx::Observer<ContextCallbackAction> callback,
                               rx::SchedulerPtr scheduler)
    : source_(source), event_(event), services_(std::move(services)), settings_(settings),
      isShowingDetailsModal_(std::move(isShowingDetailsModal)), callback_(std::move(callback)),
      scheduler_(std::move(scheduler)), title_(event.title) {
    // Any other status leaves both flags false and the bar filled.
    const auto status = event_.type.eventStatus();
    isDeclined_ = status == core::EventStatus::declined;
    isPending_ = status == core::EventStatus::pending;
    barStyle_ =
        status == core::EventStatus::maybe ? EventBarStyle::bordered : EventBarStyle::filled;
    priority_ = priorityMarks(event_.priority);
    // Finding a link needs the workspace; without one the row has no link and the subtitle falls
    // back to place or notes.
    if (services_.actions.workspace != nullptr)
        link_ = detectLink(event_, *services_.actions.workspace);
    if (link_) {
        // Fully encoded, an international host name appears in its ASCII form. A link without a
        // host leaves the host line unset but can still be opened.
        const QString host = link_->url.host(QUrl::FullyEncoded);
        if (!host.isEmpty())
            subtitleLink_ = host;
    }
    subtitle_ = subtitleOf(event_, subtitleLink_);
}

void EventViewModel::setUpStreams(bool isTodaySelected, const rx::Observable<bool>& isShown) {
    const auto dateProvider = services_.actions.dateProvider;
    const Date now = dateProvider->now();
    const double length = event_.end.secondsSince(event_.start);
    // Measured once, and used only to decide whether a clock is needed at all; the timers measure
    // their own waits when subscribed to. The rounding matches theirs, so both agree on when an
    // event is over.
    const double waitToEnd = std::ceil(event_.end.secondsSince(now)) + 1;
    const auto range = std::make_shared<core::DateRange>(event_.range(dateProvider));
    const bool completedReminder = isCompletedReminder(event_);

    // The clock ticks once at once, then, while the list is shown, every second from the start
    // until the end signal. Each showing starts it anew and reads the time at once: a list
    // shown again shows nothing it read before it was hidden.
    rx::Observable<bool> endSignal;
    rx::Observable<rx::Unit> clock;
    const bool runsClock =
        isTodaySelected && !event_.isAllDay && waitToEnd > 0 && !completedReminder;
    if (runsClock) {
        // Shared so that the clock and the fading use one timer, and a later subscriber gets the
        // latest answer at once.
        endSignal =
            endingAt(event_.end, dateProvider, scheduler_) | rx::share(rx::ShareReplay::latest);
        // The signal begins with false, and takeUntil stops at any value, so without this filter
        // the clock would end as it started.
        const auto ended = endSignal | rx::filter([](bool over) { return over; });
        clock = isShown |
                rx::flatMapLatest([start = event_.start, dateProvider, ended,
                                   scheduler = scheduler_](bool shown) -> rx::Observable<rx::Unit> {
                    // Hidden, the row gets one tick, so the texts are still read once, and
                    // switching here drops the timer of the last showing.
                    if (!shown)
                        return rx::just(rx::Unit{});
                    return secondsFromStart(start, dateProvider, scheduler) | rx::takeUntil(ended);
                });
    } else {
        // Nothing will change while this model lives, so both are single values: over or not, and
        // one tick.
        endSignal = rx::just(waitToEnd <= 0);
        clock = rx::just(rx::Unit{});
    }

    const core::EventModel event = event_;
    if (event_.durationTimeZone(false) == event_.durationTimeZone(true)) {
        // The text names no zone of its own, so the local-time setting cannot change it: it is
        // made once for whoever asks, without following the setting.
        duration_ =
            rx::Observable<QString>::create([event, dateProvider](rx::Observer<QString> observer) {
                observer.onNext(timeText(event, dateProvider, false));
                observer.onCompleted();
                return rx::Disposable();
            });
    } else {
        // Remade whenever the setting changes, since the event's own zone and the local one give
        // different texts.
        duration_ =
            settings_.forceLocalTimeZone() | rx::map([event, dateProvider](bool forceLocal) {
                return timeText(event, dateProvider, forceLocal);
            });
    }

    // Only an open reminder with a time can be overdue.
    if (event_.type.isReminder() && !completedReminder && !event_.isAllDay) {
        relativeDuration_ =
            clock | rx::compactMap([event, dateProvider](rx::Unit) -> std::optional<QString> {
                const Date current = dateProvider->now();
                // Up to and including 60 s late nothing is sent; at 61 s the first text goes out.
                // Before that a subscriber has no value, not an empty one.
                if (current.secondsSince(event.start) <= 60)
                    return std::nullopt;
                const auto text =
                    RowFormatters::overdue(dateProvider->calendar()).string(event.start, current);
                return Strings::Formatter::Date::Relative::ago(text.value_or(QString()));
            }) |
            rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
    } else {
        // Completes without a value, so whoever subscribes needs a default of its own.
        relativeDuration_ = rx::empty<QString>();
    }

    // Asked of the calendar once, on first need: a comparison of days is costly.
    std::optional<bool> endsTodayAnswer;
    // Holds references to locals of this function: call it only here, and never capture it in a
    // stream, which outlives them.
    const auto endsToday = [&endsTodayAnswer, &range] {
        if (!endsTodayAnswer)
            endsTodayAnswer = range->endsToday();
        return *endsTodayAnswer;
    };
    // The cheap length and all-day tests come first, so the calendar is asked about today only
    // when they pass. A positive length also keeps the division below from dividing by zero.
    const bool showsProgress =
        length > 0 && !event_.isAllDay && range->isSingleDay() && endsToday() && !completedReminder;
    if (showsProgress) {
        const Date start = event_.start;
        const Date end = event_.end;
        const auto share = [start, end, dateProvider, length]() -> std::optional<double> {
            const Date current = dateProvider->now();
            const double passed = current.secondsSince(start);
            if (passed < 0)
                return std::nullopt;
            // Compared by whole seconds, so the share still counts within the second of the end
            // and may then pass 1 by a hair.
            if (dateProvider->calendar().compare(current, end,
                                                 platform::CalendarComponent::second) ==
                platform::ComparisonResult::descending)
                return std::nullopt;
            // Half an hour into a one-hour event gives 1800 / 3600 = 0.5.
            return passed / length;
        };
        // Each change between shown and hidden replaces the source with a new one, which reads the
        // time and measures its waits afresh.
        if (runsClock) {
            progress_ =
                isShown |
                rx::flatMapLatest(
                    [share, start, end, dateProvider, scheduler = scheduler_](bool shown) {
                        return clockedProgress(share, start, end, dateProvider, shown, scheduler);
                    }) |
                rx::share(rx::ShareReplay::latest);
        } else {
            // The clock is a single tick here, so the one share is followed at once by none, which
            // is the value that stays.
            progress_ = rx::concat(clock | rx::map([share](rx::Unit) { return share(); }) |
                                       rx::distinctUntilChanged(),
                                   rx::just(std::optional<double>())) |
                        rx::share(rx::ShareReplay::latest);
        }
    } else {
        progress_ = rx::just(std::optional<double>());
    }

    // The share changes every second but this only when the row starts or stops running, so the
    // background is not rebuilt at each tick.
    isInProgress_ = progress_ |
                    rx::map([](const std::optional<double>& value) { return value.has_value(); }) |
                    rx::distinctUntilChanged();

    // Copied so that the stream holds plain values and not the model, which owns the stream.
    const bool isPending = isPending_;
    const core::CalendarColor calendarColor = color();
    backgroundColor_ = isInProgress_ | rx::map([isPending, calendarColor](bool inProgress) {
                           return backgroundOf(isPending, calendarColor, inProgress);
                       });

    // The first match decides. Declined fades whatever the time; a reminder fades only when
    // completed and today is selected, and never for being late; an event ending today fades when
    // its end signal turns true, one to two seconds after the end if the clock runs.
    if (isDeclined_)
        isFaded_ = rx::just(true);
    else if (event_.type.isReminder())
        isFaded_ = rx::just(isTodaySelected && completedReminder);
    else if (event_.isAllDay)
        isFaded_ = rx::just(false);
    else if (endsToday())
        isFaded_ = endSignal;
    else
        isFaded_ = rx::just(false);
}

// The same rule as the background stream, answered at once for a given running state without
// subscribing.
EventBackground EventViewModel::background(bool inProgress) const {
    return backgroundOf(isPending_, color(), inProgress);
}

rx::Observable<bool> EventViewModel::showRecurrenceIndicator() const {
    const bool repeats = event_.hasRecurrenceRules;
    return settings_.showRecurrenceIndicator() |
           rx::map([repeats](bool on) { return on && repeats; });
}

// The setting concerns all-day events only; events with a time ignore it.
rx::Observable<bool> EventViewModel::showDetails() const {
    if (!event_.isAllDay)
        return rx::just(true);
    return settings_.showAllDayDetails();
}

void EventViewModel::tapLink() {
    if (link_ && services_.actions.workspace != nullptr)
        openLink(*link_, *services_.actions.workspace, services_.actions.preferences);
}

// Taps gather for a moment so that an even number of quick taps writes nothing; the last
// wanted state is written once no write is running, and a failed write shows the stored
// state again and explains the failure, leaving the button working.
void EventViewModel::setUpCompletion() {
    if (!event_.type.isReminder()) {
        isCompleted_ = rx::just(false);
        return;
    }
    // Stored and shown state begin equal, so nothing is written until a tap makes them differ.
    storedCompleted_ = isCompletedReminder(event_);
    shownCompleted_.onNext(storedCompleted_);
    isCompleted_ = shownCompleted_.asObservable();
    // The subscription lives in the model's own bag; a strong pointer in it would keep the model
    // alive for good.
    std::weak_ptr<EventViewModel> weak = weak_from_this();
    disposeBag_.insert((shownCompleted_.asObservable() | rx::debounce(completionWait, scheduler_))
                           .subscribe([weak](bool wanted) {
                               if (auto self = weak.lock())
                                   self->writeCompletion(wanted);
                           }));
}

// Flips only what is shown; the write follows from the debounce on the same subject.
void EventViewModel::tapComplete() {
    if (event_.type.isReminder())
        shownCompleted_.onNext(!shownCompleted_.value());
}

void EventViewModel::writeCompletion(bool completed) {
    // Only the fact of a change is noted. The state itself is read when the running write ends, so
    // the last tap wins over those between.
    if (isWriting_) {
        wantedDuringWrite_ = true;
        return;
    }
    // Two quick taps take a stored false to true and back to false; the debounce delivers false,
    // which equals the stored state, and nothing is written.
    if (completed == storedCompleted_ || services_.actions.calendarService == nullptr)
        return;
    // Set before subscribing: should the write finish within the call, its handler clears the
    // flag, and setting it afterwards would block all later writes.
    isWriting_ = true;
    wantedDuringWrite_ = false;
    std::weak_ptr<EventViewModel> weak = weak_from_this();
    write_.set(services_.actions.calendarService->completeReminder(event_.id, completed)
                   .subscribe(
                       [weak, completed] {
                           auto self = weak.lock();
                           if (!self)
                               return;
                           // Both fields are updated before the next write is tried, or it would
                           // be held back as still running or compared with the old state. If true
                           // was written and a tap meanwhile asked for false, false is written
                           // now; two taps lead back to true and write nothing.
                           self->storedCompleted_ = completed;
                           self->isWriting_ = false;
                           if (self->wantedDuringWrite_)
                               self->writeCompletion(self->shownCompleted_.value());
                       },
                       [weak](std::exception_ptr error) {
                           auto self = weak.lock();
                           if (!self)
                               return;
                           self->isWriting_ = false;
                           // A change wanted during a failed write is dropped with it, since the
                           // row returns to the stored state.
                           self->wantedDuringWrite_ = false;
                           // This value passes through the debounce too, but it equals the stored
                           // state, so it starts no new write.
                           self->shownCompleted_.onNext(self->storedCompleted_);
                           if (self->services_.actions.alert)
                               self->services_.actions.alert->showFailure(error);
                       }));
}

std::shared_ptr<EventDetailsViewModel> EventViewModel::makeDetailsViewModel() const {
    return EventDetailsViewModel::make(source_, event_, services_, settings_,
                                       services_.actions.preferences, isShowingDetailsModal_,
                                       callback_, scheduler_);
}

std::shared_ptr<ContextMenuViewModel> EventViewModel::makeContextMenuViewModel() const {
    // Every source other than the menu bar gets the calendar menu.
    const auto source = source_ == EventDetailsSource::menubar ? ContextMenuSource::menubar
                                                               : ContextMenuSource::calendar;
    return ContextMenuFactory::makeViewModel(event_, services_.actions, source, callback_);
}

} // namespace orvo::app
