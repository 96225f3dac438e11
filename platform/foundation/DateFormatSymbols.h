#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"

#include <QString>
#include <QStringList>

namespace orvo::platform {

// "short_" is the width between abbreviated and narrow that weekdays have ("Su", "út");
// months have none, so it gives their abbreviated names.
enum class SymbolWidth { wide, abbreviated, narrow, short_ };
// Month and weekday names inside a date ("16. prosince") or on their own ("prosinec").
enum class SymbolContext { format, standalone };

// Month, weekday, era and day-period names of a locale and calendar, in the calendar's
// locale ("en_US_POSIX" when it has none). The names come from ICU's symbols, cached per
// thread.
struct DateFormatSymbols {
    // The calendar's months in ICU's order, the first month first: twelve for most
    // calendars, fourteen for the Hebrew one (with both Adars). For the Chinese calendar
    // the twelve ordinary names are followed by the twelve leap-month names, made as ICU
    // makes them ("闰二月", "Second Monthbis"), so that leap month m is at index 11 + m.
    static QStringList monthSymbols(const Calendar& calendar, SymbolWidth width,
                                    SymbolContext context);
    // Seven names, Sunday first, whatever the calendar's first weekday.
    static QStringList weekdaySymbols(const Calendar& calendar, SymbolWidth width,
                                      SymbolContext context);
    // The calendar's eras, earliest first; short_ gives the abbreviated names.
    static QStringList eraSymbols(const Calendar& calendar, SymbolWidth width);
    static QString amSymbol(const Locale& locale);
    static QString pmSymbol(const Locale& locale);
};

} // namespace orvo::platform
