#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::app {

// Whether a place may be shown on a map: never when it holds a web address or names an
// online-meeting service the user listed, nor when it matches the user's own expression.
struct MapPermission {
    bool showMap = false;
    QStringList blacklistItems;
    std::optional<QString> blacklistRegex;

    bool allows(const QString& location) const;
};

} // namespace orvo::app
