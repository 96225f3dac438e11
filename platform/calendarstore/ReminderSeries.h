#pragma once

#include "platform/calendarstore/ComponentWriter.h"
#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/ItemFile.h"

#include <QString>

#include <optional>

namespace orvo::platform::calendarstore {

// The occurrence of a repeating reminder that was completed, as a reminder of its own.
struct CompletedOccurrence {
    IcalComponentPtr calendar; // a VCALENDAR holding it
    QString uid;
};

// Completes the current occurrence of the document's repeating reminder the way other
// programs sharing the folder do: the series moves on to its next occurrence (DTSTART and
// DUE advance together, absolute alarms with them, COUNT counts one fewer, and the reminder
// is open again), and the occurrence left behind is kept as a separate completed reminder,
// returned to be written beside it. None when no occurrence follows; nothing is changed then
// and the reminder itself is to be completed. Throws ExpansionBudgetExceeded.
std::optional<CompletedOccurrence> completeOccurrence(ItemDocument& document,
                                                      WriteContext& context);

} // namespace orvo::platform::calendarstore
