/*
 * Builds the rows of an event list from a stream of events and settings. The constructor wires one
 * chain: inputs become a Props snapshot, snapshots equal to the last are dropped, ended events are
 * taken out, and makeGroups turns the rest into groups of row models published through groups_.
 * The flat row list, the colour summary and, by way of the list, the scroll index all derive from
 * groups_, so they speak of the same row objects. Each rebuild replaces every row model, and the
 * streams following the old ones are dropped with it. The shown state reaches rows and gaps
 * separately and rebuilds nothing.
 */
#include "Tivani/EventList/EventListViewModel.h"

#include "Tivani/EventList/RowFormatters.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Settings/EventListSettings.h"
#include "Tivani/Strings/Strings.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/Concat.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Never.h"
#include "platform/rx/Repeat.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/TakeWhile.h"
#include "platform/rx/Timer.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

namespace orvo::app {

namespace rx = platform::rx;
using platform::CalendarComponent;
using platform::ComparisonResult;
using platform::Date;

// The input the groups are built from; equal snapshots build nothing new.
struct EventListViewModel::Props {
    // Already without the all-day events when the setting hides them, so the group builders need
    // not ask that setting again.
    std::vector<core::EventModel> events;
    Date date;
    // The list's whole count when the events are only some of it, else 0.
    std::size_t total = 0;
    // How many events were delivered, counted before the all-day setting removes any. With 20
    // delivered of 50 and 5 of those hidden, events holds 15 but the closing label still compares
    // 20 with 50.
    std::size_t given = 0;
    bool showPastEvents = false;
    bool showOverdueReminders = false;
    bool isTodaySelected = false;

    // distinctUntilChanged relies on this: a field added to Props without a share in the
    // comparison would change without rebuilding the list.
    friend bool operator==(const Props&, const Props&) = default;
};

namespace {

const QString kDayTemplate = QStringLiteral("EEEE d MMM");

// Turns fractional seconds into the scheduler's own unit; the cast drops whatever is finer than
// that unit.
rx::Duration seconds(double value) {
    return std::chrono::duration_cast<rx::Duration>(std::chrono::duration<double>(value));
}

bool isOpenReminder(const core::EventModel& event) {
    return event.type.reminderCompleted() == false;
}

// An uncompleted reminder of a day before today, which belongs to the overdue group.
bool isOverdueReminder(const core::EventModel& event, const platform::Calendar& calendar,
                       Date now) {
    // Compares whole days, not times: at 10:00 a reminder for 09:00 today is not overdue yet,
    // while at 00:01 one for 23:59 the evening before already is.
    return isOpenReminder(event) && calendar.compare(event.start, now, CalendarComponent::day) ==
                                        ComparisonResult::ascending;
}

// The order of the groups here is the order on screen, and the positions in this flat list are
// what scrollIndex returns.
std::vector<EventListItem> joined(const EventListViewModel::Groups& groups) {
    std::vector<EventListItem> items;
    for (const auto* group :
         {&groups.overdue, &groups.allday, &groups.today, &groups.future, &groups.more})
        items.insert(items.end(), group->begin(), group->end());
    return items;
}

// Leaves out labels and gaps but keeps the order, so a list of states built from the result can be
// matched to it by index.
std::vector<std::shared_ptr<EventViewModel>> rowsOf(const std::vector<EventListItem>& items) {
    std::vector<std::shared_ptr<EventViewModel>> rows;
    for (const auto& item : items) {
        if (item.kind == EventListItem::Kind::event)
            rows.push_back(item.eventModel);
    }
    return rows;
}

// The calendar's colour, then its id: rows of one calendar stand together.
QString colorKey(const core::EventModel& event) {
    // Calendars sharing a colour are still kept apart by the id after the bar. A colour that gives
    // no hex of its own gets one from its QColor form.
    const auto& color = event.calendar.colorValue;
    const QString hex = color.hex().value_or(hexOf(calendarQColor(color, false)));
    return hex + u'|' + event.calendar.id;
}

// A row's live states the summary follows: faded, running.
using RowState = std::tuple<bool, bool>;

// states[i] belongs to todayRows[i], so both lists must have the same length. Overdue and all-day
// rows count whatever their state, and the future group is not counted.
EventListSummary summarize(const EventListViewModel::Groups& groups,
                           const std::vector<std::shared_ptr<EventViewModel>>& todayRows,
                           const std::vector<RowState>& states) {
    EventListSummary summary;
    for (const auto& row : rowsOf(groups.overdue))
        summary.overdue.add(row->color());
    for (const auto& row : rowsOf(groups.allday))
        summary.allday.add(row->color());
    for (std::size_t i = 0; i < todayRows.size(); ++i) {
        const auto& row = todayRows[i];
        const auto [faded, running] = states[i];
        const bool isReminder = row->type().isReminder();
        // Tested before the fade, so a running reminder of today counts as overdue even when it is
        // faded too. Any other faded row counts nowhere.
        if (isReminder && running)
            summary.overdue.add(row->color());
        else if (!faded)
            summary.today.add(row->color());
    }
    return summary;
}

// Finds the first timed row of today that has not faded, else the last row of today, else the top.
// With a label at 0, an all-day row at 1, a label at 2, a faded row at 3, a gap at 4 and unfaded
// rows at 5 and 6, the result is 5; once all have faded it is 6.
int scrollIndex(const std::vector<EventListItem>& items, Date date,
                const core::DateProviding& dates) {
    if (!dates.isDateInToday(date))
        return 0;
    std::optional<int> lastOfToday;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item.kind != EventListItem::Kind::event ||
            !dates.isDateInToday(item.eventModel->start()))
            continue;
        // Noted before all-day rows are passed over, so that a day holding nothing but all-day
        // rows still scrolls to the last of them.
        lastOfToday = static_cast<int>(i);
        if (item.eventModel->isAllDay())
            continue;
        // Reads the fade as it stands at this moment. A later fade alone does not move the index;
        // the next list change or showing does.
        if ((item.eventModel->isFaded() | rx::lastValue()) == false)
            return static_cast<int>(i);
    }
    return lastOfToday.value_or(0);
}

} // namespace

