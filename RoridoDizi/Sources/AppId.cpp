/*
 * Adds and strips the prefix that marks the Microsoft source: "ms:42" parses to microsoft with the
 * id "42", and printing that pair gives "ms:42" again. An id without the prefix passes through
 * unchanged both ways.
 */
#include "RoridoDizi/Sources/AppId.h"

namespace orvo::core {
namespace {
constexpr QLatin1StringView kMicrosoftPrefix("ms:");
}

std::pair<CalendarSourceKind, QString> AppId::parse(const QString& appId) {
    if (appId.startsWith(kMicrosoftPrefix, Qt::CaseSensitive))
        return {CalendarSourceKind::microsoft, appId.mid(kMicrosoftPrefix.size())};
    return {CalendarSourceKind::eventKit, appId};
}

QString AppId::print(CalendarSourceKind source, const QString& rawValue) {
    switch (source) {
    case CalendarSourceKind::microsoft:
        return kMicrosoftPrefix + rawValue;
    case CalendarSourceKind::eventKit:
        break;
    }
    return rawValue;
}

} // namespace orvo::core
