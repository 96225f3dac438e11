#pragma once

#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/ItemComponent.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

struct ItemFile;
struct WallBounds;

// One occurrence of an event file: the component whose values it shows (the master, its
// own override, or an override that reaches it with THISANDFUTURE), and its times.
struct Occurrence {
    const ItemComponent* component = nullptr;
    Date start;
    Date end;
    // Its place in the series (RECURRENCE-ID); its start when the event does not repeat.
    Date occurrenceDate;
    // The wall time of that place, in the zone of the master's start.
    LocalDateTime recurrenceLocal;
    bool isDetached = false;
};

// Every expansion below spends from its budget, one per call unless given, and throws
// ExpansionBudgetExceeded (a MalformedItemFile) when the file's rules need more: the reader
// then skips and reports the file like any other it cannot read.

// The occurrences whose time overlaps [from, to) (a zero-length one when it starts there),
// ordered by start. Recurring series are expanded in their own wall time and zone, honouring
// RRULE, RDATE, EXDATE and overrides. Of the occurrences that start on one day in the floating
// zone, only the first hundred are ever given, whatever the window.
std::vector<Occurrence> occurrencesOverlapping(const ItemFile& file, Date from, Date to,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget = ExpansionBudget());

// The occurrence at this place in the series, whether or not it was moved.
std::optional<Occurrence> occurrenceWithId(const ItemFile& file, Date occurrenceDate,
                                           const TimeZone& floatingZone,
                                           ExpansionBudget budget = ExpansionBudget());

// The first occurrence as the file states it (DTSTART of the master, even when an exception
// date removes it), or the earliest override of a file without master.
std::optional<Occurrence> firstOccurrence(const ItemFile& file, const TimeZone& floatingZone);

// The occurrence that starts exactly at this instant now.
std::optional<Occurrence> occurrenceStartingAt(const ItemFile& file, Date start,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget = ExpansionBudget());

// The first instance after `start` of a series repeating from it (a reminder's rules, RDATEs
// and EXDATEs), on its wall clock; none when the series ends there.
std::optional<LocalDateTime> nextInstanceAfter(const ItemComponent& series, const TimeValue& start,
                                               const TimeZone& floatingZone,
                                               ExpansionBudget budget = ExpansionBudget());

// Whether the rule, started at this wall time, yields any instance. A rule counted in days
// or shorter is searched only so far; finding none there, it throws ExpansionBudgetExceeded,
// since it may still match later.
bool ruleHasAnyInstance(icalrecurrencetype rule, const LocalDateTime& start);

// How many instances of the series come before the given place (for carrying COUNT over
// to the second half of a split series).
int instancesBefore(const ItemComponent& master, Date occurrenceDate, const TimeZone& floatingZone,
                    ExpansionBudget budget = ExpansionBudget());

WallBounds wallBoundsOf(const ItemFile& file, ExpansionBudget budget = ExpansionBudget());

} // namespace orvo::platform::calendarstore
