#pragma once

#include "Tivani/NextEvent/NextEvent.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponentsFormatter.h"

#include <QSet>
#include <QString>

#include <optional>

namespace orvo::app {

// What a next-event item shows of its event each second, and when it chimes.
namespace NextEventAttention {

// The countdown's formatter: abbreviated units, at most two of them.
platform::DateComponentsFormatter makeCountdownFormatter(const platform::Calendar& calendar);

// "in 5m", "10m left", "2d ago". The formatter's allowed units are set anew for each text.
QString countdown(const NextEvent& next, NextEventType type, platform::Date now,
                  const platform::Calendar& calendar, platform::DateComponentsFormatter& formatter);

struct FlashSettings {
    bool flashing = false;
    bool attentionAt5min = true;
};

// Clear, the calendar colour at 0.3 while in progress, or red on the blinking seconds before
// the start.
core::CalendarColor background(const std::optional<NextEvent>& next, platform::Date now,
                               const platform::Calendar& calendar, FlashSettings settings);

// The title cut to `limit` user-perceived characters: a longer one is cut, trimmed and ends in
// "."; nothing left gives the empty text. A negative limit counts as 0.
QString cutTitle(const QString& title, int limit);

// The colour a calendar colour shows in the tray, in the light look for named colours.
core::CalendarColor withAlpha(const core::CalendarColor& color, double alpha);

} // namespace NextEventAttention

// Decides the chimes: 5 minutes before the start (while the attention setting is on) and 30
// seconds before it. A tick that comes late or is skipped still chimes when the threshold was
// crossed a few seconds ago; each event chimes once per threshold.
class ChimeTracker {
public:
    struct Settings {
        bool sound = false;
        bool attentionAt5min = true;
    };

    // Whether this tick chimes.
    bool tick(const std::optional<NextEvent>& next, platform::Date now,
              const platform::Calendar& calendar, Settings settings);

    static constexpr int lateness = 5;

private:
    QSet<QString> chimed_;
};

} // namespace orvo::app