EventListViewModel::EventListViewModel(EventDetailsSource source, rx::Observable<DateEvents> events,
                                       rx::BehaviorSubject<bool> isShowingDetailsModal,
                                       rx::Observer<ContextCallbackAction> callback,
                                       EventDetailsServices services,
                                       const EventListSettings& settings,
                                       rx::Observable<rx::Unit> viewDidAppear,
                                       Schedulers schedulers)
    : source_(source), isShowingDetailsModal_(std::move(isShowingDetailsModal)),
      callback_(std::move(callback)), services_(std::move(services)), settings_(settings),
      schedulers_(std::move(schedulers)), groups_(std::make_shared<const Groups>()) {
    // The stream lambdas take their own copy of the provider, so they need not reach it through
    // this object.
    const auto dates = services_.actions.dateProvider;

    // An error of the events stream keeps the list as it is.
    const auto days = events | rx::catchError([](std::exception_ptr) {
                          // Caught ahead of the share, so both users of days, the snapshots and
                          // the scroll index, get a stream that falls silent instead of one that
                          // fails.
                          qWarning() << "The event list's events failed; the list stays as it is";
                          return rx::never<DateEvents>();
                      }) |
                      rx::share(rx::ShareReplay::latest);

    // While details are shown the filter drops every input. Closing them is itself an input, so
    // combineLatest then delivers the latest events and settings together and the list catches up
    // at once; if nothing changed meanwhile, distinctUntilChanged stops it and the rows stay.
    const auto snapshots =
        rx::combineLatest(days, settings_.showPastEvents(), settings_.showOverdueReminders(),
                          settings_.showAllDayEvents(), isShowingDetailsModal_.asObservable()) |
        rx::filter([](const auto& input) { return !std::get<4>(input); }) |
        rx::map([dates](const std::tuple<DateEvents, bool, bool, bool, bool>& input) {
            const auto& [day, showPast, showOverdue, showAllDay, modal] = input;
            Props props;
            for (const auto& event : day.events) {
                if (showAllDay || !event.isAllDay)
                    props.events.push_back(event);
            }
            props.date = day.date;
            props.total = day.total;
            props.given = day.events.size();
            props.showPastEvents = showPast;
            props.showOverdueReminders = showOverdue;
            props.isTodaySelected = dates->isDateInToday(day.date);
            return props;
        }) |
        rx::distinctUntilChanged();

    // Today, with past events hidden, each timed event leaves the list a second after its end.
    const auto refresh = schedulers_.refresh;
    // A new snapshot replaces the inner stream, and the timers set for the events of the old one
    // go with it.
    const auto current =
        snapshots | rx::flatMapLatest([dates, refresh](const Props& props) {
            // On another day, or with past events shown, nothing leaves the list by time, so the
            // snapshot passes unchanged and needs no timers.
            if (!props.isTodaySelected || props.showPastEvents)
                return rx::just(props);
            // Read once, so that the waits of all events are measured from the same moment.
            const Date now = dates->now();
            std::vector<rx::Observable<rx::Unit>> ends;
            for (const auto& event : props.events) {
                // Only timed events ending today get a timer; reminders, birthdays and all-day
                // events do not leave the list because of the clock.
                if (!event.type.isEvent() || event.isAllDay || !event.range(dates).endsToday())
                    continue;
                // Rounding up and adding a second makes sure the event counts as past when the
                // timer fires: an end 90.2 s away gives 92 s. An event that ended 1.5 s ago gives
                // 0 and still gets a timer; one that ended 2 s ago gives -1 and needs none, as the
                // first pass below already removes it.
                const double wait = std::ceil(event.end.secondsSince(now)) + 1;
                if (wait >= 0)
                    ends.push_back(rx::timer(seconds(wait), refresh) |
                                   rx::map([](std::int64_t) { return rx::Unit{}; }));
            }
            // The starting value makes the first pass run at once, even when there are no timers.
            // Each firing filters the full snapshot again, so several events ending together leave
            // together.
            return rx::merge(ends) | rx::startWith(rx::Unit{}) | rx::map([props, dates](rx::Unit) {
                       Props shown = props;
                       std::erase_if(shown.events, [&dates](const auto& event) {
                           // Birthdays are let through before the time is looked at, so they stay
                           // for the whole day.
                           if (event.type.isBirthday())
                               return false;
                           // A reminder leaves when completed, not when its time is over: an open
                           // one stays however late it is.
                           if (event.type.isReminder())
                               return !isOpenReminder(event);
                           // By now the event is neither a birthday nor a reminder; all-day events
                           // stay, timed ones go once their range is past.
                           return !event.isAllDay && event.range(dates).isPast();
                       });
                       return shown;
                   });
        });

    // The destructor resets alive_, so a delivery that still arrives during teardown finds this
    // expired and leaves the members alone.
    std::weak_ptr<bool> alive = alive_;
    disposeBag_.insert(current.subscribe([this, alive](const Props& props) {
        if (alive.expired())
            return;
        // Published as one shared constant object, so the row list and the summary hold the same
        // row models and neither can alter the groups under the other.
        groups_.onNext(std::make_shared<const Groups>(makeGroups(props)));
    }));

    items_ = groups_.asObservable() |
             rx::map([](const std::shared_ptr<const Groups>& groups) { return joined(*groups); }) |
             rx::share(rx::ShareReplay::latest);

    // Follows the states of the current rows only: new groups replace the inner stream and with it
    // the subscriptions to the old rows.
    summary_ = groups_.asObservable() |
               rx::flatMapLatest([](const std::shared_ptr<const Groups>& groups) {
                   const auto todayRows = rowsOf(groups->today);
                   // With no rows of today there are no states to wait for, so the counts of the
                   // other groups are given at once.
                   if (todayRows.empty())
                       return rx::just(summarize(*groups, todayRows, {}));
                   std::vector<rx::Observable<RowState>> states;
                   for (const auto& row : todayRows)
                       states.push_back(rx::combineLatest(row->isFaded(), row->isInProgress()));
                   // Gives its first summary when every row of today has reported both states,
                   // then one for each change; changes that leave the counts equal are dropped
                   // further down.
                   return rx::combineLatest(states) |
                          rx::map([groups, todayRows](const std::vector<RowState>& latest) {
                              return summarize(*groups, todayRows, latest);
                          });
               }) |
               rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);

    // A new day changes both the rows and the date, one after the other. Waiting 10 ms for them to
    // settle keeps the new date from being judged against the old rows. The index is worked out
    // after the repeat, so each showing reads the fades anew instead of handing out an old index.
    indexToScroll_ =
        rx::combineLatest(items_, days | rx::map([](const DateEvents& day) { return day.date; })) |
        rx::debounce(std::chrono::milliseconds(10), schedulers_.main) | rx::repeat(viewDidAppear) |
        rx::compactMap([dates](const std::tuple<std::vector<EventListItem>, Date>& pair)
                           -> std::optional<int> {
            const auto& [items, date] = pair;
            // An empty list has no row to bring into view, so nothing is emitted.
            if (items.empty())
                return std::nullopt;
            return scrollIndex(items, date, *dates);
        });
}

