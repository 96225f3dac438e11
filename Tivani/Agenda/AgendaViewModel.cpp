/*
 * Holds what the agenda shows, such as the mode, the anchor date, the calendar and the search
 * text, and announces changes by signals. The visible days and the title are not stored state:
 * period() derives them from mode, anchor and calendar and caches the result. Changes of mode or
 * anchor ask for a reload through askForReload, which loads at once or, inside show, leaves one
 * load for the end. Subscriptions made in the constructor bring in store changes, a minute tick, a
 * new calendar and the disabled calendars; the first two act only while the model is active.
 */
#include "Tivani/Agenda/AgendaViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Layout/YearLayout.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TextCase.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Interval.h"

#include <QPointer>
#include <QVariant>

#include <chrono>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;

// The stored mode when it is exactly one of the raw values; another type or text gives none.
std::optional<AgendaMode> storedMode(const LocalStorage& storage) {
    const QVariant stored = storage.object(AgendaViewModel::modeKey);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return agendaModeFromRaw(stored.toString());
}

// Each day is counted from the start rather than from the day before, then cut to its own
// midnight. A day the calendar cannot compute is left out, so the result may be shorter than
// count.
std::vector<Date> consecutiveDays(Date start, int count, const Calendar& calendar) {
    std::vector<Date> days;
    days.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (const auto day = calendar.dateByAdding(CalendarComponent::day, i, start))
            days.push_back(calendar.startOfDay(*day));
    }
    return days;
}

std::vector<Date> daysOf(AgendaMode mode, Date anchor, const Calendar& calendar) {
    switch (mode) {
    case AgendaMode::day:
        return consecutiveDays(calendar.startOfDay(anchor), 1, calendar);
    case AgendaMode::week:
        return consecutiveDays(core::CalendarPeriod::startOfWeek(anchor, calendar), 7, calendar);
    // The month grid is 42 days, six full weeks, from the start of the week that holds the 1st.
    // With weeks starting on Monday, a 30-day month whose 1st is a Wednesday runs from two days
    // before it to the 10th of the next month. Six weeks fit the worst case too: 6 leading days
    // and 31 of the month make 37.
    case AgendaMode::month: {
        const auto first = calendar.startOf(CalendarComponent::month, anchor);
        return consecutiveDays(core::CalendarPeriod::startOfWeek(first.value_or(anchor), calendar),
                               42, calendar);
    }
    case AgendaMode::year:
        return core::YearLayout::days(anchor, calendar);
    case AgendaMode::list:
        return consecutiveDays(calendar.startOfDay(anchor), 30, calendar);
    }
    return {};
}

QString formatted(const QString& dateTemplate, Date date, const Calendar& calendar) {
    return platform::DateFormatter::fromTemplate(dateTemplate, calendar).string(date);
}

QString titleOf(AgendaMode mode, Date anchor, const std::vector<Date>& days,
                const Calendar& calendar) {
    const platform::Locale& locale = calendar.locale();
    switch (mode) {
    case AgendaMode::day:
        return platform::uppercasingFirstCharacter(
            formatted(QStringLiteral("EEEEdMMMMyyyy"), anchor, calendar), locale);
    case AgendaMode::week:
        // The week is named after its fourth day, index 3, which lies in the month that holds at
        // least four of the seven days. A week with three days in April and four in May is titled
        // May. A shorter list falls back to its last day, and the list must not be empty, which
        // period() sees to.
        return platform::uppercasingFirstCharacter(
            formatted(QStringLiteral("MMMMyyyy"),
                      days.at(std::min<std::size_t>(3, days.size() - 1)), calendar),
            locale);
    case AgendaMode::month:
        return platform::uppercasingFirstCharacter(
            formatted(QStringLiteral("MMMMyyyy"), anchor, calendar), locale);
    case AgendaMode::year:
        return formatted(QStringLiteral("yyyy"), anchor, calendar);
    case AgendaMode::list: {
        const auto formatter =
            platform::DateFormatter::fromTemplate(QStringLiteral("dMMM"), calendar);
        // The list is named by its first and last day, so it also relies on days holding at least
        // one entry.
        return formatter.string(days.front()) + QStringLiteral(" \u2013 ") +
               formatter.string(days.back());
    }
    }
    return {};
}

} // namespace

