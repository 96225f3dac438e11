/*
 * Turns the components of an item file into occurrences with exact start and end instants, and
 * answers related questions such as the next instance or a file's outer bounds. Rules are walked
 * by libical on the series' wall clock, and each instance is then converted to an instant, merged
 * with the start and the recurrence dates, and stripped of duplicates and exclusions. Overrides
 * then replace or shift instances. Walking draws on an ExpansionBudget shared by the rules of one
 * call, and running out throws ExpansionBudgetExceeded. Occurrences point into the file they came
 * from, so the file must outlive them.
 */
#include "platform/calendarstore/RecurrenceExpansion.h"

#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/ItemFile.h"

#include <algorithm>
#include <limits>
#include <set>

namespace orvo::platform::calendarstore {
namespace {

constexpr std::int64_t secondsPerDay = 86'400;
// Wider than any zone's offset and any daylight-saving jump, so that windows computed in
// wall time never miss an occurrence near their edges.
constexpr std::int64_t slackSeconds = 2 * secondsPerDay;
// Where libical's own search ends.
constexpr int lastYearLibicalReaches = 2582;
// Beyond libical's end from any start; keeps the arithmetic of a search's end in range.
constexpr std::int64_t longestSearchSeconds = 1000 * 366 * secondsPerDay;
// How far the search for a rule's first instance goes, in intervals of a rule counted in
// days or shorter (about 35 days of a rule every minute, 137 years of a daily one).
constexpr std::int64_t anyInstanceIntervals = 50'000;
// A series counted in more instances than this is treated as endless when bounding it,
// rather than walked to its end at every parse.
constexpr int largestCountWalked = 20'000;
// A series may repeat more often than anyone can look at ("every second"). Of the occurrences
// that start on one day (in the floating zone), every read gives the first this many, so
// that the views, the widget snapshot and the alarms are all given the same bounded answer.
constexpr int occurrencesPerDay = 100;

// How an occurrence's end follows from its start: whole calendar days on the wall clock,
// then exact seconds.
struct EndRule {
    std::int64_t days = 0;
    std::int64_t seconds = 0;

