/*
 * Picks what the countdown item shows out of the fetched calendar items. Two filters build the
 * pools: items that may be chosen, and overdue reminders. The choice takes the start nearest to
 * now and gathers the pool members with exactly that start; when it finds nothing, the candidate
 * date tells the caller how long it can sleep. Nothing is stored between calls, as the time and
 * the calendar come in as arguments. The choice and the candidate date repeat the same range rule
 * and the same check of the end, so the two must change together.
 */
#include "Tivani/NextEvent/NextEventChoice.h"

#include "Tivani/Strings/Strings.h"

#include <algorithm>
#include <cmath>

namespace orvo::app::NextEventChoice {

namespace {

using platform::CalendarComponent;
using platform::ComparisonResult;

// Counted in hours, so the longest range is 60 days.
constexpr int largestCheckRange = 1440;
// In seconds: a range below one hour means the next half hour, not an empty range.
constexpr double shortestRange = 1800;

// Instants compared to the second, as the calendar compares them: zone offsets are whole
// seconds, so truncating the instants themselves gives the same order without asking the
// calendar five hundred times a second.
double wholeSecond(platform::Date date) {
    // An end at 10:00:00.7 counts as reached from 10:00:00.0 on, since both fall in the same
    // second.
    return std::floor(date.secondsSince1970());
}

// Both the id and the exact start must match, so an occurrence that is skipped and then moved to
// another time can be chosen again.
bool isSkipped(const core::EventModel& event, const std::vector<SkippedOccurrence>& skipped) {
    return std::any_of(skipped.begin(), skipped.end(), [&](const SkippedOccurrence& entry) {
        return entry.id == event.externalId && entry.start == event.start;
    });
}

bool isOfType(NextEventType type, const core::EventModel& event) {
    if (type == NextEventType::event)
        return event.type.isEvent();
    // A reminder that carries no completion state counts as completed and is left out.
    return event.type.isReminder() && !event.type.reminderCompleted().value_or(true);
}

} // namespace

int clampedCheckRange(int hours) {
    return std::clamp(hours, 0, largestCheckRange);
}

std::vector<core::EventModel> eligible(NextEventType type,
                                       const std::vector<core::EventModel>& fetched,
                                       const std::vector<SkippedOccurrence>& skipped,
                                       bool ignoreMaybe) {
    std::vector<core::EventModel> result;
    for (const core::EventModel& event : fetched) {
        const auto status = event.type.eventStatus();
        if (!isOfType(type, event) || event.isAllDay)
            continue;
        if (status == core::EventStatus::declined)
            continue;
        if (ignoreMaybe && status == core::EventStatus::maybe)
            continue;
        if (isSkipped(event, skipped))
            continue;
        result.push_back(event);
    }
    return result;
}

std::vector<core::EventModel> overdueReminders(NextEventType type,
                                               const std::vector<core::EventModel>& fetched,
                                               bool showOverdue, platform::Date now,
                                               const platform::Calendar& calendar) {
    std::vector<core::EventModel> result;
    // Gives the empty list for the event model, so the caller can pass the result on without
    // asking for the type.
    if (type != NextEventType::reminder || !showOverdue)
        return result;
    for (const core::EventModel& event : fetched) {
        // Compared by day, not by instant: on Tuesday at 09:00 a reminder due Monday at 23:00 is
        // overdue, while one due Tuesday at 08:00 is not.
        if (isOfType(NextEventType::reminder, event) &&
            calendar.compare(event.start, now, CalendarComponent::day) ==
                ComparisonResult::ascending)
            result.push_back(event);
    }
    return result;
}

std::optional<platform::Date> nextCandidateDate(const std::vector<core::EventModel>& eligible,
                                                int checkRangeHours, platform::Date now) {
    const double range = checkRangeHours < 1 ? shortestRange : checkRangeHours * 3600.0;
    std::optional<platform::Date> earliest;
    for (const core::EventModel& event : eligible) {
        // An ended event must not count: its moment lies in the past, would win as the earliest
        // and would wake the caller again and again for nothing.
        if (wholeSecond(now) >= wholeSecond(event.end))
            continue;
        // An event starting at 15:00 with a range of 2 hours gives 13:00. For one already within
        // the range the result lies in the past, so the caller has to bound its delay.
        const platform::Date inRange = event.start.addingSeconds(-range);
        if (!earliest || inRange < *earliest)
            earliest = inRange;
    }
    return earliest;
}

std::optional<NextEvent> choose(const std::vector<core::EventModel>& eligible,
                                const std::vector<core::EventModel>& overdue, int checkRangeHours,
                                platform::Date now, const GroupMaker& makeGroup) {
    const double range = checkRangeHours < 1 ? shortestRange : checkRangeHours * 3600.0;
    const double nowSeconds = now.secondsSince1970();
    const auto isCandidate = [&](const core::EventModel& event) {
        // The range limits only the future side: a started event has a negative distance and
        // passes, and the check of the end removes it once it is over.
        return wholeSecond(now) < wholeSecond(event.end) && event.start.secondsSince(now) <= range;
    };

    // One pass finds the start nearest to now; at equal distance the coming start wins over
    // the one in progress. Overdue reminders are in the pool whatever their end.
    std::optional<double> best;
    const auto consider = [&](const core::EventModel& event) {
        const double start = event.start.secondsSince1970();
        if (!best) {
            best = start;
            return;
        }
        const double distance = std::abs(start - nowSeconds);
        const double bestDistance = std::abs(*best - nowSeconds);
        // At 10:00, starts at 09:50 and 10:10 are both ten minutes away, and 10:10 wins.
        if (distance < bestDistance || (distance == bestDistance && start > *best))
            best = start;
    };
    for (const core::EventModel& event : overdue)
        consider(event);
    for (const core::EventModel& event : eligible) {
        if (isCandidate(event))
            consider(event);
    }
    if (!best)
        return std::nullopt;

    NextEvent next;
    for (const core::EventModel& event : overdue) {
        // Comparing the doubles for equality works because the best value was copied from one of
        // these very starts. For the same reason the group holds at least one event.
        if (event.start.secondsSince1970() == *best)
            next.grouped.push_back(event);
    }
    for (const core::EventModel& event : eligible) {
        if (event.start.secondsSince1970() == *best && isCandidate(event))
            next.grouped.push_back(event);
    }
    // The order must not depend on how the service returned the events, or an unchanged group
    // would look changed to the caller. Equal ids keep the order of collection, overdue ones
    // first.
    std::stable_sort(
        next.grouped.begin(), next.grouped.end(),
        [](const core::EventModel& a, const core::EventModel& b) { return a.id < b.id; });
    // The group maker is called only for two or more events; a single one is passed on as it is.
    next.event = next.grouped.size() == 1 ? next.grouped.front() : makeGroup(next.grouped);
    next.isInProgress = wholeSecond(now) >= wholeSecond(next.event.start);
    return next;
}

QString eventTitle(NextEventType type, int count) {
    if (type == NextEventType::reminder)
        return count == 1 ? Strings::Formatter::Reminders::singular()
                          : Strings::Formatter::Reminders::plural(count);
    return count == 1 ? Strings::Formatter::Events::singular()
                      : Strings::Formatter::Events::plural(count);
}

} // namespace orvo::app::NextEventChoice
