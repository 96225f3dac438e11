/*
 * Looks up month, weekday, era and day-period names in ICU and copies them into Qt strings. Each
 * public method builds an ICU locale that carries the calendar type, gets the symbols from a
 * per-thread cache of formatters, and picks the array for the width and context asked for. The
 * symbols belong to the cached formatter, so the names are copied out before the method returns.
 * When ICU cannot supply the symbols, the result is an empty list or string.
 */
#include "platform/foundation/DateFormatSymbols.h"

#include "platform/foundation/DateFormatterSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/dtfmtsym.h>
#include <unicode/simpleformatter.h>
#include <unicode/smpdtfmt.h>

#include <string>
#include <unordered_map>

namespace orvo::platform {
namespace {

using IcuSymbols = icu::DateFormatSymbols;

// The symbols of a calendar type other than the Gregorian come only through a formatter
// made for a locale with that type, so the cache keeps the formatter that owns them.
const IcuSymbols* symbolsFor(const icu::Locale& locale) {
    constexpr std::size_t kMaximumCached = 16;
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    const std::string key = locale.getName();
    // A null entry records a locale that failed earlier, which spares a second attempt.
    if (auto found = cache.find(key); found != cache.end())
        return found->second ? found->second->getDateFormatSymbols() : nullptr;
    // This deletes the formatters together with their symbols, so a pointer from an earlier call
    // may dangle after the next lookup. The public methods look up once and keep nothing.
    if (cache.size() >= kMaximumCached)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    // The pattern only serves to construct the formatter, which never formats a date here.
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"y"), locale, status);
    if (U_FAILURE(status))
        format.reset();
    const auto& stored = cache.emplace(key, std::move(format)).first->second;
    return stored ? stored->getDateFormatSymbols() : nullptr;
}

const IcuSymbols* symbolsFor(const Calendar& calendar) {
    return symbolsFor(formatting::icuLocale(calendar.locale(), calendar.identifier()));
}

IcuSymbols::DtWidthType icuWidth(SymbolWidth width) {
    switch (width) {
    case SymbolWidth::wide:
        return IcuSymbols::WIDE;
    case SymbolWidth::abbreviated:
        return IcuSymbols::ABBREVIATED;
    case SymbolWidth::narrow:
        return IcuSymbols::NARROW;
    case SymbolWidth::short_:
        return IcuSymbols::SHORT;
    }
    return IcuSymbols::WIDE;
}

IcuSymbols::DtContextType icuContext(SymbolContext context) {
    return context == SymbolContext::format ? IcuSymbols::FORMAT : IcuSymbols::STANDALONE;
}

// Copies the names from index `first` up to `count`; a null array gives an empty list.
QStringList toList(const icu::UnicodeString* names, int32_t count, int32_t first = 0) {
    QStringList list;
    for (int32_t index = first; names && index < count; ++index)
        list.append(fromIcu(names[index]));
    return list;
}

// ICU keeps one leap-month pattern per context and width ("闰{0}", "{0}bis"), in the
// order of its month-pattern types; months have no width between abbreviated and narrow.
// ICU 72 offers these patterns only through its internal API, which its headers expose.
int leapPatternIndex(SymbolWidth width, SymbolContext context) {
    // The narrower patterns follow the wide one of the same context, so the width becomes an
    // offset of 0, 1 or 2 from this base.
    const int base = context == SymbolContext::format ? IcuSymbols::kLeapMonthPatternFormatWide
                                                      : IcuSymbols::kLeapMonthPatternStandaloneWide;
    switch (width) {
    case SymbolWidth::wide:
        return base;
    case SymbolWidth::abbreviated:
    case SymbolWidth::short_:
        return base + 1;
    case SymbolWidth::narrow:
        return base + 2;
    }
    return base;
}

