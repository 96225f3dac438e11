#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Unit.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace orvo::platform {

// Tells when the system's time zone changed. The zone is named by a link (/etc/localtime)
// that the system's tools replace by a rename, so the folder is watched as well as the file.
// On any change there the zone is read again (forgetting the one `TimeZone::current()` had
// kept); only a zone other than the last one is announced.
class TimeZoneChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit TimeZoneChangeWatcher(QString zoneLinkPath = QStringLiteral("/etc/localtime"),
                                   QObject* parent = nullptr);

    rx::Observable<rx::Unit> changes() const { return changes_.asObservable(); }

    // Reads the zone again and announces it if it differs.
    void check();

private:
    void watchLink();

    QString path_;
    QFileSystemWatcher watcher_;
    QString zone_;
    rx::PublishSubject<rx::Unit> changes_;
};

} // namespace orvo::platform
