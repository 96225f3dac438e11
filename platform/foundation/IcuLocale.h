#pragma once

// The ICU locale that calendars and formatters are made with.

#include "platform/foundation/Calendar.h"

#include <unicode/locid.h>

namespace orvo::platform {

// ICU's name of a calendar type: "gregorian", "iso8601", "chinese"…
const char* icuCalendarType(Calendar::Identifier identifier);

// An empty or unknown locale becomes "en_US_POSIX", and the calendar type rides along as
// the "calendar" keyword, which decides month names, patterns and week rules.
icu::Locale icuLocale(const Locale& locale, Calendar::Identifier identifier);

} // namespace orvo::platform
