/*
 * Builds the locale that tells ICU both the language and the calendar type.
 */
#include "platform/foundation/IcuLocale.h"

namespace orvo::platform {

// The names are ICU keyword values, so their spelling matters. They are string literals, and
// callers must not free them.
const char* icuCalendarType(Calendar::Identifier identifier) {
    switch (identifier) {
    case Calendar::Identifier::gregorian: return "gregorian";
    case Calendar::Identifier::iso8601: return "iso8601";
    case Calendar::Identifier::chinese: return "chinese";
    case Calendar::Identifier::buddhist: return "buddhist";
    case Calendar::Identifier::japanese: return "japanese";
    case Calendar::Identifier::hebrew: return "hebrew";
    case Calendar::Identifier::islamic: return "islamic";
    }
    return "gregorian";
}

icu::Locale icuLocale(const Locale& locale, Calendar::Identifier identifier) {
    icu::Locale result = icu::Locale::createFromName(locale.icuName().constData());
    if (result.isBogus())
        result = icu::Locale::createFromName("en_US_POSIX");
    UErrorCode status = U_ZERO_ERROR;
    // Replaces a calendar already named in the locale, so the identifier wins: "pt_BR" with
    // buddhist becomes "pt_BR@calendar=buddhist".
    result.setKeywordValue("calendar", icuCalendarType(identifier), status);
    return result;
}

} // namespace orvo::platform
