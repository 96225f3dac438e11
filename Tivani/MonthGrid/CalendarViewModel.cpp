/*
 * Turns the popover's inputs, the settings, the date provider and fetched events into the streams
 * that a month grid shows. One branch lays out plain cells from the week count, the selected day
 * and the calendar; the other fetches events, indexes them by day and filters them. The branches
 * meet in a chain that adds holidays, today, events, selection and hover to the cells in turn.
 * Most steps drop a value equal to the last one, so a change runs again only the steps after the
 * point where it enters. The event list is picked last, from the finished cells, the search
 * results or the pending invitations.
 */
#include "Tivani/MonthGrid/CalendarViewModel.h"

#include "Tivani/MonthGrid/MonthGridRules.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Empty.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Repeat.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"

#include <QLoggingCategory>
#include <QThreadPool>

namespace orvo::app {

namespace {

Q_LOGGING_CATEGORY(monthGridModelLog, "orvo.monthgrid")

namespace rx = platform::rx;
namespace rules = MonthGridRules;
using platform::Calendar;
using platform::Date;
using platform::DateInterval;
using rules::Cells;
using rules::EventSubset;
using IndexedEvents = std::shared_ptr<const GridEventIndex>;
using MaybeSubset = std::optional<EventSubset>;

// Lets several later steps hang on one run of the source, with the latest value replayed to those
// that subscribe late. Equal values in a row still pass; distinctShared is the variant that drops
// them.
template <typename T> rx::Observable<T> shared(const rx::Observable<T>& source) {
    return source | rx::share(rx::ShareReplay::latest);
}

// Compares before sharing, so the comparison runs once however many subscribers there are. It
// needs an operator== on T that covers whatever a subscriber must react to: a difference it
// overlooks never gets past this point.
template <typename T> rx::Observable<T> distinctShared(const rx::Observable<T>& source) {
    return source | rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
}

// Fetches the window's events of the calendars; a failed fetch keeps what was shown.
rx::Observable<std::shared_ptr<const FetchedEvents>>
fetch(const std::shared_ptr<CalendarServiceProviding>& service, const Calendar& calendar,
      const DateInterval& window, const QStringList& calendars) {
    // The window is widened to whole days: a window from 25 December 10:00 to 31 January 00:00 is
    // fetched from 25 December 00:00 to 31 January 23:59:59.
    const Date from = calendar.startOfDay(window.start);
    const auto to = calendar.dateBySettingTime(23, 59, 59, window.end);
    if (!to) {
        qCWarning(monthGridModelLog).noquote()
            << "🔥 Could not compute the end of" << window.end.debugDescription();
        // Ends without a value, so the stream that switches between fetches has nothing new to
        // pass on and its last events stay.
        return rx::empty<std::shared_ptr<const FetchedEvents>>();
    }
    // Captured by value below, because the answer may arrive after this function has returned. The
    // events travel together with the range they were asked for.
    const DateInterval fetched{from, *to};
    return service->events(from, *to, calendars).asObservable() |
           rx::map([fetched](const std::vector<core::EventModel>& events) {
               auto made = std::make_shared<const FetchedEvents>(events, fetched);
               // A year of a busy store takes longer than a frame to fold: the keys are folded
               // on a worker now, so that the first keystroke of a search only filters. The
               // task holds the events until it is done.
               QThreadPool::globalInstance()->start([made] { made->foldSearchKeys(); });
               return std::shared_ptr<const FetchedEvents>(std::move(made));
           }) |
           rx::catchError([](std::exception_ptr) {
               // The failure must be caught here, inside the single fetch. Passed on, it would end
               // the outer stream, and later change signals could no longer bring new events.
               qCWarning(monthGridModelLog) << "The month grid could not read its events";
               return rx::empty<std::shared_ptr<const FetchedEvents>>();
           });
}

// Tells whether a new fetch brings nothing new. Having no fetch yet equals only having no fetch
// yet, so a first fetch without events still counts as a change.
bool sameFetch(const std::optional<std::shared_ptr<const FetchedEvents>>& a,
               const std::optional<std::shared_ptr<const FetchedEvents>>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The pointer test comes first because it is cheap; only two separate fetches are compared by
    // content. A refetch that finds equal contents therefore stops here, and the events are not
    // placed on their days again.
    return *a == *b || **a == **b;
}

// Today as the selection last saw it: a new value only when the day or the zone changed.
auto todayOnEachSelection(std::shared_ptr<const ObservableDateProviding> dateProvider) {
    struct Remembered {
        std::optional<Date> today;
        platform::TimeZone zone;
    };
    // Held by a shared pointer so that copies of the lambda work on one memory. It starts without
    // a day, so the first selection always yields a value and the steps that combine with today
    // can begin.
    auto remembered =
        std::make_shared<Remembered>(Remembered{std::nullopt, dateProvider->calendar().timeZone()});
    return rx::compactMap([dateProvider, remembered](const Date&) -> std::optional<Date> {
        const Calendar calendar = dateProvider->calendar();
        const Date now = dateProvider->now();
        // The remembered moment is judged in the present calendar. Selections at 09:00 and 17:00
        // of one day give one value; a selection at 23:50 and another at 00:10 give two. The zone
        // is compared as well, since a new zone can move the day's borders while the clock has
        // barely moved.
        if (remembered->today && calendar.isDateInSameDay(*remembered->today, now) &&
            calendar.timeZone() == remembered->zone)
            return std::nullopt;
        remembered->today = now;
        remembered->zone = calendar.timeZone();
        return now;
    });
}

// Where the grid's rows begin, how many there are and which month they show.
struct GridFrame {
    int weekCount = 0;
    Date firstDay;
    DateInterval month;
    // Compares all three members; distinctShared uses it to hold back a frame that would lay out
    // the same rows.
    friend bool operator==(const GridFrame&, const GridFrame&) = default;
};

// The count a list that stops at `limit` reports: the whole count when some are left out.
std::size_t totalBeyond(std::size_t count, std::size_t limit) {
    // With a limit of 12, a count of 30 gives 30, while counts of 12 and 5 give 0. Zero thus means
    // that the list is complete, not that it is empty.
    return count > limit ? count : 0;
}

} // namespace

// Wires the whole graph and keeps no reference to its arguments: the settings are only asked for
// their streams here, and the lambdas hold the service and the provider through shared pointers.
// No lambda captures this object either. Members that serve as sources, such as cells_ and
// cellSize_, must be assigned before the streams built on them, because a stream is copied at the
// moment it is combined.
CalendarViewModel::CalendarViewModel(Inputs inputs,
                                     std::shared_ptr<CalendarServiceProviding> calendarService,
                                     std::shared_ptr<const ObservableDateProviding> dateProvider,
                                     const CalendarSettings& settings, rx::SchedulerPtr scheduler) {
    const auto provider = dateProvider;
    // Deferred, so that the starting calendar is read on subscription and not at construction; a
    // calendar that changed in between would otherwise be replayed in its old state.
    const auto calendars = shared(rx::deferred(
        [provider] { return provider->calendarUpdated() | rx::startWith(provider->calendar()); }));
    // For steps that need the calendar as it is when they run but should not run again merely
    // because it changed. Steps that must follow a change combine with the calendars stream
    // instead.
    const auto currentCalendar = [provider] { return provider->calendar(); };

    // Shared without dropping repeats: selecting the same day again still passes, which gives the
    // check for a new today a chance to run.
    const auto selectedDate = shared(inputs.date);
    const auto search = distinctShared(
        inputs.search | rx::map([](const QString& text) { return EventSearch(text); }));
    const auto showLunar = distinctShared(settings.showLunarCalendar());
    const auto scaling =
        distinctShared(settings.calendarScaling() | rx::map(rules::clampedScaling));

    // The month title.
    const auto formatters =
        calendars | rx::map([](const Calendar& calendar) {
            // One formatter serves all dates until the calendar changes, so moving the selection
            // only formats.
            auto formatter =
                std::make_shared<platform::DateFormatter>(QStringLiteral("MMM yyyy"), calendar);
            formatter->setFormattingContext(platform::FormattingContext::beginningOfSentence);
            return std::shared_ptr<const platform::DateFormatter>(formatter);
        });
    // Days of one month format to the same text, so moving within a month gives no new title.
    title_ = distinctShared(
        rx::combineLatest(formatters, selectedDate) |
        rx::map([](const std::tuple<std::shared_ptr<const platform::DateFormatter>, Date>& value) {
            return std::get<0>(value)->string(std::get<1>(value));
        }));

    // The column headers.
    weekDays_ = distinctShared(rx::combineLatest(settings.highlightedWeekdays(), calendars) |
                               rx::map([](const std::tuple<QList<int>, Calendar>& value) {
                                   return rules::weekDays(std::get<1>(value), std::get<0>(value));
                               }));

    // The shown month: a new value only when the selection leaves the month.
    const auto month = distinctShared(
        selectedDate | rx::compactMap([currentCalendar](const Date& date) {
            // A date without a month interval is skipped, and the month before it stays in force.
            return currentCalendar().dateInterval(platform::CalendarComponent::month, date);
        }));

    // Where the rows begin and which month they show: a new value only when either changes,
    // which within a month happens only while the rows are too few for it.
    const auto weekCountSetting = settings.weekCount() | rx::map(rules::clampedWeekCount) |
                                  rx::debounce(weekCountDebounce, scheduler);
    // The count is clamped before it is debounced, and the selection is not debounced at all:
    // several quick steps of the setting lead to one new frame, while a newly selected day acts at
    // once with the last settled count.
    const auto frame = distinctShared(
        rx::combineLatest(weekCountSetting, selectedDate, calendars) |
        rx::compactMap(
            [](const std::tuple<int, Date, Calendar>& value) -> std::optional<GridFrame> {
                const auto& [count, date, calendar] = value;
                const auto interval =
                    calendar.dateInterval(platform::CalendarComponent::month, date);
                if (!interval)
                    return std::nullopt;
                // The selected day is passed along with the month, because with few rows the start
                // must depend on where in the month the selection lies.
                const auto first = rules::gridStart(count, *interval, date, calendar);
                if (!first)
                    return std::nullopt;
                return GridFrame{count, *first, *interval};
            }));

    // The plain cells, rebuilt on a new frame, calendar or dot style; the week count waits
    // until the settings page's stepper rests.
    const auto baseCells = distinctShared(
        rx::combineLatest(frame, calendars, settings.eventDotsStyle()) |
        rx::map([](const std::tuple<GridFrame, Calendar, EventDotsStyle>& value) {
            const auto& [shown, calendar, style] = value;
            return rules::baseCells(shown.weekCount, shown.firstDay, shown.month, calendar, style);
        }));

    // The week numbers, by the calendar's own rule for week one.
    weekNumbers_ = distinctShared(
        rx::combineLatest(settings.showWeekNumbers(), baseCells) |
        rx::map([currentCalendar](const std::tuple<bool, Cells>& value) {
            return rules::weekNumbers(std::get<0>(value), std::get<1>(value), currentCalendar());
        }));

    // The selected year's events: fetched for a new year, new calendars and each change signal;
    // only the latest fetch counts.
    const auto window = selectedDate | rx::compactMap([currentCalendar](const Date& date) {
                            // Days that share a window give equal values, dropped just below, so
                            // moving between them causes no fetch. This must stay ahead of the
                            // repeat further down, whose repeated requests are equal on purpose.
                            return rules::fetchWindow(date, currentCalendar());
                        }) |
                        rx::distinctUntilChanged();
    // An empty list stands in until the enabled calendars arrive, since combineLatest gives
    // nothing before each of its sources has a value.
    const auto enabled = inputs.enabledCalendars | rx::startWith(QStringList());
    const auto service = calendarService;
    // A change signal sends the last request again, and a newer request replaces one still
    // running, so a late answer cannot overwrite a newer one. The empty optional at the start lets
    // the cells appear before the first fetch is done.
    const auto allEvents = shared(
        rx::combineLatest(window, enabled) | rx::repeat(service->changeObservable()) |
        rx::flatMapLatest([service,
                           currentCalendar](const std::tuple<DateInterval, QStringList>& request) {
            return fetch(service, currentCalendar(), std::get<0>(request), std::get<1>(request)) |
                   rx::map([](const std::shared_ptr<const FetchedEvents>& fetched) {
                       return std::optional(fetched);
                   });
        }) |
        rx::startWith(std::optional<std::shared_ptr<const FetchedEvents>>()) |
        rx::distinctUntilChanged(sameFetch));

    // Each fetch placed on its days, again when the calendar changes.
    const auto indexed = shared(
        rx::combineLatest(allEvents, calendars) |
        rx::map([](const std::tuple<std::optional<std::shared_ptr<const FetchedEvents>>, Calendar>&
                       value) -> IndexedEvents {
            const auto& [fetched, calendar] = value;
            // Null means that no fetch has arrived yet. An index over zero events is a different
            // state and is not null.
            if (!fetched)
                return nullptr;
            return std::make_shared<const GridEventIndex>(*fetched, calendar);
        }));
    // The unfiltered set: declined and all-day events are let in and the search is blank. Pending
    // invitations are taken from it, so the grid's filters cannot hide one.
    const auto everything =
        shared(indexed | rx::map([](const IndexedEvents& index) -> MaybeSubset {
                   if (!index)
                       return std::nullopt;
                   return rules::visibleEvents(index, true, true, EventSearch(QString()));
               }));

    // What the filters and the search leave visible.
    const auto visible =
        distinctShared(rx::combineLatest(indexed, settings.showDeclinedEvents(),
                                         settings.showAllDayEvents(), search) |
                       rx::map([](const std::tuple<IndexedEvents, bool, bool, EventSearch>& value) {
                           const auto& [index, declined, allDay, query] = value;
                           // A new filter or search text works on the index already built; it
                           // causes neither a fetch nor a new placement.
                           return rules::visibleEvents(index, declined, allDay, query);
                       }));

    // Holidays come from all events, so no filter or search hides one.
    const auto holidays =
        distinctShared(rx::combineLatest(indexed, settings.holidayCalendars()) |
                       rx::map([](const std::tuple<IndexedEvents, QStringList>& value) {
                           return rules::holidayEvents(std::get<0>(value), std::get<1>(value));
                       }));

    // Holiday marks and the lunar line.
    const auto decorated =
        distinctShared(rx::combineLatest(baseCells, holidays, showLunar) |
                       rx::map([](const std::tuple<Cells, MaybeSubset, bool>& value) {
                           const auto& [cells, holidayEvents, lunar] = value;
                           // Holidays are marked first, and the lunar step then receives the
                           // marked cells along with the same holiday events.
                           return rules::decorateLunar(rules::markHolidays(cells, holidayEvents),
                                                       holidayEvents, lunar);
                       }));

    // Today, looked at again on each selection.
    const auto today = selectedDate | todayOnEachSelection(dateProvider);
    // Each step from here on is compared and shared by itself. Moving the pointer, for example,
    // runs only the hover step and what hangs on it, not the placement of events.
    const auto withToday = distinctShared(
        rx::combineLatest(decorated, today) | rx::map([](const std::tuple<Cells, Date>& value) {
            return rules::markToday(std::get<0>(value), std::get<1>(value));
        }));

    // Each cell's events from the placement.
    const auto withEvents =
        distinctShared(rx::combineLatest(withToday, visible, settings.futureEventsDays()) |
                       rx::map([](const std::tuple<Cells, MaybeSubset, int>& value) {
                           const auto& [cells, visibleEvents, futureDays] = value;
                           // The cells already carry the mark of today when the events are placed,
                           // so this step must stay behind markToday.
                           return rules::placeEvents(cells, visibleEvents, futureDays);
                       }));

    // The selected day.
    const auto withSelection =
        distinctShared(rx::combineLatest(withEvents, selectedDate) |
                       rx::map([](const std::tuple<Cells, Date>& value) {
                           return rules::markSelected(std::get<0>(value), std::get<1>(value));
                       }));

    // The hovered day; a month change clears it.
    const auto hovered = rx::merge(
        inputs.hover, month | rx::map([](const DateInterval&) { return std::optional<Date>(); }));
    // The hover stream merged above also gets an empty value from the month, which the first
    // selection supplies. The cells therefore need not wait for the pointer to move.
    cells_ = distinctShared(
        rx::combineLatest(withSelection, hovered, inputs.keyboardModifiers,
                          settings.dateHoverOption()) |
        rx::map(
            [](const std::tuple<Cells, std::optional<Date>, Qt::KeyboardModifiers, bool>& value) {
                const auto& [cells, hover, modifiers, needsAlt] = value;
                return rules::markHovered(cells, hover, modifiers, needsAlt);
            }));

    // Sizes.
    calendarScaling_ = scaling;
    // Each factor is clamped by itself, the product is not: factors of 1.2 and 1.5 that pass the
    // clamp unchanged give 1.8.
    textScaling_ = distinctShared(rx::combineLatest(scaling, settings.calendarTextScaling() |
                                                                 rx::map(rules::clampedScaling)) |
                                  rx::map([](const std::tuple<double, double>& value) {
                                      return std::get<0>(value) * std::get<1>(value);
                                  }));
    cellSize_ = distinctShared(rx::combineLatest(scaling, showLunar) |
                               rx::map([](const std::tuple<double, bool>& value) {
                                   return rules::cellSize(std::get<0>(value), std::get<1>(value));
                               }));
    weekNumbersWidth_ = distinctShared(
        rx::combineLatest(weekNumbers_, cellSize_) |
        rx::map([](const std::tuple<std::optional<std::vector<int>>, QSizeF>& value) {
            // The column is a little narrower than a day: cells 40 points wide give 34. The value
            // depends on whether there are numbers at all, so the width and the numbers vanish
            // together.
            return std::get<0>(value) ? 0.85 * std::get<1>(value).width() : 0.0;
        }));
    showMonthOutline_ = distinctShared(settings.showMonthOutline());

    // The rows actually built.
    weekCount_ = distinctShared(
        cells_ | rx::map([](const Cells& cells) { return static_cast<int>(cells.size() / 7); }));

    // Pending invitations from today on.
    const auto invitations = distinctShared(
        everything | rx::map([provider](const MaybeSubset& all) {
            // The present moment is read when new events or a new calendar come through, not on a
            // timer.
            return rules::pendingInvitations(all, provider->now(), provider->calendar());
        }));
    hasPendingInvites_ =
        distinctShared(invitations | rx::map([](const std::vector<core::EventModel>& pending) {
                           return !pending.empty();
                       }));
    // The result has three states. None means that nothing is pending, and the list falls back to
    // the search or the day; an empty vector means that invitations are pending but the search
    // matches none, and the list stays on invitations and shows no rows; otherwise it holds the
    // matches.
    const auto searchedInvitations = distinctShared(
        rx::combineLatest(invitations, search) |
        rx::map([](const std::tuple<std::vector<core::EventModel>, EventSearch>& value)
                    -> std::optional<std::vector<core::EventModel>> {
            const auto& [pending, query] = value;
            if (pending.empty())
                return std::nullopt;
            // A blank search returns early, so no search keys are made for the invitations.
            if (query.isBlank())
                return pending;
            std::vector<core::EventModel> matching;
            for (const auto& event : pending) {
                if (query.matches(EventSearchKeys::of(event)))
                    matching.push_back(event);
            }
            return matching;
        }));

    // What the list under the grid shows: invitations, search results or a day.
    const auto searching =
        distinctShared(search | rx::map([](const EventSearch& query) { return !query.isBlank(); }));
    // The order of the cases is the order of precedence: invitations win over a search, and a
    // search over the day. The finished cells are among the sources, so a changed hover or
    // selection reaches the day list too.
    eventList_ = distinctShared(
        rx::combineLatest(cells_, searching, visible, inputs.showInvites, searchedInvitations) |
        rx::compactMap(
            [provider](const std::tuple<Cells, bool, MaybeSubset, bool,
                                        std::optional<std::vector<core::EventModel>>>& value)
                -> std::optional<DateEvents> {
                const auto& [cells, isSearching, visibleEvents, showInvites, invites] = value;
                // Both parts are needed: with the invitations switched on but none pending, the
                // list goes on to the next case. With 30 invitations it holds 12 and the total 30;
                // with 5 it holds all of them and the total 0.
                if (showInvites && invites)
                    return DateEvents{Date::distantPast(),
                                      rules::nearest(*invites, provider->now(), listLimit),
                                      totalBeyond(invites->size(), listLimit)};
                // Results come from the whole fetched window, not just from the days on the grid.
                // While no fetch has arrived there is nothing to search, and the day is shown
                // instead.
                if (isSearching && visibleEvents)
                    return DateEvents{Date::distantPast(),
                                      rules::nearest(*visibleEvents, provider->now(), listLimit),
                                      totalBeyond(visibleEvents->positions.size(), listLimit)};
                return rules::dayList(cells);
            }));
}

} // namespace orvo::app