EventListViewModel::~EventListViewModel() {
    // Done in the destructor body, before any member is destroyed, so the guard in the groups
    // subscription takes effect first.
    alive_.reset();
}

void EventListViewModel::setShown(bool shown) {
    // Repeating the same state would make each gap drop its running timer and start another, so
    // only real changes are passed on.
    if (isShown_.value() != shown)
        isShown_.onNext(shown);
}

// Each row gets the writing end of isShowingDetailsModal_, through which it can hold back
// rebuilds, and the reading end of isShown_, which governs its clock.
std::shared_ptr<EventViewModel>
EventListViewModel::makeEventViewModel(const core::EventModel& event, bool isTodaySelected) const {
    return EventViewModel::make(source_, event, services_, settings_,
                                isShowingDetailsModal_.asObserver(), callback_, isTodaySelected,
                                schedulers_.events, isShown_.asObservable());
}

EventListViewModel::Groups EventListViewModel::makeGroups(const Props& props) const {
    Groups groups;
    // The menu bar's events keep the order they came in and get no labels, gaps or closing line.
    // Their rows are made as rows of today whichever date is selected.
    if (source_ == EventDetailsSource::menubar) {
        for (const auto& event : props.events)
            groups.today.push_back(EventListItem::event(makeEventViewModel(event, true)));
        return groups;
    }
    // The builders pick from the same events, and their conditions must stay disjoint or a row
    // would appear twice. With 5 May selected, an all-day event of 5 May goes to allday, a timed
    // one to today, and anything starting on 6 May, all-day or not, to future.
    groups.overdue = overdueItems(props);
    groups.allday = allDayItems(props);
    groups.today = timelineItems(props, false);
    groups.future = timelineItems(props, true);
    // A list that stops short says so, or the user takes it for all there is.
    if (props.total > props.given)
        groups.more.push_back(
            EventListItem::section(Strings::EventList::shownOfTotal(props.given, props.total)));
    return groups;
}

