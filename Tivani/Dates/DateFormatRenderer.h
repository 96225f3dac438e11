#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::app {

// Custom date formats with a time-zone suffix: in "HH:mm@GMT-3", the run of pattern letters
// before "@GMT±h[:mm]" is shown in that fixed offset instead of the calendar's zone.
class DateFormatRenderer {
public:
    DateFormatRenderer() = delete;

    // The date in the format, each suffixed run rendered in its own offset.
    static QString render(const QString& format, platform::Date date,
                          const platform::Calendar& calendar);

    // The format with every suffixed run replaced by the quoted text it renders to for this
    // date, leaving an ordinary pattern. A quoted literal right after a suffix joins the
    // same quotes. Runs whose offset is impossible (hours above 14, minutes above 59) stay.
    static QString replaceTimeZoneTokens(const QString& format, platform::Date date,
                                         const platform::Calendar& calendar);

    // "GMT+5:30" → the fixed offset of 5 h 30 min east; none for anything else.
    static std::optional<platform::TimeZone> timeZone(const QString& gmtToken);
};

} // namespace orvo::app
