/*
 * Turns instants into text and text back into instants through one ICU formatter that is built
 * lazily from the stored settings. The setters only record a value and drop the built objects; the
 * next call that needs ICU builds a formatter and a matching calendar together. Formatting and
 * parsing then write to that shared calendar, even from const methods, so each call must set or
 * clear it before use. When ICU cannot build the pair, the failure is remembered and calls give
 * empty results until a setting changes.
 */
#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/DateFormatterSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/calendar.h>
#include <unicode/fieldpos.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

namespace orvo::platform {

struct DateFormatter::State {
    Calendar calendar;
    Locale locale;
    TimeZone timeZone;
    QString pattern;
    DateStyle dateStyle = DateStyle::none;
    DateStyle timeStyle = DateStyle::none;
    FormattingContext context = FormattingContext::unknown;

    // Built from the fields above on first use and kept until one of them changes.
    // `work` is the calendar each call formats and parses on, so that no call clones one.
    mutable std::unique_ptr<icu::SimpleDateFormat> format;
    mutable std::unique_ptr<icu::Calendar> work;
    mutable bool built = false;

    State(const Calendar& calendar_, Locale locale_, TimeZone zone)
        : calendar(calendar_), locale(std::move(locale_)), timeZone(std::move(zone)) {}

    // A copy gets its own clones, never shared pointers, because formatting writes to the
    // calendar. If the source was never built, or its build failed, the copy starts unbuilt and
    // tries for itself on first use.
    State(const State& other)
        : calendar(other.calendar), locale(other.locale), timeZone(other.timeZone),
          pattern(other.pattern), dateStyle(other.dateStyle), timeStyle(other.timeStyle),
          context(other.context) {
        // Cloning the built formatter is much cheaper than building it again.
        if (other.built && other.format && other.work) {
            format.reset(other.format->clone());
            work.reset(other.work->clone());
        }
        built = format && work;
    }

    bool usesStyles() const { return dateStyle != DateStyle::none || timeStyle != DateStyle::none; }

    // Nothing detects a changed field, so a setter that skips this call would leave the old
    // formatter answering with the old settings.
    void invalidate() {
        format.reset();
        work.reset();
        built = false;
    }

    // `built` means that a build was tried, not that it worked: after a failure this returns null
    // at once instead of asking ICU again for each date.
    icu::SimpleDateFormat* ensureBuilt() const {
        if (!built) {
            build();
            built = true;
        }
        return format.get();
    }

private:
    // Styles win over the pattern. With one style set and the other none, ICU gives a date-only or
    // a time-only format.
    std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::Locale& icuLocale) const {
        if (usesStyles()) {
            std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
                formatting::icuStyle(dateStyle), formatting::icuStyle(timeStyle), icuLocale));
            // ICU promises only a DateFormat, while toPattern() and the pattern-based calls need
            // the concrete class. On a failed cast `styled` still owns the object and frees it;
            // otherwise ownership moves to the returned pointer.
            auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get());
            if (!simple)
                return nullptr;
            styled.release();
            return std::unique_ptr<icu::SimpleDateFormat>(simple);
        }
        UErrorCode status = U_ZERO_ERROR;
        auto simple = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icuLocale, status);
        return U_SUCCESS(status) ? std::move(simple) : nullptr;
    }

    // Leaves `format` empty when ICU cannot build one; every call then gives nothing.
    void build() const {
        const icu::Locale icuLocale = formatting::icuLocale(locale, calendar.identifier());
        auto candidate = makeFormat(icuLocale);
        // The locale carries the calendar type, but the zone and the week rules come from the
        // settings, so the calendar ICU chose by itself is replaced below.
        auto icuCalendar = formatting::makeCalendar(icuLocale, timeZone, calendar);
        if (!candidate || !icuCalendar)
            return;
        candidate->adoptCalendar(icuCalendar.release());
        // Also makes the adopted calendar strict and turns off ICU's parse leniencies.
        candidate->setLenient(false);
        UErrorCode status = U_ZERO_ERROR;
        candidate->setContext(formatting::icuCapitalization(context), status);
        // Cloned only after the calendar has been adopted and made strict, so the working copy
        // starts with the same zone, week rules and strictness.
        work.reset(candidate->getCalendar()->clone());
        if (!work)
            return;
        // Assigned last: string() and date() test only `format` before they dereference `work`, so
        // a non-null format must imply a non-null calendar.
        format = std::move(candidate);
    }
};

DateFormatter::DateFormatter()
    : state_(std::make_unique<State>(Calendar::current(), Locale::current(), TimeZone::current())) {
}

DateFormatter::DateFormatter(const Calendar& calendar)
    : state_(std::make_unique<State>(calendar, calendar.locale(), calendar.timeZone())) {}

DateFormatter::DateFormatter(const QString& fixedFormat, const Calendar& calendar)
    : DateFormatter(calendar) {
    // No invalidate() is needed, since nothing can have been built yet.
    state_->pattern = fixedFormat;
}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other)
    : state_(std::make_unique<State>(*other.state_)) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    // The new state is complete before the old one is released, so a copy that throws leaves this
    // formatter unchanged.
    if (this != &other)
        state_ = std::make_unique<State>(*other.state_);
    return *this;
}

DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

DateFormatter DateFormatter::fromTemplate(const QString& dateTemplate, const Calendar& calendar) {
    DateFormatter formatter(calendar);
    formatter.setLocalizedDateFormatFromTemplate(dateTemplate);
    return formatter;
}

void DateFormatter::setDateFormat(const QString& pattern) {
    state_->pattern = pattern;
    state_->dateStyle = DateStyle::none;
    state_->timeStyle = DateStyle::none;
    state_->invalidate();
}

// The template is resolved once and stored as an ordinary pattern, so dateFormat() returns the
// result and not the template. If ICU finds no pattern, the stored one is empty and dates format
// as empty text.
void DateFormatter::setLocalizedDateFormatFromTemplate(const QString& dateTemplate) {
    const icu::Locale icuLocale =
        formatting::icuLocale(state_->locale, state_->calendar.identifier());
    setDateFormat(fromIcu(formatting::bestPattern(icuLocale, toIcu(dateTemplate))));
}

// The time style is left alone, so medium here followed by short_ in setTimeStyle() gives both
// parts. Clearing the pattern keeps an old one from coming back when both styles return to none.
void DateFormatter::setDateStyle(DateStyle style) {
    state_->dateStyle = style;
    state_->pattern.clear();
    state_->invalidate();
}

void DateFormatter::setTimeStyle(DateStyle style) {
    state_->timeStyle = style;
    state_->pattern.clear();
    state_->invalidate();
}

void DateFormatter::setFormattingContext(FormattingContext context) {
    state_->context = context;
    state_->invalidate();
}

// Overwrites any locale and zone set before, so setLocale() and setTimeZone() must come after this
// call to have effect. The pattern, styles and context stay.
void DateFormatter::setCalendar(const Calendar& calendar) {
    state_->calendar = calendar;
    state_->locale = calendar.locale();
    state_->timeZone = calendar.timeZone();
    state_->invalidate();
}

// The stored calendar keeps its own locale and week rules; only the locale used for names and
// style patterns changes.
void DateFormatter::setLocale(const Locale& locale) {
    state_->locale = locale;
    state_->invalidate();
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
    state_->timeZone = zone;
    state_->invalidate();
}

// The & qualifier limits the call to lvalues, so the returned reference cannot point at a
// temporary that is about to die.
DateFormatter& DateFormatter::withContext(FormattingContext context) & {
    setFormattingContext(context);
    return *this;
}

DateFormatter& DateFormatter::withStyle(DateStyle dateStyle) & {
    setDateStyle(dateStyle);
    return *this;
}

// A stored pattern comes back as it was given, without asking ICU whether it is valid. Only styles
// need the formatter to be built, because their pattern depends on the locale.
QString DateFormatter::dateFormat() const {
    if (!state_->usesStyles())
        return state_->pattern;
    const auto* format = state_->ensureBuilt();
    if (!format)
        return {};
    icu::UnicodeString pattern;
    format->toPattern(pattern);
    return fromIcu(pattern);
}

DateStyle DateFormatter::dateStyle() const {
    return state_->dateStyle;
}

DateStyle DateFormatter::timeStyle() const {
    return state_->timeStyle;
}

FormattingContext DateFormatter::formattingContext() const {
    return state_->context;
}

const Calendar& DateFormatter::calendar() const {
    return state_->calendar;
}

const Locale& DateFormatter::locale() const {
    return state_->locale;
}

const TimeZone& DateFormatter::timeZone() const {
    return state_->timeZone;
}

QString DateFormatter::string(Date date) const {
    const auto time = formatting::icuTime(date);
    const auto* format = time ? state_->ensureBuilt() : nullptr;
    if (!format)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // A strict calendar reports an instant beyond its range as an error, where a lenient one would
    // clamp it to the nearest limit.
    state_->work->setTime(*time, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format->format(*state_->work, text, position);
    return fromIcu(text);
}

std::optional<Date> DateFormatter::date(const QString& text) const {
    const auto* format = state_->ensureBuilt();
    if (!format || text.isEmpty())
        return std::nullopt;
    auto& calendar = *state_->work;
    // Removes the field values left by the previous call; otherwise parsing "10:30" with "HH:mm"
    // would take its day from the last date handled.
    calendar.clear();
    icu::ParsePosition position(0);
    format->parse(aliasIcu(text), calendar, position);
    // ICU is content to match a prefix, so the end position is checked too: "2024-01-01x" with
    // "yyyy-MM-dd" stops at 10 of 11 units and is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.size())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Parsing fills in fields; this computes the instant from them. Text such as 2024-02-30 can
    // match the pattern and still fail here, because the calendar is strict.
    const UDate time = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return Date::fromMillisecondsSince1970(time);
}

QString DateFormatter::bestPattern(const QString& dateTemplate, const Locale& locale) {
    // No calendar type is added to the locale here, unlike in
    // setLocalizedDateFormatFromTemplate(), so a locale name without one gets the pattern of its
    // default calendar.
    const icu::Locale icuLocale = icu::Locale::createFromName(locale.icuName().constData());
    return fromIcu(formatting::bestPattern(icuLocale, toIcu(dateTemplate)));
}

} // namespace orvo::platform
