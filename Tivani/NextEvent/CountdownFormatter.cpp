/*
 * Splits the span between two instants into calendar units and lets ICU write them out. The
 * constructor makes the format once, and string() then collects one or two measures and formats
 * them together. Failures end as an empty string.
 */
#include "Tivani/NextEvent/CountdownFormatter.h"

#include "platform/foundation/IcuLocale.h"
#include "platform/foundation/IcuText.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <vector>

namespace orvo::app {

struct CountdownFormatter::State {
    std::unique_ptr<icu::MeasureFormat> format;
};

CountdownFormatter::CountdownFormatter(const platform::Calendar& calendar)
    : calendar_(calendar), state_(std::make_unique<State>()) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::MeasureFormat>(
        platform::icuLocale(calendar.locale(), calendar.identifier()), UMEASFMT_WIDTH_NARROW,
        status);
    // On failure the format stays null, which string() checks before anything else.
    if (U_SUCCESS(status))
        state_->format = std::move(format);
}

// Defined here because unique_ptr needs the complete State to delete it.
CountdownFormatter::~CountdownFormatter() = default;

QString CountdownFormatter::string(platform::Date from, platform::Date to, Units units) const {
    if (!state_->format || to < from)
        return {};
    using platform::CalendarComponent;
    std::vector<icu::Measure> measures;
    UErrorCode status = U_ZERO_ERROR;
    const auto add = [&](int value, const icu::MeasureUnit& unit) {
        // The measure takes ownership of its unit, so it gets a clone. Errors gather in `status`
        // and are checked once after the switch.
        measures.emplace_back(icu::Formattable(value), unit.clone(), status);
    };
    switch (units) {
    case Units::days: {
        const auto parts = calendar_.dateComponents({CalendarComponent::day}, from, to);
        add(parts.day.value_or(0), icu::MeasureUnit::getDay());
        break;
    }
    case Units::seconds: {
        const auto parts = calendar_.dateComponents({CalendarComponent::second}, from, to);
        add(parts.second.value_or(0), icu::MeasureUnit::getSecond());
        break;
    }
    case Units::hoursAndMinutes: {
        const auto parts = calendar_.dateComponents(
            {CalendarComponent::hour, CalendarComponent::minute}, from, to);
        const int hours = parts.hour.value_or(0);
        const int minutes = parts.minute.value_or(0);
        if (hours != 0)
            add(hours, icu::MeasureUnit::getHour());
        // Zero minutes are left out beside hours but kept alone, so the list is not empty: 60
        // minutes give 1 hour, 80 give 1 hour and 20 minutes, and 20 seconds give 0 minutes.
        if (minutes != 0 || hours == 0)
            add(minutes, icu::MeasureUnit::getMinute());
        break;
    }
    }
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    state_->format->formatMeasures(measures.data(), int32_t(measures.size()), text, position,
                                   status);
    return U_SUCCESS(status) ? platform::fromIcu(text) : QString();
}

} // namespace orvo::app
