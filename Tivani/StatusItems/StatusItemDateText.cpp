/*
 * Builds the date item's text from a preset style or a custom pattern, with the lunar date added
 * on request. text() asks formatter() for a formatter that fits the options, formats the moment
 * with it, then appends the lunar text. The formatter and the values it was made from are kept as
 * members and must change together, since comparing them decides whether it can be reused.
 */
#include "Tivani/StatusItems/StatusItemDateText.h"

#include "Tivani/Dates/DateFormatRenderer.h"
#include "Tivani/MonthGrid/ChineseLunarDate.h"

#include "platform/foundation/DateFormatterStyles.h"

namespace orvo::app {

namespace {

// No value means that the custom pattern applies, as for 0 or 5.
std::optional<platform::DateStyle> styleFor(int raw) {
    switch (raw) {
    case 1:
        return platform::DateStyle::short_;
    case 2:
        return platform::DateStyle::medium;
    case 3:
        return platform::DateStyle::long_;
    case 4:
        return platform::DateStyle::full;
    default:
        return std::nullopt;
    }
}

} // namespace

StatusItemDateText::StatusItemDateText(LunarText lunarText) : lunarText_(std::move(lunarText)) {
    if (!lunarText_) {
        lunarText_ = [](platform::Date date,
                        const platform::Calendar& calendar) -> std::optional<QString> {
            const auto lunar = ChineseLunarDate::from(date, calendar.timeZone());
            return lunar ? std::optional(lunar->fullText) : std::nullopt;
        };
    }
}

// Returns a reference to the kept formatter, which the next call may replace. On the first call
// there is no stored calendar, so one is built.
platform::DateFormatter& StatusItemDateText::formatter(const Options& options, platform::Date now,
                                                       const platform::Calendar& calendar) {
    const auto style = styleFor(options.dateStyle);
    // A pattern with a time-zone token renders to different text as the offset's wall time
    // moves, so the resolved pattern, not the stored one, keys the formatter.
    const QString pattern =
        style ? QString()
              : DateFormatRenderer::replaceTimeZoneTokens(options.dateFormat, now, calendar);
    const bool stale = !calendar_ || !(*calendar_ == calendar) || dateStyle_ != options.dateStyle ||
                       pattern_ != pattern;
    if (stale) {
        calendar_ = calendar;
        dateStyle_ = options.dateStyle;
        pattern_ = pattern;
        if (style) {
            formatter_ = platform::DateFormatter(calendar);
            formatter_.setDateStyle(*style);
        } else {
            formatter_ = platform::DateFormatter(pattern, calendar);
        }
    }
    return formatter_;
}

QString StatusItemDateText::text(const Options& options, platform::Date now,
                                 const platform::Calendar& calendar) {
    QString text = formatter(options, now, calendar).string(now);
    if (options.showLunarDate && lunarText_) {
        if (const auto lunar = lunarText_(now, calendar)) {
            // The space is added only between two texts; a lunar date without a formatted date
            // stands alone.
            text = text.isEmpty() ? *lunar : text + QLatin1Char(' ') + *lunar;
        }
    }
    // The placeholder is chosen last, so a lunar date by itself is enough to avoid it.
    return text.isEmpty() ? placeholder() : text;
}

// Letter case matters: "HH:mm" counts as a time, while "d MMM" does not, because capital M is the
// month.
bool dateFormatContainsTime(const QString& pattern) {
    for (const QChar letter : pattern) {
        if (letter == QLatin1Char('H') || letter == QLatin1Char('h') ||
            letter == QLatin1Char('m') || letter == QLatin1Char('s'))
            return true;
    }
    return false;
}

} // namespace orvo::app
