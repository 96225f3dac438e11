#pragma once

#include "RoridoDizi/Meetings/MeetingInstructions.h"
#include "RoridoDizi/QuickEntry/EventTitleToken.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolution.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <vector>

namespace orvo::core {

// What the quick-entry field shows for one typed line: the resolved event and every
// understood stretch, all ranges in UTF-16 units of the line as typed.
struct QuickEntryParse {
    QString phrase; // the line exactly as typed
    std::vector<EventTitleToken> tokens;
    MeetingInstructions meeting;
    QuickEntryResolution resolution;
    // The repeat phrase's stretch; empty without one.
    std::vector<platform::TextRange> recurrenceRanges;

    friend bool operator==(const QuickEntryParse&, const QuickEntryParse&) = default;
};

} // namespace orvo::core
