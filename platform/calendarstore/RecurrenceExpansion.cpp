#include "platform/calendarstore/RecurrenceExpansion.h"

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
// A rule that would need more steps than this for one query is cut short rather than
// allowed to stall the reader (a rule every second, say).
constexpr int maximumSteps = 200'000;

// How an occurrence's end follows from its start: whole calendar days on the wall clock,
// then exact seconds.
struct EndRule {
    std::int64_t days = 0;
    std::int64_t seconds = 0;

    std::int64_t approximateSeconds() const { return days * secondsPerDay + seconds + 3600; }
};

EndRule endRuleOf(const ItemComponent& component, const TimeZone& floatingZone) {
    if (component.duration)
        return {component.duration->days, component.duration->seconds};
    if (component.start && component.end) {
        if (component.start->local.isDate || component.end->local.isDate) {
            const std::int64_t days = (component.end->local.dateOnly().wallSeconds() -
                                       component.start->local.dateOnly().wallSeconds()) /
                                      secondsPerDay;
            return {std::max<std::int64_t>(days, 0), 0};
        }
        const double seconds = component.end->instant(floatingZone).secondsSince(
            component.start->instant(floatingZone));
        return {0, std::max<std::int64_t>(static_cast<std::int64_t>(seconds), 0)};
    }
    if (component.start && component.start->local.isDate)
        return {1, 0};
    return {};
}

Date endOf(const LocalDateTime& startLocal, const ItemZone& zone, Date start, const EndRule& rule,
           const TimeZone& floatingZone) {
    Date end = start.addingSeconds(static_cast<double>(rule.seconds));
    if (rule.days != 0)
        end = zone.instant(startLocal.addingDays(rule.days), floatingZone)
                  .addingSeconds(static_cast<double>(rule.seconds));
    return std::max(end, start);
}

bool overlaps(Date start, Date end, Date from, Date to) {
    if (start >= to)
        return false;
    return end > from || (start == end && start >= from);
}

struct Instance {
    LocalDateTime local;
    Date instant;
    std::optional<Date> explicitEnd;
};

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

bool canJump(const RecurrenceRuleData& rule) {
    switch (rule.rule->freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: return rule.count == 0;
    default: return false;
    }
}

icalrecur_iterator* iteratorFrom(const RecurrenceRuleData& rule, const TimeValue& start,
                                 std::optional<LocalDateTime> jumpTo) {
    icalrecur_iterator* iterator = icalrecur_iterator_new(*rule.rule, iterationStart(start.local));
    if (!iterator || !jumpTo || !canJump(rule) || jumpTo->wallSeconds() <= start.local.wallSeconds())
        return iterator;
    LocalDateTime target = *jumpTo;
    target.isDate = false;
    if (icalrecur_iterator_set_start(iterator, floatingIcal(target)))
        return iterator;
    // The iterator may be left anywhere by a refused jump: start over from the beginning.
    icalrecur_iterator_free(iterator);
    return icalrecur_iterator_new(*rule.rule, iterationStart(start.local));
}

// Calls `visit` with each instance of the rule in order, until it answers false.
template <typename Visit>
void forEachRuleInstance(const RecurrenceRuleData& rule, const TimeValue& start,
                         std::optional<LocalDateTime> jumpTo, const TimeZone& floatingZone,
                         Visit&& visit) {
    icalrecur_iterator* iterator = iteratorFrom(rule, start, jumpTo);
    if (!iterator)
        return;
    for (int step = 0; step < maximumSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        LocalDateTime local = localFromIcal(next);
        if (start.local.isDate)
            local = local.dateOnly();
        if (rule.until && beyondUntil(local, *rule.until, start.zone, floatingZone))
            break;
        if (!visit(local))
            break;
    }
    icalrecur_iterator_free(iterator);
}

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
                                  const TimeZone& floatingZone) {
    const TimeValue& start = *master.start;
    std::vector<Instance> found;
    const auto consider = [&](const LocalDateTime& local, std::optional<Date> explicitEnd) {
        const Date instant = start.zone.instant(local, floatingZone);
        if (instant >= from && instant < to)
            found.push_back({local, instant, explicitEnd});
        return instant.secondsSince(to) < static_cast<double>(slackSeconds);
    };
    consider(start.local, std::nullopt);
    const LocalDateTime jumpTo =
        start.zone.local(from, floatingZone, start.local.isDate).addingSeconds(-slackSeconds);
    for (const RecurrenceRuleData& rule : master.rules)
        forEachRuleInstance(rule, start, jumpTo, floatingZone,
                            [&](const LocalDateTime& local) { return consider(local, std::nullopt); });
    for (const RecurrenceDateData& date : master.recurrenceDates) {
        const Date instant = date.start.instant(floatingZone);
        std::optional<Date> explicitEnd;
        if (date.periodEnd)
            explicitEnd = std::max(date.periodEnd->instant(floatingZone), instant);
        else if (date.periodDuration)
            explicitEnd = endOf(date.start.local, date.start.zone, instant,
                                {date.periodDuration->days, date.periodDuration->seconds}, floatingZone);
        consider(start.zone.local(instant, floatingZone, start.local.isDate), explicitEnd);
    }

    std::stable_sort(found.begin(), found.end(),
                     [](const Instance& a, const Instance& b) { return a.instant < b.instant; });
    std::vector<Instance> unique;
    for (Instance& instance : found) {
        if (!unique.empty() && unique.back().instant == instance.instant) {
            if (instance.explicitEnd && !unique.back().explicitEnd)
                unique.back().explicitEnd = instance.explicitEnd;
            continue;
        }
        if (!isExcluded(master, instance.local, instance.instant, floatingZone))
            unique.push_back(std::move(instance));
    }
    return unique;
}

