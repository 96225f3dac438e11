/*
 * Writes a start and an end as one span, leaving ICU to choose which fields to repeat. ICU takes a
 * skeleton for this, so a template is passed on directly, while a pair of styles is first turned
 * into a pattern and then reduced to its fields. Setters for styles, template and calendar discard
 * the ICU formatter, and the next string() call builds it again. A failed or empty build is
 * remembered and gives empty text until one of those setters is called.
 */
#include "platform/foundation/DateIntervalFormatter.h"

#include "platform/foundation/DateFormatterSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/dtitvfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

namespace orvo::platform {
namespace {

// ICU's interval formats start from a skeleton; a pair of styles stands for the fields
// of the pattern those styles give.
icu::UnicodeString skeletonOfStyles(DateStyle dateStyle, DateStyle timeStyle,
                                    const icu::Locale& locale) {
    // This formatter exists only to reveal its pattern and is freed on return.
    std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
        formatting::icuStyle(dateStyle), formatting::icuStyle(timeStyle), locale));
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(styled.get());
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    UErrorCode status = U_ZERO_ERROR;
    // Keeps the fields and drops order and punctuation: "MMM d, y" becomes "yMMMd". ICU then
    // arranges the fields again for the span.
    icu::UnicodeString skeleton = icu::DateTimePatternGenerator::staticGetSkeleton(pattern, status);
    return U_SUCCESS(status) ? skeleton : icu::UnicodeString();
}

} // namespace

// Styles and skeleton exclude each other: setting either side clears the other. The locale has no
// field of its own and is read from the calendar at each build.
struct DateIntervalFormatter::State {
    Calendar calendar;
    TimeZone timeZone;
    QString skeleton;
    DateStyle dateStyle = DateStyle::none;
    DateStyle timeStyle = DateStyle::none;

    mutable std::unique_ptr<icu::DateIntervalFormat> format;
    mutable bool built = false;

    explicit State(const Calendar& from) : calendar(from), timeZone(from.timeZone()) {}

    void invalidate() {
        format.reset();
        built = false;
    }

    // An unsuccessful build also sets `built`, so the null result is reused rather than computed
    // for each span.
    icu::DateIntervalFormat* ensureBuilt() const {
        if (!built) {
            build();
            built = true;
        }
        return format.get();
    }

private:
    void build() const {
        const icu::Locale locale = formatting::icuLocale(calendar.locale(), calendar.identifier());
        const bool usesStyles = dateStyle != DateStyle::none || timeStyle != DateStyle::none;
        const icu::UnicodeString icuSkeleton =
            usesStyles ? skeletonOfStyles(dateStyle, timeStyle, locale) : toIcu(skeleton);
        // This is the normal path for a formatter with neither styles nor template: no formatter
        // is made and string() returns empty text.
        if (icuSkeleton.isEmpty())
            return;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateIntervalFormat> candidate(
            icu::DateIntervalFormat::createInstance(icuSkeleton, locale, status));
        if (U_FAILURE(status) || !candidate)
            return;
        // Neither the skeleton nor the locale carries the chosen zone; without this line ICU would
        // write times in the process's default zone.
        candidate->setTimeZone(timeZone.icu());
        format = std::move(candidate);
    }
};

DateIntervalFormatter::DateIntervalFormatter(const Calendar& calendar)
    : state_(std::make_unique<State>(calendar)) {}

DateIntervalFormatter::~DateIntervalFormatter() = default;

// Leaves the time style as it is, so the two styles add up. The skeleton is cleared so that it
// cannot return once both styles are none.
void DateIntervalFormatter::setDateStyle(DateStyle style) {
    state_->dateStyle = style;
    state_->skeleton.clear();
    state_->invalidate();
}

void DateIntervalFormatter::setTimeStyle(DateStyle style) {
    state_->timeStyle = style;
    state_->skeleton.clear();
    state_->invalidate();
}

void DateIntervalFormatter::setTemplate(const QString& skeleton) {
    state_->skeleton = skeleton;
    state_->dateStyle = DateStyle::none;
    state_->timeStyle = DateStyle::none;
    state_->invalidate();
}

// Also replaces a zone set earlier, so setTimeZone() must follow this call to keep a different
// one.
void DateIntervalFormatter::setCalendar(const Calendar& calendar) {
    state_->calendar = calendar;
    state_->timeZone = calendar.timeZone();
    state_->invalidate();
}

// With no formatter built yet, storing the zone is enough because build() reads it. After a failed
// build nothing is retried, since the zone plays no part in whether ICU can make the formatter.
void DateIntervalFormatter::setTimeZone(const TimeZone& zone) {
    state_->timeZone = zone;
    // Only the zone changed: the built formatter takes it without being made again.
    if (state_->format)
        state_->format->setTimeZone(zone.icu());
}

DateStyle DateIntervalFormatter::dateStyle() const {
    return state_->dateStyle;
}

DateStyle DateIntervalFormatter::timeStyle() const {
    return state_->timeStyle;
}

// Empty while styles are in force, because setting a style clears it.
const QString& DateIntervalFormatter::dateTemplate() const {
    return state_->skeleton;
}

const Calendar& DateIntervalFormatter::calendar() const {
    return state_->calendar;
}

const TimeZone& DateIntervalFormatter::timeZone() const {
    return state_->timeZone;
}

QString DateIntervalFormatter::string(Date from, Date to) const {
    const auto start = formatting::icuTime(from);
    const auto end = formatting::icuTime(to);
    // Both ends are checked first, so a NaN or infinite date never triggers a build.
    auto* format = start && end ? state_->ensureBuilt() : nullptr;
    if (!format)
        return {};
    const icu::DateInterval interval(*start, *end);
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    UErrorCode status = U_ZERO_ERROR;
    format->format(&interval, text, position, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace orvo::platform
