#pragma once

#include <QString>

#include <optional>

namespace orvo::app {

// Which folder of calendars the application opens: the one the preference
// "orvo.localStore.path" names, when it is an absolute path to a folder the user can read,
// else the store's default folder. A named folder that cannot be used is reported once, in
// `notice`, and the default is opened instead.
struct StoreLocation {
    QString rootPath;
    std::optional<QString> notice;

    static StoreLocation choose(const std::optional<QString>& named, const QString& defaultPath);
};

} // namespace orvo::app