bool isSeries(const ItemFile& file) {
    return file.kind == ItemComponent::Kind::event && file.master && file.master->isSeriesMaster();
}

// The THISANDFUTURE override that governs an instance: the latest one at or before it.
const ItemComponent* governingOverride(const ItemFile& file, Date instant, const TimeZone& floatingZone) {
    const ItemComponent* governing = nullptr;
    Date governingPlace = Date::distantPast();
    for (const ItemComponent& candidate : file.overrides) {
        if (!candidate.thisAndFuture)
            continue;
        const Date place = candidate.recurrenceId->instant(floatingZone);
        if (place <= instant && place >= governingPlace) {
            governing = &candidate;
            governingPlace = place;
        }
    }
    return governing;
}

LocalDateTime placeInMaster(const ItemFile& file, const ItemComponent& component, Date place,
                            const TimeZone& floatingZone) {
    if (file.master && file.master->start)
        return file.master->start->zone.local(place, floatingZone, file.master->start->local.isDate);
    return component.recurrenceId ? component.recurrenceId->local : component.start->local;
}

Occurrence occurrenceOfOverride(const ItemFile& file, const ItemComponent& component,
                                const TimeZone& floatingZone) {
    Occurrence occurrence;
    occurrence.component = &component;
    occurrence.start = component.start->instant(floatingZone);
    occurrence.end = endOf(component.start->local, component.start->zone, occurrence.start,
                           endRuleOf(component, floatingZone), floatingZone);
    occurrence.occurrenceDate = component.recurrenceId->instant(floatingZone);
    occurrence.recurrenceLocal = placeInMaster(file, component, occurrence.occurrenceDate, floatingZone);
    occurrence.isDetached = true;
    return occurrence;
}

Occurrence occurrenceOfInstance(const ItemFile& file, const Instance& instance,
                                const EndRule& masterEnd, const TimeZone& floatingZone) {
    const ItemComponent& master = *file.master;
    Occurrence occurrence;
    occurrence.occurrenceDate = instance.instant;
    occurrence.recurrenceLocal = instance.local;
    if (const ItemComponent* governing = governingOverride(file, instance.instant, floatingZone)) {
        const double shift = governing->start->instant(floatingZone).secondsSince(
            governing->recurrenceId->instant(floatingZone));
        occurrence.component = governing;
        occurrence.start = instance.instant.addingSeconds(shift);
        const LocalDateTime startLocal =
            governing->start->zone.local(occurrence.start, floatingZone, governing->start->local.isDate);
        occurrence.end = endOf(startLocal, governing->start->zone, occurrence.start,
                               endRuleOf(*governing, floatingZone), floatingZone);
        occurrence.isDetached = true;
        return occurrence;
    }
    occurrence.component = &master;
    occurrence.start = instance.instant;
    occurrence.end = instance.explicitEnd
                         ? *instance.explicitEnd
                         : endOf(instance.local, master.start->zone, instance.instant, masterEnd, floatingZone);
    return occurrence;
}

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

bool overrideIsExcluded(const ItemFile& file, const ItemComponent& component, const TimeZone& floatingZone) {
    if (!file.master || !file.master->start)
        return false;
    const Date place = component.recurrenceId->instant(floatingZone);
    return isExcluded(*file.master, placeInMaster(file, component, place, floatingZone), place, floatingZone);
}

// How far occurrences may reach from their place in the series, to widen the window of
// places searched.
struct Reach {
    std::int64_t longest = 0;
    std::int64_t laterShift = 0;
    std::int64_t earlierShift = 0;
};

