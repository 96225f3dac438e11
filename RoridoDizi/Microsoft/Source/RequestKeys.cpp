/*
 * Builds text keys from calendar ids and window bounds, so that equal requests meet under one key.
 */
#include "RoridoDizi/Microsoft/Source/RequestKeys.h"

#include <array>
#include <charconv>

namespace orvo::core {

QString RequestKeys::seconds(platform::Date date) {
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), date.secondsSince1970());
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    // to_chars writes 90 as "90", which becomes "90.0" here. Texts with a point or an exponent,
    // such as "0.5" or "1e+20", stay as they are, and so do "nan" and "inf".
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') &&
        !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString RequestKeys::calendarView(platform::Date from, platform::Date to, QStringList calendarIds) {
    calendarIds.sort();
    return seconds(from) + u'-' + seconds(to) + u'-' + calendarIds.join(u',');
}

QString RequestKeys::shared(const QString& calendarId, const GraphSyncWindow& window) {
    return calendarId + u'|' + seconds(window.start) + u'|' + seconds(window.end);
}

} // namespace orvo::core
