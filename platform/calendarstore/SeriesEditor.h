#pragma once

#include "platform/calendarstore/ComponentWriter.h"
#include "platform/calendarstore/Event.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/Span.h"

namespace orvo::platform::calendarstore {

struct SaveOutcome {
    bool changed = false;
    // The second half of a series split at the saved occurrence, for a new file.
    IcalComponentPtr newSeries;
    QString newSeriesUid;
};

enum class RemovalOutcome { removeFile, rewriteFile };

// The changes a save or removal makes to an event's file, by span:
//  - a single event is changed in place;
//  - "this event" writes an override for the occurrence (RECURRENCE-ID), or removes it with
//    an EXDATE;
//  - "future events" from the first occurrence changes the whole series; from a later one it
//    ends the series just before the occurrence (UNTIL) and starts a new series there, which
//    takes the later overrides and dates with it.
// Every change is made to the parsed components, so what the store does not know stays.
class SeriesEditor {
public:
    static SaveOutcome save(ItemDocument& document, const Occurrence& occurrence, const Event& original,
                            const Event& desired, Span span, WriteContext& context);
    static RemovalOutcome remove(ItemDocument& document, const Occurrence& occurrence, Span span,
                                 WriteContext& context);
};

} // namespace orvo::platform::calendarstore