    // The extra hour covers a day lengthened by a daylight-saving change: one day gives 86,400 +
    // 3,600 = 90,000 seconds. It is meant for widening windows, not for computing an end.
    std::int64_t approximateSeconds() const { return days * secondsPerDay + seconds + 3600; }
};

// A duration wins over an end. With neither, a date lasts one day and a timed start has no length.
// A negative duration passes through here and is clamped later by endOf.
EndRule endRuleOf(const ItemComponent& component, const TimeZone& floatingZone) {
    if (component.duration)
        return {component.duration->days, component.duration->seconds};
    if (component.start && component.end) {
        // One date among the two is enough to count in whole days, with both sides cut to their
        // dates. The end date is exclusive: from 10 May to 12 May is two days. Wall seconds are
        // used so that a 23- or 25-hour day still counts as one.
        if (component.start->local.isDate || component.end->local.isDate) {
            const std::int64_t days = (component.end->local.dateOnly().wallSeconds() -
                                       component.start->local.dateOnly().wallSeconds()) /
                                      secondsPerDay;
            // An all-day item lasts at least its own day, also when its end repeats its start.
            return {std::max<std::int64_t>(days, component.start->local.isDate ? 1 : 0), 0};
        }
        // Instants are subtracted rather than wall times, because start and end may be in
        // different zones. An end before the start becomes a length of zero.
        const double seconds = component.end->instant(floatingZone).secondsSince(
            component.start->instant(floatingZone));
        return {0, std::max<std::int64_t>(static_cast<std::int64_t>(seconds), 0)};
    }
    if (component.start && component.start->local.isDate)
        return {1, 0};
    return {};
}

// Days are added on the wall clock and converted to an instant before the seconds are added. A
// start at 09:00 with one day and 3,600 seconds therefore ends at 10:00 the next day, even across
// a daylight-saving change.
Date endOf(const LocalDateTime& startLocal, const ItemZone& zone, Date start, const EndRule& rule,
           const TimeZone& floatingZone) {
    Date end = start.addingSeconds(static_cast<double>(rule.seconds));
    if (rule.days != 0)
        end = zone.instant(startLocal.addingDays(rule.days), floatingZone)
                  .addingSeconds(static_cast<double>(rule.seconds));
    // A negative duration would put the end before the start; it is raised to the start, giving an
    // occurrence without length.
    return std::max(end, start);
}

// The window is half open. With a window from 100 to 200, an occurrence from 50 to 100 is outside,
// while one without length at 100 is inside and one at 200 is not. The second test exists for
// those without length, whose end is not after `from`.
bool overlaps(Date start, Date end, Date from, Date to) {
    if (start >= to)
        return false;
    return end > from || (start == end && start >= from);
}

// One place in a series, as wall time on the series' clock and as the matching instant.
// `explicitEnd` is set only for a recurrence date that brings its own period; otherwise the end
// follows from the master.
struct Instance {
    LocalDateTime local;
    Date instant;
    std::optional<Date> explicitEnd;
};

// UNTIL is inclusive, so an equal value is not beyond it. If either side is a date, only the days
// are compared: an UNTIL of 10 May keeps an instance at 18:00 that day. A UTC UNTIL is compared as
// an instant, since the series may run in another zone, and other values are compared as written.
bool beyondUntil(const LocalDateTime& local, const TimeValue& until, const ItemZone& zone,
                 const TimeZone& floatingZone) {
    if (until.local.isDate || local.isDate)
        return local.dateOnly().wallSeconds() > until.local.dateOnly().wallSeconds();
    if (until.zone.kind() == ItemZone::Kind::utc)
        return zone.instant(local, floatingZone) > until.instant(floatingZone);
    return local.wallSeconds() > until.local.wallSeconds();
}

// Dates are iterated as midnights and the jump into the middle of a series is used only
// for rules counted in days or longer: libical 3.0 jumps wrongly for date values and for
// intervals of hours.
icaltimetype iterationStart(const LocalDateTime& local) {
    return floatingIcal(local.isDate ? local.atTime(0, 0, 0) : local);
}

// The length of one interval of a rule counted in days or shorter, in wall seconds; none for
// longer ones, whose intervals vary.
std::optional<std::int64_t> fixedIntervalSeconds(const icalrecurrencetype& rule) {
    // An interval below 1 counts as 1, because callers divide by the result.
    const std::int64_t interval = std::max<std::int64_t>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return interval;
    case ICAL_MINUTELY_RECURRENCE:
        return interval * 60;
    case ICAL_HOURLY_RECURRENCE:
        return interval * 3600;
    case ICAL_DAILY_RECURRENCE:
        return interval * secondsPerDay;
    default:
        return std::nullopt;
    }
}

// A rule with a COUNT must be walked from its start, since the count includes the instances a jump
// would skip.
bool canJump(const RecurrenceRuleData& rule) {
    switch (rule.rule->freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: return rule.count == 0;
    default: return false;
    }
}

// Where the iterator will begin: the series' start, or the jump target.
LocalDateTime walkStart(const RecurrenceRuleData& rule, const TimeValue& start,
                        const std::optional<LocalDateTime>& jumpTo) {
    LocalDateTime from = localFromIcal(iterationStart(start.local));
    // These are the conditions under which iteratorFrom attempts the jump. The two must stay in
    // step, because the cost of the first instance is measured from the value returned here.
    if (jumpTo && canJump(rule) && jumpTo->wallSeconds() > start.local.wallSeconds()) {
        from = *jumpTo;
        from.isDate = false;
    }
    return from;
}

// Returns an iterator the caller must free, or null when libical refuses the rule. `recurrence` is
// the copy whose UNTIL may have been replaced by the search end, while `rule` is consulted for
// whether a jump is allowed.
icalrecur_iterator* iteratorFrom(const icalrecurrencetype& recurrence,
                                 const RecurrenceRuleData& rule, const TimeValue& start,
                                 std::optional<LocalDateTime> jumpTo) {
    icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, iterationStart(start.local));
    if (!iterator || !jumpTo || !canJump(rule) || jumpTo->wallSeconds() <= start.local.wallSeconds())
        return iterator;
    LocalDateTime target = *jumpTo;
    // For an all-day series the target can be a date; iteration runs on midnights, so it has to be
    // handed over as a time.
    target.isDate = false;
    if (icalrecur_iterator_set_start(iterator, floatingIcal(target)))
        return iterator;
    // The iterator may be left anywhere by a refused jump: start over from the beginning.
    icalrecur_iterator_free(iterator);
    return icalrecur_iterator_new(recurrence, iterationStart(start.local));
}

// Frees the iterator on each way out of a walk, including the exceptions thrown when the budget
// runs out. It may hold null. Copying is deleted because two guards would free the same iterator.
class IteratorGuard {
public:
    explicit IteratorGuard(icalrecur_iterator* iterator) : iterator_(iterator) {}
    ~IteratorGuard() {
        if (iterator_)
            icalrecur_iterator_free(iterator_);
    }
    IteratorGuard(const IteratorGuard&) = delete;
    IteratorGuard& operator=(const IteratorGuard&) = delete;
    icalrecur_iterator* get() const { return iterator_; }

private:
    icalrecur_iterator* iterator_;
};

