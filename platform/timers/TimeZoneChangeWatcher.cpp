/*
 * Compares the current zone's name with the last one known whenever the link or its folder
 * changes, and tells subscribers only if it differs.
 */
#include "platform/timers/TimeZoneChangeWatcher.h"

#include "platform/foundation/TimeZone.h"

#include <QFileInfo>

namespace orvo::platform {

TimeZoneChangeWatcher::TimeZoneChangeWatcher(QString zoneLinkPath, QObject* parent)
    : QObject(parent), path_(std::move(zoneLinkPath)), zone_(TimeZone::current().identifier()) {
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watchLink();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { check(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { check(); });
}

void TimeZoneChangeWatcher::check() {
    // A replaced link drops its watch; the new one is watched from here on.
    watchLink();
    // Must come before the read below, which would otherwise return the kept zone and hide the
    // change.
    TimeZone::resetCurrent();
    const QString zone = TimeZone::current().identifier();
    if (zone == zone_)
        return;
    zone_ = zone;
    changes_.onNext(rx::Unit{});
}

void TimeZoneChangeWatcher::watchLink() {
    // A missing link is skipped; the folder's watch brings another try when it returns.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

} // namespace orvo::platform