// The names formatting gives a leap month, each month's name put into the pattern the
// way the date formatter puts it.
QStringList leapMonthNames(const IcuSymbols& symbols, const icu::UnicodeString* months,
                           int32_t monthCount, SymbolWidth width, SymbolContext context) {
    int32_t count = 0;
    const icu::UnicodeString* patterns = symbols.getLeapMonthPatterns(count);
    const int index = leapPatternIndex(width, context);
    // Calendars without leap months have no patterns, and a missing or empty one yields no names
    // rather than blank ones.
    if (!patterns || index >= count || patterns[index].isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // The two ones are the least and greatest number of placeholders allowed, so a pattern without
    // exactly one argument is refused.
    const icu::SimpleFormatter pattern(patterns[index], 1, 1, status);
    if (U_FAILURE(status))
        return {};
    QStringList names;
    for (int32_t month = 0; month < monthCount; ++month) {
        // The formatter appends to its target, so each month needs a fresh string.
        icu::UnicodeString name;
        pattern.format(months[month], name, status);
        // An error leaves an empty name instead of skipping the month, so later names keep their
        // positions. The status is not reset, so the months after it come out empty as well.
        names.append(U_SUCCESS(status) ? fromIcu(name) : QString());
    }
    return names;
}

} // namespace

QStringList DateFormatSymbols::monthSymbols(const Calendar& calendar, SymbolWidth width,
                                            SymbolContext context) {
    const auto* symbols = symbolsFor(calendar);
    if (!symbols)
        return {};
    int32_t count = 0;
    const auto* names = symbols->getMonths(count, icuContext(context), icuWidth(width));
    QStringList months = toList(names, count);
    // With twelve ordinary names, leap month 2 lands at index 13. If ICU gives no leap pattern,
    // the list holds the ordinary names alone, so check its length before indexing a leap month.
    if (calendar.identifier() == Calendar::Identifier::chinese && names)
        months += leapMonthNames(*symbols, names, count, width, context);
    return months;
}

QStringList DateFormatSymbols::weekdaySymbols(const Calendar& calendar, SymbolWidth width,
                                              SymbolContext context) {
    const auto* symbols = symbolsFor(calendar);
    if (!symbols)
        return {};
    int32_t count = 0;
    // ICU's list is indexed by UCAL_SUNDAY (1) … UCAL_SATURDAY (7); index 0 is empty.
    const auto* names = symbols->getWeekdays(count, icuContext(context), icuWidth(width));
    // Starting at UCAL_SUNDAY skips the empty entry: eight ICU entries become seven names, with
    // Sunday at index 0.
    return toList(names, count, UCAL_SUNDAY);
}

QStringList DateFormatSymbols::eraSymbols(const Calendar& calendar, SymbolWidth width) {
    const auto* symbols = symbolsFor(calendar);
    if (!symbols)
        return {};
    int32_t count = 0;
    // Stays null unless a case below sets it, which toList turns into an empty list.
    const icu::UnicodeString* names = nullptr;
    switch (width) {
    case SymbolWidth::wide:
        names = symbols->getEraNames(count);
        break;
    case SymbolWidth::abbreviated:
    case SymbolWidth::short_:
        names = symbols->getEras(count);
        break;
    case SymbolWidth::narrow:
        names = symbols->getNarrowEras(count);
        break;
    }
    return toList(names, count);
}

// A locale alone names no calendar here, so the Gregorian symbols are used.
QString DateFormatSymbols::amSymbol(const Locale& locale) {
    const auto* symbols =
        symbolsFor(formatting::icuLocale(locale, Calendar::Identifier::gregorian));
    int32_t count = 0;
    const auto* names = symbols ? symbols->getAmPmStrings(count) : nullptr;
    // Without symbols the count stays 0, so this test also keeps the null array from being read.
    return count > 0 ? fromIcu(names[0]) : QString();
}

QString DateFormatSymbols::pmSymbol(const Locale& locale) {
    const auto* symbols =
        symbolsFor(formatting::icuLocale(locale, Calendar::Identifier::gregorian));
    int32_t count = 0;
    const auto* names = symbols ? symbols->getAmPmStrings(count) : nullptr;
    // ICU lists AM first and PM second, so at least two entries are needed.
    return count > 1 ? fromIcu(names[1]) : QString();
}

} // namespace orvo::platform