// What the walk over one rule's instances needs besides the visitor.
struct RuleWalk {
    // The references are not owned, so a walk must not outlive the rule, start, zone and budget it
    // was built from.
    const RecurrenceRuleData& rule;
    const TimeValue& start;
    // Where the caller's interest begins and ends, on the series' wall clock; instances
    // outside may still be visited.
    std::optional<LocalDateTime> jumpTo;
    // Without a horizon the search goes on to the end of the rule or, for rules of days or
    // shorter, as far as the budget allows.
    std::optional<LocalDateTime> horizon;
    const TimeZone& floatingZone;
    // Held by reference so that several rules of one series draw on the same allowance.
    ExpansionBudget& budget;
};

// How far libical may search: it walks a rule of days or shorter one interval at a time,
// however rarely an interval matches, and cannot be stopped inside one search, so such a
// rule is given an end no further than the budget can pay for. The caller's horizon, when
// nearer, ends the search too.
struct SearchEnd {
    // Empty when libical is left to stop at its own last year.
    std::optional<LocalDateTime> until;
    // Tells an end that merely ran out of budget from a real one: reaching the former means the
    // answer is unknown, not that the rule is finished.
    bool setByBudget = false;
};

// An hourly rule with 1,000 steps left may be searched 3,600,000 seconds past `from`, unless the
// horizon comes sooner. Rules counted in weeks or longer have no fixed interval here and get just
// the horizon.
SearchEnd searchEndOf(const RuleWalk& walk, const LocalDateTime& from) {
    SearchEnd end{walk.horizon, false};
    if (const auto intervalSeconds = fixedIntervalSeconds(*walk.rule.rule)) {
        // The second bound keeps the product below from overflowing when the remaining budget is
        // very large.
        const std::int64_t intervals =
            std::min(walk.budget.remainingSteps(), longestSearchSeconds / *intervalSeconds);
        const std::int64_t affordable = from.wallSeconds() + intervals * *intervalSeconds;
        if (!walk.horizon || affordable < walk.horizon->wallSeconds())
            end = {LocalDateTime::fromWallSeconds(affordable), true};
    }
    // An end this late would not stop libical before its own limit does, so it is dropped.
    // Clearing the flag as well makes reaching that limit count as the true end of the rule.
    if (end.until && end.until->year >= lastYearLibicalReaches)
        end = {std::nullopt, false};
    return end;
}