std::vector<EventListItem> EventListViewModel::overdueItems(const Props& props) const {
    std::vector<EventListItem> items;
    // Overdue is measured against the present, so this group appears only while today is selected.
    if (!props.showOverdueReminders || !props.isTodaySelected)
        return items;
    const auto dates = services_.actions.dateProvider;
    const platform::Calendar calendar = dates->calendar();
    const Date now = dates->now();
    std::vector<core::EventModel> reminders;
    std::copy_if(props.events.begin(), props.events.end(), std::back_inserter(reminders),
                 [&](const auto& event) { return isOverdueReminder(event, calendar, now); });
    // Sorting by start puts reminders of one day next to each other, which the labels below depend
    // on; a stable sort keeps the incoming order for equal starts.
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    const auto& relative = RowFormatters::relativeNamed(calendar);
    std::optional<Date> previous;
    for (const auto& reminder : reminders) {
        // A label opens each new day: two reminders on Monday and one on Tuesday give label, row,
        // row, label, row.
        if (!previous || !calendar.isDateInSameDay(*previous, reminder.start))
            items.push_back(EventListItem::section(
                core::ucfirst(relative.localizedDayString(reminder.start, now, calendar))));
        items.push_back(EventListItem::event(makeEventViewModel(reminder, props.isTodaySelected)));
        previous = reminder.start;
    }
    return items;
}

