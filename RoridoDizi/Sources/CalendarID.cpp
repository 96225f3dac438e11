/*
 * Gives calendar identifiers two outside forms: the prefixed string, left to AppId, and a JSON
 * object that keeps source and id apart.
 */
#include "RoridoDizi/Sources/CalendarID.h"

#include "RoridoDizi/Sources/AppId.h"

#include <QJsonValue>

namespace orvo::core {

CalendarID CalendarID::fromAppId(const QString& appId) {
    auto [source, raw] = AppId::parse(appId);
    return {source, std::move(raw)};
}

QString CalendarID::appId() const {
    return AppId::print(source, rawValue);
}

QJsonObject CalendarID::toJson() const {
    // Qualified because the member rawValue hides the function of that name.
    return QJsonObject{{QStringLiteral("source"), core::rawValue(source)},
                       {QStringLiteral("rawValue"), rawValue}};
}

std::optional<CalendarID> CalendarID::fromJson(const QJsonObject& object) {
    const QJsonValue source = object.value(QStringLiteral("source"));
    const QJsonValue raw = object.value(QStringLiteral("rawValue"));
    // A missing key gives an undefined value, which is not a string, so this also refuses absent
    // keys. An empty id is accepted.
    if (!source.isString() || !raw.isString())
        return std::nullopt;
    const auto kind = calendarSourceKindFromRaw(source.toString());
    if (!kind)
        return std::nullopt;
    return CalendarID{*kind, raw.toString()};
}

} // namespace orvo::core
