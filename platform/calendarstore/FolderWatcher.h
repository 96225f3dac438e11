#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace orvo::platform::calendarstore {

// Watches folders for any change in them: a file created, removed, renamed, written or
// changed in its attributes, and the folder itself going. One watch per folder covers every
// file in it, so a folder of thousands of files costs what a folder of one does.
//
// Lives on the thread that made it, and reports there.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Adds the folders not watched yet. A folder that cannot be watched (gone, or past the
    // system's limit on watches) is left out until it is asked for again.
    void watch(const QStringList& folders);
    bool isWatching(const QString& folder) const { return watched_.contains(folder); }

Q_SIGNALS:
    // What changed: a file in a watched folder, or the folder itself.
    void changed(const QString& path);

private:
    void readEvents();

    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QHash<int, QString> folders_;  // by watch
    QSet<QString> watched_;
};

} // namespace orvo::platform::calendarstore
