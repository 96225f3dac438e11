/*
 * Announces a change of system time zone by watching the zone link and its directory. Either
 * signal leads to the same check, which compares zone identifiers, so unrelated changes in the
 * directory announce nothing.
 */
#include "Tivani/Dates/TimeZoneChangeWatcher.h"

#include "platform/foundation/TimeZone.h"

#include <QFileInfo>

namespace orvo::app {

TimeZoneChangeWatcher::TimeZoneChangeWatcher(QString zoneLinkPath, QObject* parent)
    : QObject(parent), path_(std::move(zoneLinkPath)),
      zone_(platform::TimeZone::current().identifier()) {
    // The directory watch notices a link that is replaced or created later, when no watch on the
    // link itself remains.
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watchLink();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { check(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { check(); });
}

void TimeZoneChangeWatcher::check() {
    // A replaced link drops its watch; the new one is watched from here on.
    watchLink();
    platform::TimeZone::resetCurrent();
    const QString zone = platform::TimeZone::current().identifier();
    if (zone == zone_)
        return;
    // Stored before announcing, so a further check compares against the new zone.
    zone_ = zone;
    changes_.onNext(platform::rx::Unit{});
}

void TimeZoneChangeWatcher::watchLink() {
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

} // namespace orvo::app
