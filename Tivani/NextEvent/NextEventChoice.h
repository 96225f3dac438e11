#pragma once

#include "Tivani/NextEvent/NextEvent.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orvo::app {

// One skipped occurrence: the event's external id and the occurrence's start, so skipping one
// occurrence of a series leaves the others.
struct SkippedOccurrence {
    QString id;
    platform::Date start;
    friend bool operator==(const SkippedOccurrence&, const SkippedOccurrence&) = default;
};

// The pure steps of choosing the next event, run once a second while there is one (and only
// when one may come otherwise) over lists filtered when the data changed.
namespace NextEventChoice {

// Check ranges above the settings page's largest are taken as that; below 0 as 0.
int clampedCheckRange(int hours);

// The items the model may choose: of its type, timed, not declined, not completed, not a
// maybe while maybes are ignored, not skipped. Keeps the order.
std::vector<core::EventModel> eligible(NextEventType type,
                                       const std::vector<core::EventModel>& fetched,
                                       const std::vector<SkippedOccurrence>& skipped,
                                       bool ignoreMaybe);

// The reminder model's incomplete reminders due before today (also all-day or skipped ones).
std::vector<core::EventModel> overdueReminders(NextEventType type,
                                               const std::vector<core::EventModel>& fetched,
                                               bool showOverdue, platform::Date now,
                                               const platform::Calendar& calendar);

// Stands for several events that start together; never none for a non-empty list.
using GroupMaker = std::function<core::EventModel(const std::vector<core::EventModel>&)>;

// The group of events starting nearest to now (upcoming within the range, or in progress),
// with overdue reminders first in the pool.
std::optional<NextEvent> choose(const std::vector<core::EventModel>& eligible,
                                const std::vector<core::EventModel>& overdue, int checkRangeHours,
                                platform::Date now, const GroupMaker& makeGroup);

// While `choose` finds nothing: the moment it may first find something, when the earliest
// eligible event that has not ended comes within the range; none when no event ever will.
std::optional<platform::Date> nextCandidateDate(const std::vector<core::EventModel>& eligible,
                                                int checkRangeHours, platform::Date now);

// "1 event", "3 reminders".
QString eventTitle(NextEventType type, int count);

} // namespace NextEventChoice

} // namespace orvo::app