std::vector<EventListItem> EventListViewModel::allDayItems(const Props& props) const {
    const auto dates = services_.actions.dateProvider;
    const platform::Calendar calendar = dates->calendar();
    const Date now = dates->now();
    std::vector<core::EventModel> allDay;
    for (const auto& event : props.events) {
        // All-day events starting after the selected day are left to the future timeline; one that
        // began on an earlier day is kept here.
        if (!event.isAllDay || calendar.compare(event.start, props.date, CalendarComponent::day) ==
                                   ComparisonResult::descending)
            continue;
        // Left out whether or not the overdue group is shown: with that setting off, such a
        // reminder is in no group while today is selected.
        if (props.isTodaySelected && isOverdueReminder(event, calendar, now))
            continue;
        allDay.push_back(event);
    }
    // Groups the rows by colour and calendar; within one calendar they keep the order they came
    // in.
    std::stable_sort(allDay.begin(), allDay.end(),
                     [](const auto& a, const auto& b) { return colorKey(a) < colorKey(b); });
    std::vector<EventListItem> items;
    // Returning before the label is added keeps an empty group from showing a heading alone.
    if (allDay.empty())
        return items;
    items.push_back(EventListItem::section(Strings::Event::allDay()));
    for (const auto& event : allDay)
        items.push_back(EventListItem::event(makeEventViewModel(event, props.isTodaySelected)));
    return items;
}

// Called twice with the same props: without the future it takes the timed items starting up to the
// selected day's end, with it everything that starts later.
std::vector<EventListItem> EventListViewModel::timelineItems(const Props& props,
                                                             bool withFuture) const {
    const auto dates = services_.actions.dateProvider;
    const platform::Calendar calendar = dates->calendar();
    const Date now = dates->now();
    // Events are placed against the bounds of their days, found once per day: asking the
    // calendar for every event cost a rebuild much of its frame.
    const auto selectedDay = calendar.dateInterval(CalendarComponent::day, props.date);
    std::vector<core::EventModel> chosen;
    for (const auto& event : props.events) {
        // The day's end is the first moment of the next day, so an event starting exactly at
        // midnight counts as later. Without an interval the calendar compares the days instead.
        const bool later =
            selectedDay ? event.start >= selectedDay->end
                        : calendar.compare(event.start, props.date, CalendarComponent::day) ==
                              ComparisonResult::descending;
        // All-day items of the selected day or earlier belong to allDayItems; those of later days
        // have no group of their own and stay in the timeline.
        if (later != withFuture || (!later && event.isAllDay))
            continue;
        if (props.isTodaySelected && isOverdueReminder(event, calendar, now))
            continue;
        chosen.push_back(event);
    }
    // Earlier start first, then earlier end, then all-day before timed. Items equal in all three
    // keep their incoming order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.isAllDay && !b.isAllDay;
    });

    const auto& dayFormatter = RowFormatters::day(calendar, kDayTemplate);
    std::vector<EventListItem> items;
    // Points into chosen, which must not change while the loop runs.
    const core::EventModel* previous = nullptr;
    // The day of the event before; the events come in order of their starts.
    std::optional<platform::DateInterval> previousDay;
    for (const auto& event : chosen) {
        const auto row = makeEventViewModel(event, props.isTodaySelected);
        const bool sameDay = previous != nullptr &&
                             (previousDay ? previousDay->contains(event.start)
                                          : calendar.isDateInSameDay(previous->start, event.start));
        // Looked up only when the day changes, so ten events on one day cost one lookup.
        if (!sameDay)
            previousDay = calendar.dateInterval(CalendarComponent::day, event.start);
        if (sameDay) {
            // A gap row needs at least a full minute between two rows: 10:00 to 10:30 gives 1800 s
            // and a row, back-to-back events give 0, and overlapping ones a negative value, so
            // neither gets one.
            if (event.start.secondsSince(previous->end) >= 60)
                items.push_back(EventListItem::interval(makeGap(*previous, event, row)));
        } else {
            // The word for today is used only when today is the selected day; other days are
            // written out by the formatter.
            const bool isToday = props.isTodaySelected && dates->isDateInToday(event.start);
            items.push_back(EventListItem::section(isToday ? Strings::Formatter::Date::today()
                                                           : dayFormatter.string(event.start)));
        }
        items.push_back(EventListItem::event(row));
        previous = &event;
    }
    return items;
}