// Calls `visit` with each instance of the rule in order, until it answers false, the rule
// ends or the budget runs out (ExpansionBudgetExceeded). Each instance costs the intervals
// libical walked to find it.
template <typename Visit> void forEachRuleInstance(const RuleWalk& walk, Visit&& visit) {
    const LocalDateTime from = walkStart(walk.rule, walk.start, walk.jumpTo);
    const SearchEnd end = searchEndOf(walk, from);
    // Works on a copy, because UNTIL is overwritten with the search end and the stored rule must
    // stay as parsed. The rule's own UNTIL is applied in the loop by beyondUntil, which takes
    // zones into account.
    icalrecurrencetype recurrence = *walk.rule.rule;
    if (end.until)
        recurrence.until = floatingIcal(*end.until);
    const IteratorGuard iterator(iteratorFrom(recurrence, walk.rule, walk.start, walk.jumpTo));
    // A rule libical refuses yields no instances and costs nothing.
    if (!iterator.get())
        return;
    const std::int64_t intervalSeconds = fixedIntervalSeconds(*walk.rule.rule).value_or(0);
    std::int64_t previous = from.wallSeconds();
    int found = 0;
    for (icaltimetype next = icalrecur_iterator_next(iterator.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(iterator.get())) {
        LocalDateTime local = localFromIcal(next);
        // A rule every minute that matches once a day walks 86,400 / 60 = 1,440 intervals between
        // matches and pays for them. The minimum of one step below also charges for an instance at
        // the starting point, where the distance is zero, and for rules of longer intervals.
        const std::int64_t walked =
            intervalSeconds > 0 ? (local.wallSeconds() - previous) / intervalSeconds : 0;
        walk.budget.spend(std::max<std::int64_t>(walked, 1));
        previous = local.wallSeconds();
        ++found;
        // Turned back from the midnight used for iterating, so that the UNTIL check and the
        // visitor see a date, as in the series' start.
        if (walk.start.local.isDate)
            local = local.dateOnly();
        // Instances come in order, so the first one beyond UNTIL ends the walk. This return also
        // avoids the budget check after the loop.
        if (walk.rule.until &&
            beyondUntil(local, *walk.rule.until, walk.start.zone, walk.floatingZone))
            return;
        if (!visit(local))
            return;
    }
    // The loop ran dry. That is a proper end if COUNT was met or the end was not set by the
    // budget; otherwise later instances may exist, and stopping silently would pass off a partial
    // result as complete.
    const bool countReached = walk.rule.count > 0 && found >= walk.rule.count;
    if (end.setByBudget && !countReached)
        throw ExpansionBudgetExceeded();
}

// An exception that is a date removes each instance on that day, so 10 May drops both 09:00 and
// 15:00. A timed exception against a timed instance must be the same instant, which lets it be
// written in another zone than the series.
bool isExcluded(const ItemComponent& master, const LocalDateTime& local, Date instant,
                const TimeZone& floatingZone) {
    for (const TimeValue& exception : master.exceptionDates) {
        if (exception.local.isDate || local.isDate) {
            if (exception.local.dateOnly() == local.dateOnly())
                return true;
        } else if (exception.instant(floatingZone) == instant) {
            return true;
        }
    }
    return false;
}

// The instances of a series whose place (RECURRENCE-ID) lies in [from, to), in order,
// without excluded ones.
std::vector<Instance> instancesIn(const ItemComponent& master, Date from, Date to,
                                  const TimeZone& floatingZone, ExpansionBudget& budget) {
    // The master must have a start; it is dereferenced here without a check.
    const TimeValue& start = *master.start;
    std::vector<Instance> found;
    // Keeps an instance inside the window and answers whether a rule walk should go on. The walk
    // continues up to two days past `to`, because wall-clock order and instant order can differ
    // around a clock change.
    const auto consider = [&](const LocalDateTime& local, std::optional<Date> explicitEnd) {
        const Date instant = start.zone.instant(local, floatingZone);
        if (instant >= from && instant < to)
            found.push_back({local, instant, explicitEnd});
        return instant.secondsSince(to) < static_cast<double>(slackSeconds);
    };
    // The start is an instance even when no rule produces it. If a rule does, the duplicate is
    // removed below.
    consider(start.local, std::nullopt);
    // Jump target and horizon lie two days outside the window on the series' clock, which leaves
    // the exact decision to the instant test in `consider`.
    const LocalDateTime jumpTo =
        start.zone.local(from, floatingZone, start.local.isDate).addingSeconds(-slackSeconds);
    const LocalDateTime horizon = start.zone.local(to, floatingZone).addingSeconds(slackSeconds);
    for (const RecurrenceRuleData& rule : master.rules)
        forEachRuleInstance(
            RuleWalk{rule, start, jumpTo, horizon, floatingZone, budget},
            [&](const LocalDateTime& local) { return consider(local, std::nullopt); });
    for (const RecurrenceDateData& date : master.recurrenceDates) {
        // A recurrence date can be in its own zone. Its instant is found there first and then
        // expressed on the series' clock, so that exclusion and display use the same wall time as
        // for rule instances.
        const Date instant = date.start.instant(floatingZone);
        std::optional<Date> explicitEnd;
        // A period's end wins over its duration, and an end before the start is raised to the
        // start.
        if (date.periodEnd)
            explicitEnd = std::max(date.periodEnd->instant(floatingZone), instant);
        else if (date.periodDuration)
            explicitEnd = endOf(date.start.local, date.start.zone, instant,
                                {date.periodDuration->days, date.periodDuration->seconds}, floatingZone);
        consider(start.zone.local(instant, floatingZone, start.local.isDate), explicitEnd);
    }

    // A stable sort leaves equal instants in the order they were added: the start, then rules,
    // then recurrence dates. Duplicates become neighbours, which the merge below relies on.
    std::stable_sort(found.begin(), found.end(),
                     [](const Instance& a, const Instance& b) { return a.instant < b.instant; });
    std::vector<Instance> unique;
    for (Instance& instance : found) {
        if (!unique.empty() && unique.back().instant == instance.instant) {
            // A rule instance at 09:00 and a recurrence period from 09:00 to 11:00 become one
            // instance ending at 11:00. If several periods share an instant, the first end found
            // stays.
            if (instance.explicitEnd && !unique.back().explicitEnd)
                unique.back().explicitEnd = instance.explicitEnd;
            continue;
        }
        if (!isExcluded(master, instance.local, instance.instant, floatingZone))
            unique.push_back(std::move(instance));
    }
    return unique;
}

// True guarantees that `file.master` is present, and callers dereference it on that basis.
bool isSeries(const ItemFile& file) {
    return file.kind == ItemComponent::Kind::event && file.master && file.master->isSeriesMaster();
}

// The THISANDFUTURE override that governs an instance: the latest one at or before it.
const ItemComponent* governingOverride(const ItemFile& file, Date instant, const TimeZone& floatingZone) {
    // Stays null when no such override applies, in which case the instance follows the master.
    const ItemComponent* governing = nullptr;
    Date governingPlace = Date::distantPast();
    for (const ItemComponent& candidate : file.overrides) {
        if (!candidate.thisAndFuture)
            continue;
        const Date place = candidate.recurrenceId->instant(floatingZone);
        // The overrides need not be sorted. When two have the same place, the later one in the
        // file wins.
        if (place <= instant && place >= governingPlace) {
            governing = &candidate;
            governingPlace = place;
        }
    }
    return governing;
}

// Expresses a place on the master's clock, as a date if the master is all-day, so that it can be
// compared with the master's exceptions. Without a master start, the component's own recurrence id
// is used, or failing that its start.
LocalDateTime placeInMaster(const ItemFile& file, const ItemComponent& component, Date place,
                            const TimeZone& floatingZone) {
    if (file.master && file.master->start)
        return file.master->start->zone.local(place, floatingZone, file.master->start->local.isDate);
    return component.recurrenceId ? component.recurrenceId->local : component.start->local;
}

// Needs both a start and a recurrence id on the component. The end comes from the override's own
// duration or end, not from the master.
Occurrence occurrenceOfOverride(const ItemFile& file, const ItemComponent& component,
                                const TimeZone& floatingZone) {
    Occurrence occurrence;
    occurrence.component = &component;
    occurrence.start = component.start->instant(floatingZone);
    occurrence.end = endOf(component.start->local, component.start->zone, occurrence.start,
                           endRuleOf(component, floatingZone), floatingZone);
    // The identity is the original place, not the moved start: an instance moved from Monday to
    // Tuesday is still found under Monday.
    occurrence.occurrenceDate = component.recurrenceId->instant(floatingZone);
    occurrence.recurrenceLocal = placeInMaster(file, component, occurrence.occurrenceDate, floatingZone);
    occurrence.isDetached = true;
    return occurrence;
}

// Builds the occurrence for a place that has no override of its own. A governing THISANDFUTURE
// override supplies the content, the shift and the length; otherwise they come from the master.
Occurrence occurrenceOfInstance(const ItemFile& file, const Instance& instance,
                                const EndRule& masterEnd, const TimeZone& floatingZone) {
    const ItemComponent& master = *file.master;
    Occurrence occurrence;
    occurrence.occurrenceDate = instance.instant;
    occurrence.recurrenceLocal = instance.local;
    if (const ItemComponent* governing = governingOverride(file, instance.instant, floatingZone)) {
        // If the override moved its own place from 09:00 to 10:00, the shift is 3,600 seconds, and
        // a later instance at 09:00 starts at 10:00 too. `occurrenceDate` keeps the unshifted
        // place.
        const double shift = governing->start->instant(floatingZone).secondsSince(
            governing->recurrenceId->instant(floatingZone));
        occurrence.component = governing;
        occurrence.start = instance.instant.addingSeconds(shift);
        // The shifted start is put back on the override's clock, because endOf adds whole days in
        // wall time.
        const LocalDateTime startLocal =
            governing->start->zone.local(occurrence.start, floatingZone, governing->start->local.isDate);
        occurrence.end = endOf(startLocal, governing->start->zone, occurrence.start,
                               endRuleOf(*governing, floatingZone), floatingZone);
        occurrence.isDetached = true;
        return occurrence;
    }
    occurrence.component = &master;
    occurrence.start = instance.instant;
    // A recurrence date's own period takes precedence over the length of the master.
    occurrence.end = instance.explicitEnd
                         ? *instance.explicitEnd
                         : endOf(instance.local, master.start->zone, instance.instant, masterEnd, floatingZone);
    return occurrence;
}

// For an event that does not repeat, place and start are the same. The master must have a start.
Occurrence occurrenceOfSingle(const ItemComponent& master, const TimeZone& floatingZone) {
    Occurrence occurrence;
    occurrence.component = &master;
    occurrence.start = master.start->instant(floatingZone);
    occurrence.end = endOf(master.start->local, master.start->zone, occurrence.start,
                           endRuleOf(master, floatingZone), floatingZone);
    occurrence.occurrenceDate = occurrence.start;
    occurrence.recurrenceLocal = master.start->local;
    return occurrence;
}

// Exceptions are matched against the place the override replaces, not the time it was moved to.
// Without a master start there are no exceptions to apply.
bool overrideIsExcluded(const ItemFile& file, const ItemComponent& component, const TimeZone& floatingZone) {
    if (!file.master || !file.master->start)
        return false;
    const Date place = component.recurrenceId->instant(floatingZone);
    return isExcluded(*file.master, placeInMaster(file, component, place, floatingZone), place, floatingZone);
}

// How far occurrences may reach from their place in the series, to widen the window of
// places searched.
struct Reach {
    // Longest approximate time from an occurrence's start to its end, in seconds.
    std::int64_t longest = 0;
    // The two shifts are kept apart and are both at least zero, since each widens a different side
    // of the window.
    std::int64_t laterShift = 0;
    std::int64_t earlierShift = 0;
};

// Needs a master. Considers whatever can make a generated instance last longer or start elsewhere
// than its place.
Reach reachOf(const ItemFile& file, const EndRule& masterEnd, const TimeZone& floatingZone) {
    Reach reach{masterEnd.approximateSeconds(), 0, 0};
    for (const RecurrenceDateData& date : file.master->recurrenceDates) {
        if (date.periodEnd)
            reach.longest = std::max(reach.longest, static_cast<std::int64_t>(date.periodEnd->instant(floatingZone).secondsSince(date.start.instant(floatingZone))));
        if (date.periodDuration)
            reach.longest = std::max(reach.longest, date.periodDuration->days * secondsPerDay + date.periodDuration->seconds + 3600);
    }
    // Overrides of a single instance are skipped, because occurrencesOverlapping adds them
    // whatever their place. A shift of -7,200 gives an earlierShift of 7,200 and leaves laterShift
    // alone.
    for (const ItemComponent& component : file.overrides) {
        if (!component.thisAndFuture)
            continue;
        reach.longest = std::max(reach.longest, endRuleOf(component, floatingZone).approximateSeconds());
        const auto shift = static_cast<std::int64_t>(component.start->instant(floatingZone).secondsSince(
            component.recurrenceId->instant(floatingZone)));
        reach.laterShift = std::max(reach.laterShift, shift);
        reach.earlierShift = std::max(reach.earlierShift, -shift);
    }
    return reach;
}

} // namespace