AgendaViewModel::AgendaViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    // The starting values are written to the fields directly, not through the setters, so building
    // the model sends no change signal and writes nothing to the preferences. Without a valid
    // stored mode it opens on the week.
    calendar_ = deps_.dateProvider->calendar();
    now_ = clockNow();
    anchor_ = now_;
    mode_ = storedMode(*deps_.localStorage).value_or(AgendaMode::week);

    // The callbacks hold a guarded pointer, so one that arrives after the model is gone does
    // nothing.
    QPointer<AgendaViewModel> self(this);
    // Store changes arrive in bursts; the clock's minute tick is handled by the model's own
    // timer, so it never re-reads the period.
    disposeBag_.insert((deps_.service->dataChangeObservable() |
                        platform::rx::debounce(std::chrono::milliseconds(400), deps_.scheduler))
                           .subscribe([self](const platform::rx::Unit&) {
                               if (self && self->isActive_)
                                   self->load(true);
                           }));
    disposeBag_.insert(platform::rx::interval(std::chrono::seconds(60), deps_.scheduler)
                           .subscribe([self](const std::int64_t&) {
                               if (self && self->isActive_)
                                   self->tickMinute();
                           }));
    // A new calendar is taken in even while the model is inactive; rebuildCalendar leaves out only
    // the load.
    disposeBag_.insert(
        deps_.dateProvider->calendarUpdated().subscribe([self](const Calendar& calendar) {
            if (self)
                self->rebuildCalendar(calendar);
        }));
    disposeBag_.insert(
        deps_.localStorage->disabledCalendars.observable().subscribe([self](const QStringList&) {
            if (self)
                Q_EMIT self->disabledCalendarsChanged();
        }));
}

AgendaViewModel::~AgendaViewModel() = default;

Date AgendaViewModel::clockNow() const {
    return deps_.dateProvider->now();
}

// The new mode is in place before the signal, and listeners hear of it before the save and the
// reload. Setting the same mode again does none of this.
void AgendaViewModel::setMode(AgendaMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    Q_EMIT modeChanged();
    deps_.localStorage->set(rawValue(mode), modeKey);
    askForReload();
}

// The signal goes out for any new instant, but a reload only when the visible period may differ.
// In year mode, moving from 3 March to 9 May of the same year sends the signal and loads nothing.
// In day, week and list mode a new time on the same day is skipped likewise, while month mode asks
// for a reload on every call.
void AgendaViewModel::setAnchor(Date anchor) {
    const Date old = anchor_;
    anchor_ = anchor;
    if (anchor != old)
        Q_EMIT anchorChanged();
    if (mode_ == AgendaMode::year && calendar_.isDate(anchor, old, CalendarComponent::year))
        return;
    if (mode_ != AgendaMode::month && calendar_.isDateInSameDay(anchor, old))
        return;
    askForReload();
}

void AgendaViewModel::askForReload() {
    if (batchDepth_ <= 0)
        load(false);
    else
        batchNeedsReload_ = true;
}

// Changing anchor and mode separately could load twice, the first time for the new day in the old
// mode. Inside the batch both requests only raise a flag, and the outermost call does one load
// when the depth is back at zero, or none if neither change needed it. The flag is cleared before
// that load starts.
void AgendaViewModel::show(Date day, AgendaMode mode) {
    ++batchDepth_;
    setAnchor(day);
    setMode(mode);
    if (--batchDepth_ == 0) {
        const bool needed = std::exchange(batchNeedsReload_, false);
        if (needed)
            load(false);
    }
}

