/*
 * Converts account types to and from their stored text by searching one shared table.
 */
#include "platform/calendarstore/Account.h"

namespace orvo::platform::calendarstore {

QString rawValue(AccountType type) {
    for (const auto& [value, raw] : accountTypeRawValues)
        if (value == type)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<AccountType> accountTypeFromRaw(const QString& raw) {
    for (const auto& [value, candidate] : accountTypeRawValues)
        if (raw == QLatin1String(candidate))
            return value;
    // The match is exact, case included: "caldav" is found, "calDAV" is not.
    return std::nullopt;
}

} // namespace orvo::platform::calendarstore