namespace {

// Keeps the first `occurrencesPerDay` occurrences of each day; `sorted` is ordered by start.
std::vector<Occurrence> firstOfEachDay(const std::vector<Occurrence>& sorted,
                                       const TimeZone& floatingZone) {
    std::vector<Occurrence> kept;
    std::optional<LocalDateTime> day;
    int onThatDay = 0;
    for (const Occurrence& occurrence : sorted) {
        // The day is that of the start in the floating zone, whatever zone the event is in. Since
        // the input is sorted, a changed day means the previous one is complete and the count can
        // restart.
        const LocalDateTime startDay = wallTimeOfInstant(floatingZone, occurrence.start, true);
        if (startDay != day) {
            day = startDay;
            onThatDay = 0;
        }
        if (++onThatDay <= occurrencesPerDay)
            kept.push_back(occurrence);
    }
    return kept;
}

} // namespace

// Gathers more than was asked for, applies the daily limit and then cuts down to the window. A
// file that holds no event gives an empty list, and a series too costly to walk throws.
std::vector<Occurrence> occurrencesOverlapping(const ItemFile& file, Date from, Date to,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget) {
    std::vector<Occurrence> found;
    if (file.kind != ItemComponent::Kind::event)
        return found;
    if (isSeries(file)) {
        const ItemComponent& master = *file.master;
        const EndRule masterEnd = endRuleOf(master, floatingZone);
        const Reach reach = reachOf(file, masterEnd, floatingZone);
        // Wide enough to hold whole days around the window, so that a day's first occurrences
        // are the same whatever window is read.
        const Date placesFrom = from.addingSeconds(-static_cast<double>(reach.longest + reach.laterShift + slackSeconds));
        // An occurrence moved earlier has its place after its start, so earlierShift widens this
        // side, while length and laterShift widen the other. A one-hour series without shifts is
        // searched from 7,200 + 172,800 = 180,000 seconds before `from`.
        const Date placesTo = to.addingSeconds(static_cast<double>(reach.earlierShift + slackSeconds));
        // Places taken by an override are left out of the generated instances; otherwise a moved
        // instance would appear at its old time as well. The place of a THISANDFUTURE override is
        // among them, as that override adds its own occurrence below.
        std::set<double> overridden;
        for (const ItemComponent& component : file.overrides)
            overridden.insert(component.recurrenceId->instant(floatingZone).secondsSince1970());
        for (const Instance& instance :
             instancesIn(master, placesFrom, placesTo, floatingZone, budget)) {
            if (!overridden.count(instance.instant.secondsSince1970()))
                found.push_back(occurrenceOfInstance(file, instance, masterEnd, floatingZone));
        }
    } else if (file.master) {
        found.push_back(occurrenceOfSingle(*file.master, floatingZone));
    }
    // Overrides are added without looking at the window, since one may have been moved into it
    // from far away. The overlap test at the end removes the rest.
    for (const ItemComponent& component : file.overrides)
        if (!overrideIsExcluded(file, component, floatingZone))
            found.push_back(occurrenceOfOverride(file, component, floatingZone));
    // firstOfEachDay depends on this order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    std::vector<Occurrence> result;
    // The limit comes before the overlap test. The other way round, a window starting at noon
    // would count its hundred from noon and show occurrences that a read of the whole day leaves
    // out.
    for (const Occurrence& occurrence : firstOfEachDay(found, floatingZone))
        if (overlaps(occurrence.start, occurrence.end, from, to))
            result.push_back(occurrence);
    return result;
}

