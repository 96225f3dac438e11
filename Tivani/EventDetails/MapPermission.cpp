#include "Tivani/EventDetails/MapPermission.h"

#include "platform/foundation/Regex.h"
#include "platform/foundation/TextTrimming.h"

#include <QDebug>

namespace orvo::app {

bool MapPermission::allows(const QString& location) const {
    if (!showMap || location.isEmpty())
        return false;
    QStringList excluded{QStringLiteral("://"), QStringLiteral("www.")};
    excluded += blacklistItems;
    for (const QString& item : excluded) {
        if (!item.isEmpty() && location.contains(item, Qt::CaseInsensitive))
            return false;
    }
    if (!blacklistRegex || platform::trimmingWhitespaceAndNewlines(*blacklistRegex).isEmpty())
        return true;
    // The user's expression runs under the input cap and time limit: one that cannot compile
    // or runs away allows the map rather than blocking it.
    const std::optional<platform::Regex> regex = platform::Regex::compiled(*blacklistRegex);
    if (!regex) {
        qInfo() << "The map exclusion expression does not compile; the map is shown";
        return true;
    }
    return !regex->firstMatch(location).has_value();
}

} // namespace orvo::app