Reach reachOf(const ItemFile& file, const EndRule& masterEnd, const TimeZone& floatingZone) {
    Reach reach{masterEnd.approximateSeconds(), 0, 0};
    for (const RecurrenceDateData& date : file.master->recurrenceDates) {
        if (date.periodEnd)
            reach.longest = std::max(reach.longest, static_cast<std::int64_t>(date.periodEnd->instant(floatingZone).secondsSince(date.start.instant(floatingZone))));
        if (date.periodDuration)
            reach.longest = std::max(reach.longest, date.periodDuration->days * secondsPerDay + date.periodDuration->seconds + 3600);
    }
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

std::vector<Occurrence> occurrencesOverlapping(const ItemFile& file, Date from, Date to,
                                               const TimeZone& floatingZone) {
    std::vector<Occurrence> result;
    if (file.kind != ItemComponent::Kind::event)
        return result;
    if (isSeries(file)) {
        const ItemComponent& master = *file.master;
        const EndRule masterEnd = endRuleOf(master, floatingZone);
        const Reach reach = reachOf(file, masterEnd, floatingZone);
        const Date placesFrom = from.addingSeconds(-static_cast<double>(reach.longest + reach.laterShift + slackSeconds));
        const Date placesTo = to.addingSeconds(static_cast<double>(reach.earlierShift + slackSeconds));
        std::set<double> overridden;
        for (const ItemComponent& component : file.overrides)
            overridden.insert(component.recurrenceId->instant(floatingZone).secondsSince1970());
        for (const Instance& instance : instancesIn(master, placesFrom, placesTo, floatingZone)) {
            if (overridden.count(instance.instant.secondsSince1970()))
                continue;
            Occurrence occurrence = occurrenceOfInstance(file, instance, masterEnd, floatingZone);
            if (overlaps(occurrence.start, occurrence.end, from, to))
                result.push_back(occurrence);
        }
    } else if (file.master) {
        Occurrence occurrence = occurrenceOfSingle(*file.master, floatingZone);
        if (overlaps(occurrence.start, occurrence.end, from, to))
            result.push_back(occurrence);
    }
    for (const ItemComponent& component : file.overrides) {
        if (overrideIsExcluded(file, component, floatingZone))
            continue;
        Occurrence occurrence = occurrenceOfOverride(file, component, floatingZone);
        if (overlaps(occurrence.start, occurrence.end, from, to))
            result.push_back(occurrence);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    return result;
}

std::optional<Occurrence> occurrenceWithId(const ItemFile& file, Date occurrenceDate,
                                           const TimeZone& floatingZone) {
    if (file.kind != ItemComponent::Kind::event)
        return std::nullopt;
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
    const auto instances = instancesIn(*file.master, occurrenceDate, occurrenceDate.addingSeconds(1), floatingZone);
    for (const Instance& instance : instances)
        if (instance.instant == occurrenceDate)
            return occurrenceOfInstance(file, instance, endRuleOf(*file.master, floatingZone), floatingZone);
    return std::nullopt;
}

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

std::optional<Occurrence> occurrenceStartingAt(const ItemFile& file, Date start,
                                               const TimeZone& floatingZone) {
    for (const Occurrence& occurrence : occurrencesOverlapping(file, start, start.addingSeconds(1), floatingZone))
        if (occurrence.start == start)
            return occurrence;
    return std::nullopt;
}

int instancesBefore(const ItemComponent& master, Date occurrenceDate, const TimeZone& floatingZone) {
    int count = 0;
    for (const RecurrenceRuleData& rule : master.rules) {
        int ruleCount = 0;
        forEachRuleInstance(rule, *master.start, std::nullopt, floatingZone, [&](const LocalDateTime& local) {
            if (master.start->zone.instant(local, floatingZone) >= occurrenceDate)
                return false;
            ++ruleCount;
            return true;
        });
        count = std::max(count, ruleCount);
    }
    return count;
}

WallBounds wallBoundsOf(const ItemFile& file) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    if (file.kind != ItemComponent::Kind::event)
        return {lowest, highest};
    const TimeZone utc = TimeZone::utc();
    std::int64_t low = highest;
    std::int64_t high = lowest;
    const auto include = [&](const LocalDateTime& local, std::int64_t length) {
        low = std::min(low, local.wallSeconds());
        high = std::max(high, local.wallSeconds() + length);
    };
    const auto includeComponent = [&](const ItemComponent& component) {
        const std::int64_t length = endRuleOf(component, utc).approximateSeconds();
        include(component.start->local, length);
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
                include(rule.until->local, length);
            } else if (rule.count > 0) {
                LocalDateTime last = component.start->local;
                bool finished = false;
                int steps = 0;
                forEachRuleInstance(rule, *component.start, std::nullopt, utc, [&](const LocalDateTime& local) {
                    last = local;
                    return ++steps < rule.count;
                });
                finished = steps < maximumSteps;
                if (finished)
                    include(last, length);
                else
                    high = highest;
            } else {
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
            const std::int64_t shift = component.start->local.wallSeconds() - component.recurrenceId->local.wallSeconds();
            laterShift = std::max(laterShift, shift);
            earlierShift = std::max(earlierShift, -shift);
        }
    }
    low -= slackSeconds + earlierShift;
    if (high == highest)
        return {low, highest};
    return {low, high + slackSeconds + laterShift};
}

} // namespace orvo::platform::calendarstore