// Looks up an occurrence by its place in the series, not its start. The daily limit does not
// apply, so an occurrence left out of a window's list can still be found here.
std::optional<Occurrence> occurrenceWithId(const ItemFile& file, Date occurrenceDate,
                                           const TimeZone& floatingZone, ExpansionBudget budget) {
    if (file.kind != ItemComponent::Kind::event)
        return std::nullopt;
    // Overrides are checked first because they replace the generated instance. An excluded place
    // gives nullopt at once.
    for (const ItemComponent& component : file.overrides)
        if (component.recurrenceId->instant(floatingZone) == occurrenceDate)
            return overrideIsExcluded(file, component, floatingZone)
                       ? std::nullopt
                       : std::optional(occurrenceOfOverride(file, component, floatingZone));
    if (!file.master)
        return std::nullopt;
    if (!isSeries(file)) {
        Occurrence occurrence = occurrenceOfSingle(*file.master, floatingZone);
        return occurrence.occurrenceDate == occurrenceDate ? std::optional(occurrence) : std::nullopt;
    }
    // The window is half open and must have some width to contain the place, so it spans one
    // second; the exact comparison below rejects anything else inside it.
    const auto instances = instancesIn(*file.master, occurrenceDate,
                                       occurrenceDate.addingSeconds(1), floatingZone, budget);
    for (const Instance& instance : instances)
        if (instance.instant == occurrenceDate)
            return occurrenceOfInstance(file, instance, endRuleOf(*file.master, floatingZone), floatingZone);
    return std::nullopt;
}

