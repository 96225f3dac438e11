/*
 * Translates the platform's settings into the ICU objects and constants that date and interval
 * formatters are built from. Failures come back as null, an empty pattern or no value, never as an
 * ICU status, so callers test the result. Pattern lookups go through a small per-thread cache,
 * while the other functions keep no state.
 */
#include "platform/foundation/DateFormatterSupport.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/timezone.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace orvo::platform::formatting {
namespace {

// A generator loads the locale's whole pattern data, and getBestPattern changes its
// internal state, so each thread keeps its own, one per locale and calendar type.
icu::DateTimePatternGenerator* patternGenerator(const icu::Locale& locale) {
    // At the limit the whole cache is dropped, so the 17th distinct locale frees all 16
    // generators. A returned pointer is therefore good only until the next call on the same
    // thread.
    constexpr std::size_t kMaximumCached = 16;
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>>
        cache;
    // The full name includes keywords, so "pt_BR@calendar=gregorian" and "pt_BR@calendar=buddhist"
    // get separate entries.
    const std::string key = locale.getName();
    if (auto found = cache.find(key); found != cache.end())
        return found->second.get();
    if (cache.size() >= kMaximumCached)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // The null is cached as well, which spares later calls a repeat of the failed load.
    if (U_FAILURE(status))
        generator.reset();
    return cache.emplace(key, std::move(generator)).first->second.get();
}

} // namespace

std::unique_ptr<icu::Calendar> makeCalendar(const icu::Locale& locale, const TimeZone& zone,
                                            const Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes ownership of the zone it is given, hence the clone.
    std::unique_ptr<icu::Calendar> result(
        icu::Calendar::createInstance(zone.icu().clone(), locale, status));
    if (U_FAILURE(status) || !result)
        return nullptr;
    // Replaces the week rules ICU took from the locale. The cast changes no number, so
    // firstWeekday() must count as ICU does, from Sunday as 1 to Saturday as 7.
    result->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(calendar.firstWeekday()));
    result->setMinimalDaysInFirstWeek(static_cast<uint8_t>(calendar.minimumDaysInFirstWeek()));
    result->setLenient(false);
    return result;
}

// A cast would not do: ICU numbers its styles from full (0) to short (3), with none as -1, while
// DateStyle runs the other way.
icu::DateFormat::EStyle icuStyle(DateStyle style) {
    switch (style) {
    case DateStyle::none:
        return icu::DateFormat::kNone;
    case DateStyle::short_:
        return icu::DateFormat::kShort;
    case DateStyle::medium:
        return icu::DateFormat::kMedium;
    case DateStyle::long_:
        return icu::DateFormat::kLong;
    case DateStyle::full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

UDisplayContext icuCapitalization(FormattingContext context) {
    switch (context) {
    case FormattingContext::unknown:
        return UDISPCTX_CAPITALIZATION_NONE;
    case FormattingContext::standalone:
        return UDISPCTX_CAPITALIZATION_FOR_STANDALONE;
    case FormattingContext::listItem:
        return UDISPCTX_CAPITALIZATION_FOR_UI_LIST_OR_MENU;
    case FormattingContext::beginningOfSentence:
        return UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE;
    case FormattingContext::middleOfSentence:
        return UDISPCTX_CAPITALIZATION_FOR_MIDDLE_OF_SENTENCE;
    }
    return UDISPCTX_CAPITALIZATION_NONE;
}

icu::UnicodeString bestPattern(const icu::Locale& locale, const icu::UnicodeString& skeleton) {
    auto* generator = patternGenerator(locale);
    if (!generator)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    return U_SUCCESS(status) ? pattern : icu::UnicodeString();
}

// Rounding goes down, not towards zero, so instants before 1970 behave alike: -0.4 becomes -1, the
// last millisecond of 1969 in UTC, and not 0.
std::optional<UDate> icuTime(Date date) {
    const double milliseconds = date.millisecondsSince1970();
    if (!std::isfinite(milliseconds))
        return std::nullopt;
    // Whole milliseconds, as the calendar computes them: the fields of 09:59:59.9996 are
    // those of 09:59:59.999, never of 10:00.
    return std::floor(milliseconds);
}

} // namespace orvo::platform::formatting