// Counts down the free time once the event before is over, and shows the whole gap before
// and after; fades once the event after it starts. The text is read at once for each
// subscriber and at each showing of the list, then every second while the list is shown.
std::shared_ptr<EventIntervalViewModel>
EventListViewModel::makeGap(const core::EventModel& previous, const core::EventModel& next,
                            const std::shared_ptr<EventViewModel>& row) const {
    const auto dates = services_.actions.dateProvider;
    // Copied out because the events belong to the caller's local list, which is gone long before
    // the text stream ends.
    const Date previousEnd = previous.end;
    const Date start = next.start;
    const auto read = [dates, previousEnd, start] {
        const platform::Calendar calendar = dates->calendar();
        const Date now = dates->now();
        // Compares to the second, so a moment counts as reached from the start of its own second.
        const auto before = [&](Date moment) {
            return calendar.compare(now, moment, CalendarComponent::second) ==
                   ComparisonResult::ascending;
        };
        Date from = previousEnd;
        // Inside the gap the count runs from the current minute's start: with an event at 11:00
        // and the time 10:12:40, it counts from 10:12:00 and gives 48 minutes. Before the gap and
        // after it, from stays at the previous end and the whole length is given.
        if (!before(previousEnd) && before(start))
            from = Date::fromSecondsSince1970(std::floor(now.secondsSince1970() / 60) * 60);
        return RowFormatters::hoursAndMinutes(calendar).string(from, start);
    };
    using Text = decltype(read());
    const auto main = schedulers_.main;
    // Each change of the shown state replaces the inner stream, so hiding the list ends the
    // ticking and leaves one last reading.
    auto text =
        isShown_.asObservable() |
        rx::flatMapLatest([read, main](bool shown) -> rx::Observable<Text> {
            if (!shown)
                return rx::just(read());
            return rx::concat(rx::just(read()),
                              rx::timer(std::chrono::seconds(1), std::chrono::seconds(1), main) |
                                  rx::map([read](std::int64_t) { return read(); }));
        }) |
        rx::compactMap([](const Text& value) { return value; });
    // The next row running or faded means the gap is over. The inclusive end lets that first true
    // through and then stops, so a gap that has faded does not come back.
    auto fade = rx::merge(row->isFaded(), row->isInProgress()) |
                rx::takeWhile([](bool over) { return !over; }, rx::TakeWhileBehavior::inclusive);
    return std::make_shared<EventIntervalViewModel>(std::move(text), std::move(fade));
}

} // namespace orvo::app