// Walks no rule and therefore needs no budget. The master's start is returned even if it is
// excluded or overridden. Without a master, the override with the earliest place is chosen, which
// need not be the one that starts first.
std::optional<Occurrence> firstOccurrence(const ItemFile& file, const TimeZone& floatingZone) {
    if (file.kind != ItemComponent::Kind::event)
        return std::nullopt;
    if (file.master)
        return occurrenceOfSingle(*file.master, floatingZone);
    std::optional<Occurrence> first;
    for (const ItemComponent& component : file.overrides) {
        Occurrence occurrence = occurrenceOfOverride(file, component, floatingZone);
        if (!first || occurrence.occurrenceDate < first->occurrenceDate)
            first = occurrence;
    }
    return first;
}

// Searches by actual start, after any move. It goes through occurrencesOverlapping, so an
// occurrence beyond the daily limit is not found. If several start together, the first in that
// list is returned.
std::optional<Occurrence> occurrenceStartingAt(const ItemFile& file, Date start,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget) {
    for (const Occurrence& occurrence : occurrencesOverlapping(file, start, start.addingSeconds(1),
                                                               floatingZone, std::move(budget)))
        if (occurrence.start == start)
            return occurrence;
    return std::nullopt;
}

// `start` is passed apart from the series, and the rules run from it rather than from the series'
// own start. With no horizon, a rule that rarely matches can use up the budget and throw.
std::optional<LocalDateTime> nextInstanceAfter(const ItemComponent& series, const TimeValue& start,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget) {
    std::optional<LocalDateTime> next;
    const auto offer = [&](const LocalDateTime& local) {
        // Answering true moves the walk past the start itself and past excluded instances. The
        // first acceptable one answers false, which is enough for that rule because its instances
        // come in order.
        if (local.wallSeconds() <= start.local.wallSeconds() ||
            isExcluded(series, local, start.zone.instant(local, floatingZone), floatingZone))
            return true;
        // Several rules and recurrence dates offer candidates, and the earliest on the wall clock
        // is kept.
        if (!next || local.wallSeconds() < next->wallSeconds())
            next = local;
        return false;
    };
    for (const RecurrenceRuleData& rule : series.rules)
        forEachRuleInstance(RuleWalk{rule, start, std::nullopt, std::nullopt, floatingZone, budget},
                            offer);
    for (const RecurrenceDateData& date : series.recurrenceDates)
        offer(start.zone.local(date.start.instant(floatingZone), floatingZone, start.local.isDate));
    return next;
}

// Asks about the pattern alone: COUNT and UNTIL are cleared on the by-value copy, so the caller's
// rule is untouched.
bool ruleHasAnyInstance(icalrecurrencetype rule, const LocalDateTime& start) {
    rule.count = 0;
    rule.until = icaltime_null_time();
    const auto intervalSeconds = fixedIntervalSeconds(rule);
    std::optional<LocalDateTime> searchedTo;
    if (intervalSeconds) {
        searchedTo = localFromIcal(iterationStart(start))
                         .addingSeconds(anyInstanceIntervals * *intervalSeconds);
        rule.until = floatingIcal(*searchedTo);
    }
    const IteratorGuard iterator(icalrecur_iterator_new(rule, iterationStart(start)));
    if (!iterator.get())
        return false;
    // One instance settles the question, so the iterator is not advanced further.
    if (!icaltime_is_null_time(icalrecur_iterator_next(iterator.get())))
        return true;
    // Finding nothing before a search end set here proves nothing, so it throws instead of
    // answering false. A rule every 10 days is given 500,000 days, about 1,369 years, which from a
    // present-day start passes libical's limit; finding nothing then means there is none.
    if (searchedTo && searchedTo->year < lastYearLibicalReaches)
        throw ExpansionBudgetExceeded();
    return false;
}

