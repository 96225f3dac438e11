#pragma once

#include "platform/foundation/DateIntervalFormatter.h"

namespace orvo::app {

// The time ranges of events ("10:00 - 11:30 AM") in plain text: ICU's thin, no-break and
// narrow no-break spaces become plain spaces and its en dash a hyphen-minus. Setting the
// calendar also sets the locale and the time zone from it.
class DateIntervalFormatter : private platform::DateIntervalFormatter {
public:
    using Base = platform::DateIntervalFormatter;
    using Base::Base;

    using Base::calendar;
    using Base::dateStyle;
    using Base::dateTemplate;
    using Base::setCalendar;
    using Base::setDateStyle;
    using Base::setTemplate;
    using Base::setTimeStyle;
    using Base::setTimeZone;
    using Base::timeStyle;
    using Base::timeZone;

    QString string(platform::Date from, platform::Date to) const;
};

} // namespace orvo::app
