#pragma once

#include "RoridoDizi/Meetings/MeetingInstructions.h"
#include "RoridoDizi/QuickEntry/EventTitleParseResult.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace orvo::app {

// What one keystroke's read of the editor title needs: the title as typed, the same title
// with its repeat phrase blanked (same length), and the calendar, clock and language.
struct TitleReadingRequest {
    QString title;
    QString maskedTitle;
    platform::Calendar calendar;
    platform::Date reference;
    core::EventTitleParserLanguage language = core::EventTitleParserLanguage::english;
};

// The two pure reads of a title: its dates, times and calendar name, and its meeting
// instructions (Teams, invitees, place).
struct TitleReading {
    core::EventTitleParseResult parsed;
    core::MeetingInstructions meeting;
};

using TitleReader = std::function<QCoro::Task<TitleReading>(TitleReadingRequest)>;

// Both reads, on the calling thread.
TitleReading readTitle(const TitleReadingRequest& request);
// Both reads on a worker thread, resuming on the main thread.
TitleReader workerTitleReader();

} // namespace orvo::app
