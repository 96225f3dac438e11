/*
 * Builds query strings from name and value pairs and rewrites plus signs in queries that are
 * already encoded; the two operations are independent and keep no state.
 */
#include "RoridoDizi/Meetings/QueryEncoding.h"

#include "RoridoDizi/TextHelpers.h"

#include <QStringList>

namespace orvo::core {

namespace {

QString encodedValue(const QString& value) {
    if (std::optional<QString> encoded = urlEncodedQueryItem(value))
        return *encoded;
    // Only an unpaired surrogate has no UTF-8; the round trip replaces it.
    return urlEncodedQueryItem(QString::fromUtf8(value.toUtf8())).value_or(QString());
}

} // namespace

std::optional<QString>
QueryEncoding::strictPlus(const std::optional<QString>& percentEncodedQuery) {
    if (!percentEncodedQuery)
        return std::nullopt;
    QString query = *percentEncodedQuery;
    // Existing escapes are untouched: "a+b%20c" becomes "a%2Bb%20c".
    return query.replace(u'+', QStringLiteral("%2B"));
}

QString QueryEncoding::query(const std::vector<std::pair<QString, QString>>& items) {
    QStringList pairs;
    // Names are not encoded, so callers must pass ones without "&", "=" or other reserved
    // characters.
    for (const auto& [name, value] : items)
        pairs += name + u'=' + encodedValue(value);
    return pairs.join(u'&');
}

} // namespace orvo::core
