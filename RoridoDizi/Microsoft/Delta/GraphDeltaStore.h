#pragma once

#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"
#include "platform/async/SharedTask.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace orvo::core {

// One delta file: the primary "graph-delta.json", or a secondary "graph-delta-cal-<hash>.json"
// for a shared calendar, all in one folder. The files are a cache, so nothing here fails or
// reports: a file that cannot be read is absent, one that cannot be written stays as it was.
//
// The folder is made 0700 and each file is written whole under a temporary name, 0600 from
// the start, then renamed into place. The synchronous operations may run on any thread; the
// delta sync uses the background ones from the main thread, so that a window of events is
// never encoded or written there. Background operations of one store take effect in the order
// they were asked for: a write asked for before a clear never lands after it.
class GraphDeltaStore : public std::enable_shared_from_this<GraphDeltaStore> {
public:
    static inline const QString folderName = QStringLiteral("com.mavelin.orvo.agenda");
    static inline const QString primaryFileName = QStringLiteral("graph-delta.json");
    static inline const QString secondaryFilePrefix = QStringLiteral("graph-delta-cal-");

    // A store of its own folder.
    GraphDeltaStore(QString directory, QString fileName);
    // Another file in `sibling`'s folder. Clearing the folder's secondaries from the primary
    // also disowns the background writes that any store of the folder was asked for before.
    static std::shared_ptr<GraphDeltaStore> beside(const GraphDeltaStore& sibling,
                                                   QString fileName);

    // $XDG_DATA_HOME/com.mavelin.orvo.agenda (the application-support folder); not created.
    static QString defaultDirectory();
    // "graph-delta-cal-" + the first 32 hex digits of the SHA-256 of the id + ".json": the id
    // itself never reaches the file system.
    static QString secondaryFileName(const QString& calendarId);

    const QString& directory() const { return directory_; }
    const QString& filePath() const { return filePath_; }

    std::optional<GraphDeltaState> load() const;
    void save(const GraphDeltaState& state);
    void clear();
    // Removes every secondary file of the folder except those of `keepingCalendarIds`. Only
    // regular files whose whole name is one this store makes are touched.
    void clearSecondaries(const std::set<QString>& keepingCalendarIds = {});

    // Main thread only: the same work on a worker thread.
    // The loaded state, or none.
    QCoro::Task<std::shared_ptr<const GraphDeltaState>> loadInBackground() const;
    void saveInBackground(std::shared_ptr<const GraphDeltaState> state);
    // With `secondariesToo` (the primary, at a change of account): every secondary file goes
    // as well, and writes asked for earlier by any store of the folder are dropped.
    void clearInBackground(bool secondariesToo);
    void clearSecondariesInBackground(std::set<QString> keepingCalendarIds);
    // Resumes once every background operation asked for so far has ended.
    QCoro::Task<void> backgroundWorkFinished();

private:
    // What the stores of one folder share: the lock of their file work, and the number of
    // account changes, which disowns writes asked for before the latest one.
    struct Folder {
        std::mutex lock;
        std::atomic<std::uint64_t> accountChanges{0};
    };

    GraphDeltaStore(std::shared_ptr<Folder> folder, QString directory, QString fileName);

    std::uint64_t nextTicket() { return ++issued_; }
    void writeLocked(const GraphDeltaState& state);
    void removeLocked();
    void removeSecondariesLocked(const std::set<QString>& keepingCalendarIds);
    // Runs `work` under the lock unless an operation asked for later has run already.
    template <typename Work> void runInOrder(std::uint64_t ticket, Work work);
    void inBackground(std::function<void()> work);
    static QCoro::Task<void> runJob(std::shared_ptr<GraphDeltaStore> self, std::uint64_t job,
                                    std::function<void()> work);

    std::shared_ptr<Folder> folder_;
    QString directory_;
    QString filePath_;
    std::atomic<std::uint64_t> issued_{0};
    std::uint64_t settled_ = 0; // guarded by the folder's lock
    // Main thread only.
    std::uint64_t nextJob_ = 0;
    std::map<std::uint64_t, platform::SharedTask<void>> jobs_;
};

} // namespace orvo::core
