/*
 * Turns a format holding runs such as "HH:mm@GMT-3" into an ordinary pattern, then formats the
 * date with it. The token replacement finds each run, asks the zone parser for its offset, renders
 * the run by itself in that offset and puts the result back as a quoted literal, which the last
 * formatting pass copies out unchanged. A run whose offset does not parse keeps its original text.
 */
#include "Tivani/Dates/DateFormatRenderer.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Regex.h"

namespace orvo::app {
namespace {

using platform::TextRange;

// Group 1 is the unbroken run of non-space characters before the "@" and group 2 the offset token:
// "d MMM HH:mm@GMT+5:30" gives "HH:mm" and "GMT+5:30", so "d MMM" stays in the calendar's own
// zone.
const std::optional<platform::Regex>& timeZoneTokenRegex() {
    static const std::optional<platform::Regex> regex =
        platform::Regex::compiled(QStringLiteral(R"(([^\s]+)@(GMT[+-]\d{1,2}(?::\d{2})?))"));
    return regex;
}

struct QuotedLiteral {
    TextRange range; // from the opening quote to just past the closing one
    QString text;    // with each doubled quote read as one
};

// The quoted literal that starts exactly at `position`, if one does and is closed.
std::optional<QuotedLiteral> followingLiteral(const QString& pattern, qsizetype position) {
    if (position >= pattern.size() || pattern.at(position) != u'\'')
        return std::nullopt;
    QString text;
    for (qsizetype index = position + 1; index < pattern.size(); ++index) {
        if (pattern.at(index) != u'\'') {
            text.append(pattern.at(index));
        } else if (index + 1 < pattern.size() && pattern.at(index + 1) == u'\'') {
            text.append(u'\'');
            ++index;
        } else {
            return QuotedLiteral{{position, index + 1 - position}, text};
        }
    }
    return std::nullopt;
}

QString quotedForPattern(QString text) {
    return u'\'' + text.replace(u'\'', QLatin1String("''")) + u'\'';
}

// toInt also accepts a leading sign or space, so the first character must be a digit: "+5" gives
// none.
std::optional<int> decimal(const QString& digits) {
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok && !digits.isEmpty() && digits.at(0).isDigit() ? std::optional(value) : std::nullopt;
}

} // namespace

QString DateFormatRenderer::render(const QString& format, platform::Date date,
                                   const platform::Calendar& calendar) {
    return platform::DateFormatter(replaceTimeZoneTokens(format, date, calendar), calendar)
        .string(date);
}

QString DateFormatRenderer::replaceTimeZoneTokens(const QString& format, platform::Date date,
                                                  const platform::Calendar& calendar) {
    const auto& regex = timeZoneTokenRegex();
    if (!format.contains(QLatin1String("@GMT")) || !regex)
        return format;
    QString pattern = format;
    // The matches are positions in the untouched format, yet are applied to the pattern being
    // edited.
    const std::vector<platform::RegexMatch> matches = regex->matches(format);
    // Last to first, so that each replacement leaves the earlier positions where they were.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const TextRange whole = match->range(), datePattern = match->range(1),
                        token = match->range(2);
        if (!whole.isFound() || !datePattern.isFound() || !token.isFound())
            continue;
        const auto zone = timeZone(pattern.mid(token.location, token.length));
        if (!zone)
            continue;
        platform::DateFormatter formatter(calendar);
        formatter.setTimeZone(*zone);
        formatter.setDateFormat(pattern.mid(datePattern.location, datePattern.length));
        QString rendered = formatter.string(date);
        qsizetype end = whole.end();
        // Two literals side by side would put two quotes together, which a pattern reads as an
        // apostrophe: '07:00' followed by ' h' would show 07:00' h. Merging them gives '07:00 h'.
        if (const auto literal = followingLiteral(pattern, end)) {
            rendered += literal->text;
            end = literal->range.end();
        }
        pattern.replace(whole.location, end - whole.location, quotedForPattern(rendered));
    }
    return pattern;
}

std::optional<platform::TimeZone> DateFormatRenderer::timeZone(const QString& gmtToken) {
    if (!gmtToken.startsWith(QLatin1String("GMT")) || gmtToken.size() < 4)
        return std::nullopt;
    const QChar sign = gmtToken.at(3);
    if (sign != u'+' && sign != u'-')
        return std::nullopt;
    const QStringList parts = gmtToken.mid(4).split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    const auto hours = decimal(parts.at(0));
    const auto minutes = parts.size() == 2 ? decimal(parts.at(1)) : std::optional(0);
    if (!hours || !minutes || *hours > 14 || *minutes > 59)
        return std::nullopt;
    // "GMT-3:30" gives 3 * 3600 + 30 * 60 = 12600, passed on as -12600; the sign covers the
    // minutes too.
    const int seconds = *hours * 3600 + *minutes * 60;
    return platform::TimeZone::fromSecondsFromGMT(sign == u'+' ? seconds : -seconds);
}

} // namespace orvo::app