void AgendaViewModel::step(int periods) {
    std::optional<Date> moved;
    switch (mode_) {
    case AgendaMode::day:
        moved = calendar_.dateByAdding(CalendarComponent::day, periods, anchor_);
        break;
    case AgendaMode::week:
        moved = calendar_.dateByAdding(CalendarComponent::weekOfYear, periods, anchor_);
        break;
    case AgendaMode::month:
        moved = calendar_.dateByAdding(CalendarComponent::month, periods, anchor_);
        break;
    case AgendaMode::year:
        moved = calendar_.dateByAdding(CalendarComponent::year, periods, anchor_);
        break;
    case AgendaMode::list:
        // The list shows 30 days, so a step of 30 meets the old period without gap or overlap:
        // from 1 to 30 April, one step forward starts at 1 May.
        moved = calendar_.dateByAdding(CalendarComponent::day, 30 * periods, anchor_);
        break;
    }
    // If the calendar cannot compute the date, the anchor stays where it is.
    setAnchor(moved.value_or(anchor_));
}

// The returned reference points into the cache, which a later call may replace after a change of
// mode, day or calendar, so callers should not hold it across such changes.
const AgendaViewModel::Period& AgendaViewModel::period() const {
    const Date dayStart = calendar_.startOfDay(anchor_);
    // The day title names the anchor's day; every other title and every day list depends
    // on the anchor's day alone, so one computation serves all reads until the day changes.
    if (!period_ || period_->mode != mode_ || period_->dayStart != dayStart ||
        !(period_->calendar == calendar_)) {
        std::vector<Date> days = daysOf(mode_, anchor_, calendar_);
        // Keeps days from being empty, which titleOf and visibleRange rely on when they take the
        // first and last entry.
        if (days.empty())
            days.push_back(dayStart);
        QString title = titleOf(mode_, anchor_, days, calendar_);
        period_ = Period{mode_, dayStart, calendar_, std::move(days), std::move(title)};
    }
    return *period_;
}

std::vector<Date> AgendaViewModel::visibleDays() const {
    return period().days;
}

platform::DateInterval AgendaViewModel::visibleRange() const {
    const auto& days = period().days;
    // The end is asked of the calendar instead of adding 24 hours, since a day on which the clocks
    // change is longer or shorter than that.
    return {days.front(), core::CalendarPeriod::nextDayStart(days.back(), calendar_)};
}

QString AgendaViewModel::title() const {
    return period().title;
}

// No load starts here: eventsChanged only tells listeners to read the events again under the new
// text.
void AgendaViewModel::setSearchText(const QString& text) {
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT searchTextChanged();
    Q_EMIT eventsChanged();
}

void AgendaViewModel::setQuickEntryText(const QString& text) {
    // Dropping an equal text ends the round trip in which the model's signal refreshes the field
    // that sent the edit.
    if (text == quickEntryText_)
        return;
    quickEntryText_ = text;
    Q_EMIT quickEntryTextChanged();
}

// The signal is sent when the flag is lowered as well as raised, so a listener has to read the
// flag before acting.
void AgendaViewModel::setFocusQuickEntry(bool focus) {
    if (focus == focusQuickEntry_)
        return;
    focusQuickEntry_ = focus;
    Q_EMIT focusQuickEntryChanged();
}

void AgendaViewModel::setFocusSearch(bool focus) {
    if (focus == focusSearch_)
        return;
    focusSearch_ = focus;
    Q_EMIT focusSearchChanged();
}

void AgendaViewModel::setNow(Date now) {
    if (now == now_)
        return;
    now_ = now;
    Q_EMIT nowChanged();
}

void AgendaViewModel::tickMinute() {
    // The clock moves first, because the filter below compares against now_.
    setNow(clockNow());
    // An event that ended since the last load leaves up next at once, not at the next load.
    std::vector<core::EventModel> running = upcoming_;
    // An event that ends exactly now counts as over: one ending at 10:00 is dropped by a tick at
    // 10:00.
    std::erase_if(running, [this](const core::EventModel& event) { return event.end <= now_; });
    setUpcoming(std::move(running));
    // The filter can only remove events, so a fresh load follows to bring in the ones that come
    // next.
    loadUpcoming();
}

// The anchor is kept as it is. The cached period remembers the calendar it was made with, so the
// next read of days or title computes them anew, even when an inactive model skips the load.
void AgendaViewModel::rebuildCalendar(const Calendar& calendar) {
    if (calendar == calendar_)
        return;
    calendar_ = calendar;
    Q_EMIT calendarChanged();
    if (isActive_)
        load(false);
}

} // namespace orvo::app
