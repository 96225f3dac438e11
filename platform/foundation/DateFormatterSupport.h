#pragma once

// What the date formatters share: the ICU locale that carries a calendar type, the
// conversions of styles and contexts, and the per-thread pattern generators.

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatterStyles.h"
#include "platform/foundation/IcuLocale.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/udisplaycontext.h>
#include <unicode/unistr.h>

#include <optional>

namespace orvo::platform::formatting {

using platform::icuLocale;

// An ICU calendar for formatting: the zone, the calendar type of the locale and the
// calendar's own week rules. Non-lenient, so that parsing refuses impossible fields.
std::unique_ptr<icu::Calendar> makeCalendar(const icu::Locale& locale, const TimeZone& zone,
                                            const Calendar& calendar);

icu::DateFormat::EStyle icuStyle(DateStyle style);
UDisplayContext icuCapitalization(FormattingContext context);

// The locale's best pattern for the fields of a skeleton ("MMMMd" → "d 'de' MMMM"); empty
// when ICU has no generator for the locale.
icu::UnicodeString bestPattern(const icu::Locale& locale, const icu::UnicodeString& skeleton);

// ICU's milliseconds for an instant; none for NaN and infinities, which ICU would turn
// into nonsense fields rather than refuse.
std::optional<UDate> icuTime(Date date);

} // namespace orvo::platform::formatting
