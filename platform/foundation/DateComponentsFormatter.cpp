/*
 * Turns a span of time into localised text. Two dates are first split by the calendar into the
 * allowed units; the components then become a list of amounts, largest unit first, from which
 * zeros are dropped and which is cut to the maximum count. What is left goes to ICU as measures,
 * with a format taken from a cache of the current thread. Each stage relies on the order of
 * kUnits.
 */
#include "platform/foundation/DateComponentsFormatter.h"

#include "platform/foundation/IcuLocale.h"
#include "platform/foundation/IcuText.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::platform {
namespace {

using C = CalendarComponent;

// Ties a calendar component to the ICU factory for its unit; each call of `make` creates a new
// object that the caller must own.
struct Unit {
    CalendarComponent component;
    icu::MeasureUnit* (*make)(UErrorCode&);
};

// Largest first, as the units are shown.
const Unit kUnits[] = {
    {C::year, &icu::MeasureUnit::createYear},        {C::month, &icu::MeasureUnit::createMonth},
    {C::weekOfMonth, &icu::MeasureUnit::createWeek}, {C::day, &icu::MeasureUnit::createDay},
    {C::hour, &icu::MeasureUnit::createHour},        {C::minute, &icu::MeasureUnit::createMinute},
    {C::second, &icu::MeasureUnit::createSecond},
};

UMeasureFormatWidth icuWidth(DateComponentsFormatter::UnitsStyle style) {
    using Style = DateComponentsFormatter::UnitsStyle;
    switch (style) {
    case Style::abbreviated:
        return UMEASFMT_WIDTH_NARROW;
    case Style::short_:
        return UMEASFMT_WIDTH_SHORT;
    case Style::full:
        return UMEASFMT_WIDTH_WIDE;
    }
    return UMEASFMT_WIDTH_NARROW;
}

// A measure format loads the locale's unit data; each thread keeps one per locale and width.
const icu::MeasureFormat* measureFormat(const icu::Locale& locale, UMeasureFormatWidth width) {
    constexpr std::size_t kMaximumCached = 16;
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::MeasureFormat>> cache;
    // The locale name carries its keywords, so locales that differ only in calendar get separate
    // entries.
    const std::string key = std::string(locale.getName()) + '|' + std::to_string(width);
    if (auto found = cache.find(key); found != cache.end())
        return found->second.get();
    // Clearing destroys the cached formats, so a returned pointer must not be kept across another
    // call on this thread.
    if (cache.size() >= kMaximumCached)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::MeasureFormat>(locale, width, status);
    if (U_FAILURE(status))
        format.reset();
    // A failure is stored as null too, so the same locale and width are not tried again until the
    // cache is cleared.
    return cache.emplace(key, std::move(format)).first->second.get();
}

struct Amount {
    // Points into kUnits, which lives as long as the program.
    const Unit* unit;
    int value;
};

std::vector<Amount> allowedAmounts(const DateComponents& components, CalendarComponents allowed) {
    std::vector<Amount> amounts;
    for (const auto& unit : kUnits) {
        // An allowed unit that the components lack counts as 0 and is then treated like any other
        // zero.
        if (allowed.contains(unit.component))
            amounts.push_back({&unit, components.value(unit.component).value_or(0)});
    }
    return amounts;
}

// For 0 hours, 5 minutes, 0 seconds, `none` keeps all three, `dropLeading` keeps 5 minutes and 0
// seconds, and `dropAll` keeps only 5 minutes.
std::vector<Amount> withoutZeros(std::vector<Amount> amounts,
                                 DateComponentsFormatter::ZeroFormattingBehavior behavior) {
    using Behavior = DateComponentsFormatter::ZeroFormattingBehavior;
    if (amounts.empty() || behavior == Behavior::none)
        return amounts;
    const Amount smallest = amounts.back();
    std::vector<Amount> kept;
    for (const auto& amount : amounts) {
        // Leading means that nothing larger has been kept yet, so a zero after the first non-zero
        // amount survives `dropLeading`.
        const bool leading = kept.empty();
        if (amount.value != 0 || (behavior == Behavior::dropLeading && !leading))
            kept.push_back(amount);
    }
    // Nothing at all still reads as zero of the smallest unit: "0m".
    if (kept.empty())
        kept.push_back(smallest);
    return kept;
}

} // namespace

DateComponentsFormatter::DateComponentsFormatter(Calendar calendar)
    : calendar_(std::move(calendar)) {}

std::optional<QString> DateComponentsFormatter::string(Date from, Date to) const {
    // An infinite or NaN date has no calendar fields, so it is turned away before the calendar
    // sees it.
    if (!std::isfinite(from.secondsSince1970()) || !std::isfinite(to.secondsSince1970()))
        return std::nullopt;
    return string(calendar_.dateComponents(allowedUnits_, from, to));
}

std::optional<QString> DateComponentsFormatter::string(const DateComponents& components) const {
    std::vector<Amount> amounts =
        withoutZeros(allowedAmounts(components, allowedUnits_), zeroBehavior_);
    if (amounts.empty())
        return std::nullopt;
    // The cut comes after zeros are dropped, so a cap of 2 turns 1 day, 0 hours, 5 minutes under
    // `dropAll` into the day and the minutes. Smaller units are cut off, not rounded in: 1 hour 59
    // minutes with a cap of 1 shows 1 hour.
    if (maximumUnitCount_ > 0 && amounts.size() > static_cast<std::size_t>(maximumUnitCount_))
        amounts.resize(static_cast<std::size_t>(maximumUnitCount_));

    const auto* format =
        measureFormat(icuLocale(calendar_.locale(), calendar_.identifier()), icuWidth(unitsStyle_));
    if (format == nullptr)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::vector<icu::Measure> measures;
    measures.reserve(amounts.size());
    for (const auto& amount : amounts) {
        // The measure adopts its unit.
        measures.emplace_back(icu::Formattable(amount.value), amount.unit->make(status), status);
        if (U_FAILURE(status))
            return std::nullopt;
    }
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position,
                           status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(text);
}

} // namespace orvo::platform