// Counts what the rules produce before the given place, with excluded instances included.
// Recurrence dates are not counted, and neither is a start that no rule produces.
int instancesBefore(const ItemComponent& master, Date occurrenceDate, const TimeZone& floatingZone,
                    ExpansionBudget budget) {
    int count = 0;
    // Two days beyond the place, since the search ends on the wall clock while the visitor
    // compares instants.
    const LocalDateTime horizon =
        master.start->zone.local(occurrenceDate, floatingZone).addingSeconds(slackSeconds);
    for (const RecurrenceRuleData& rule : master.rules) {
        int ruleCount = 0;
        const RuleWalk walk{rule, *master.start, std::nullopt, horizon, floatingZone, budget};
        forEachRuleInstance(walk, [&](const LocalDateTime& local) {
            if (master.start->zone.instant(local, floatingZone) >= occurrenceDate)
                return false;
            ++ruleCount;
            return true;
        });
        // With several rules the largest single count is returned, not their sum.
        count = std::max(count, ruleCount);
    }
    return count;
}

// Gives a range of wall seconds meant to hold the file's occurrences whatever the floating zone,
// which is why none is passed in. UTC stands in where a zone is required, and the slack added at
// the end absorbs the difference. A file that holds no event gets the widest range.
WallBounds wallBoundsOf(const ItemFile& file, ExpansionBudget budget) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    if (file.kind != ItemComponent::Kind::event)
        return {lowest, highest};
    const TimeZone utc = TimeZone::utc();
    // Both start at the opposite extreme, so the first included value sets them.
    std::int64_t low = highest;
    std::int64_t high = lowest;
    const auto include = [&](const LocalDateTime& local, std::int64_t length) {
        low = std::min(low, local.wallSeconds());
        high = std::max(high, local.wallSeconds() + length);
    };
    const auto includeComponent = [&](const ItemComponent& component) {
        const std::int64_t length = endRuleOf(component, utc).approximateSeconds();
        include(component.start->local, length);
        // The original place is included as well as the moved start, because lookups by place must
        // fall within the bounds too. It is a point, so it has no length.
        if (component.recurrenceId)
            include(component.recurrenceId->local, 0);
        for (const RecurrenceDateData& date : component.recurrenceDates) {
            std::int64_t dateLength = length;
            if (date.periodEnd)
                dateLength = std::max(dateLength, date.periodEnd->local.wallSeconds() - date.start.local.wallSeconds());
            if (date.periodDuration)
                dateLength = std::max(dateLength, date.periodDuration->days * secondsPerDay + date.periodDuration->seconds);
            include(date.start.local, dateLength);
        }
        for (const RecurrenceRuleData& rule : component.rules) {
            if (rule.until) {
                // UNTIL already limits the last start, so no walk is needed.
                include(rule.until->local, length);
            } else if (rule.count > 0 && rule.count <= largestCountWalked) {
                // The last instance of a counted rule is known only by walking to it. The visitor
                // stops on reaching the count: with a COUNT of 10, the tenth call answers false.
                LocalDateTime last = component.start->local;
                int steps = 0;
                const RuleWalk walk{rule,  *component.start, std::nullopt, std::nullopt, utc,
                                    budget};
                forEachRuleInstance(walk, [&](const LocalDateTime& local) {
                    last = local;
                    return ++steps < rule.count;
                });
                include(last, length);
            } else {
                // An endless rule, or one with too large a count, leaves the upper bound open;
                // later calls to `include` cannot lower it.
                high = highest;
            }
        }
    };
    std::int64_t laterShift = 0;
    std::int64_t earlierShift = 0;
    if (file.master)
        includeComponent(*file.master);
    for (const ItemComponent& component : file.overrides) {
        includeComponent(component);
        if (component.thisAndFuture) {
            // Instances following such an override are moved along with it but are not included
            // one by one, so the bounds are widened by the largest shift in each direction.
            const std::int64_t shift = component.start->local.wallSeconds() - component.recurrenceId->local.wallSeconds();
            laterShift = std::max(laterShift, shift);
            earlierShift = std::max(earlierShift, -shift);
        }
    }
    low -= slackSeconds + earlierShift;
    // The open bound is returned as it is, because adding the slack to the largest value would
    // overflow.
    if (high == highest)
        return {low, highest};
    return {low, high + slackSeconds + laterShift};
}

} // namespace orvo::platform::calendarstore
