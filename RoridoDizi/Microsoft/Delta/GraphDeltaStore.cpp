/*
 * Keeps delta states as JSON files in one folder, as a disposable cache: an unparsable file reads
 * as none, and a failed write is dropped. Stores made with beside share a Folder, whose lock
 * serialises file access and whose counter voids saves requested before an account change. A save
 * or clear draws a ticket when requested, and runInOrder skips work that a later ticket has
 * overtaken, so workers may run in any order. Background jobs start on the main thread and stay in
 * jobs_ until they end.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunOnWorkerThread.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace orvo::core {
namespace {

namespace files = platform::calendarstore;

// Larger files are not read: a window of events stays far below this.
constexpr std::int64_t maxDeltaFileSize = 128 * 1024 * 1024;

// Anchored at both ends, so that clearing touches just the names secondaryFileName makes. The two
// must change together, or old files stay behind.
bool isSecondaryFileName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("\\Agraph-delta-cal-[0-9a-f]{32}\\.json\\z"));
    return pattern.match(name).hasMatch();
}

// The result is ignored, so a file already gone is no error. A symbolic link is removed itself,
// not its target.
void removeFile(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

// Such a store gets a Folder of its own. Two of them on one directory share neither lock nor
// account counter; beside is the way to get that.
GraphDeltaStore::GraphDeltaStore(QString directory, QString fileName)
    : GraphDeltaStore(std::make_shared<Folder>(), std::move(directory), std::move(fileName)) {}

GraphDeltaStore::GraphDeltaStore(std::shared_ptr<Folder> folder, QString directory,
                                 QString fileName)
    : folder_(std::move(folder)), directory_(std::move(directory)),
      filePath_(QDir(directory_).filePath(fileName)) {}

std::shared_ptr<GraphDeltaStore> GraphDeltaStore::beside(const GraphDeltaStore& sibling,
                                                         QString fileName) {
    return std::shared_ptr<GraphDeltaStore>(
        new GraphDeltaStore(sibling.folder_, sibling.directory_, std::move(fileName)));
}

QString GraphDeltaStore::defaultDirectory() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(folderName);
}

QString GraphDeltaStore::secondaryFileName(const QString& calendarId) {
    // Hashing turns whatever characters an id holds into a plain file name, the same one each
    // time. The 32 digits kept are the first 128 bits of the digest.
    const QByteArray digest =
        QCryptographicHash::hash(calendarId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return secondaryFilePrefix + QString::fromLatin1(digest.left(32)) + QStringLiteral(".json");
}

// Synchronous operations -------------------------------------------------------------------

template <typename Work> void GraphDeltaStore::runInOrder(std::uint64_t ticket, Work work) {
    // If ticket 5 runs first, settled_ becomes 5 and a late ticket 4 returns without touching the
    // file, while 6 still runs. Check, work and update share one lock, so no other store of the
    // folder can step in between.
    const std::lock_guard guard(folder_->lock);
    if (ticket <= settled_)
        return;
    work();
    settled_ = ticket;
}

std::optional<GraphDeltaState> GraphDeltaStore::load() const {
    std::optional<files::ReadFile> file;
    {
        // Held for the reading alone, so parsing a large file does not hold up saves.
        const std::lock_guard guard(folder_->lock);
        file = files::readWholeFile(filePath_, maxDeltaFileSize);
    }
    if (!file)
        return std::nullopt;
    try {
        GraphDeltaState state = GraphDeltaState::fromJson(file->contents);
        // A file of another version counts as absent rather than being converted.
        if (state.version != GraphDeltaState::currentVersion)
            return std::nullopt;
        return state;
    } catch (const platform::JsonError&) {
        return std::nullopt;
    }
}

void GraphDeltaStore::save(const GraphDeltaState& state) {
    // Drawn before waiting for the lock, so the order of the requests counts, not the order in
    // which threads get the lock.
    const std::uint64_t ticket = nextTicket();
    runInOrder(ticket, [&] { writeLocked(state); });
}

void GraphDeltaStore::clear() {
    const std::uint64_t ticket = nextTicket();
    runInOrder(ticket, [&] { removeLocked(); });
}

void GraphDeltaStore::clearSecondaries(const std::set<QString>& keepingCalendarIds) {
    // Tickets order work on this store's single file; this sweeps the folder, so it takes just the
    // lock.
    const std::lock_guard guard(folder_->lock);
    removeSecondariesLocked(keepingCalendarIds);
}

void GraphDeltaStore::writeLocked(const GraphDeltaState& state) {
    try {
        // Made on demand, since the constructors do not create it.
        files::makeDirectory(directory_);
        const QByteArray bytes = state.toJson();
        // The file is replaced whatever it holds; a link or a folder in its place is left
        // alone, since the write then finds a name that is not the regular file it expected.
        files::writeFileAtomically(filePath_, bytes, files::signatureOf(filePath_), filePath_);
    } catch (const Error&) {
        // A cache that cannot be written is read from Graph again next time.
    }
}

void GraphDeltaStore::removeLocked() {
    removeFile(filePath_);
}

void GraphDeltaStore::removeSecondariesLocked(const std::set<QString>& keepingCalendarIds) {
    // A digest cannot be turned back into an id, so the ids to keep become file names and names
    // are compared. With an empty set, each secondary file found is removed.
    std::set<QString> keep;
    for (const QString& calendarId : keepingCalendarIds)
        keep.insert(secondaryFileName(calendarId));
    for (const files::DirectoryEntry& entry : files::listDirectory(directory_).entries) {
        if (!entry.isDirectory && isSecondaryFileName(entry.name) && !keep.contains(entry.name))
            removeFile(QDir(directory_).filePath(entry.name));
    }
}

// Background operations ----------------------------------------------------------------------

void GraphDeltaStore::inBackground(std::function<void()> work) {
    // jobs_ has no lock of its own and must stay on the main thread.
    platform::assertMainThread();
    const std::uint64_t job = ++nextJob_;
    // The job holds a shared pointer to the store, which thus outlives its work even when the last
    // owner lets go. The store must itself be owned by a shared_ptr.
    jobs_.emplace(job,
                  platform::SharedTask<void>(runJob(shared_from_this(), job, std::move(work))));
}

QCoro::Task<void> GraphDeltaStore::runJob(std::shared_ptr<GraphDeltaStore> self, std::uint64_t job,
                                          std::function<void()> work) {
    // The task is made in a statement of its own: g++ 12 destroys the by-value arguments of
    // a coroutine called inside a co_await expression twice.
    QCoro::Task<void> running = platform::runOnWorkerThread(std::move(work));
    try {
        co_await std::move(running);
    } catch (...) {
        // Nothing of a cache's housekeeping is worth reporting.
    }
    // Reached after success and failure alike, so ended jobs do not pile up.
    self->jobs_.erase(job);
}

QCoro::Task<std::shared_ptr<const GraphDeltaState>> GraphDeltaStore::loadInBackground() const {
    platform::assertMainThread();
    auto self = shared_from_this();
    // In a statement of its own, as in runJob.
    QCoro::Task<std::shared_ptr<const GraphDeltaState>> loading =
        platform::runOnWorkerThread([self]() -> std::shared_ptr<const GraphDeltaState> {
            auto state = self->load();
            // The state is moved into the shared pointer, so its events are not copied on the way
            // out of the worker.
            return state ? std::make_shared<const GraphDeltaState>(std::move(*state)) : nullptr;
        });
    co_return co_await std::move(loading);
}

void GraphDeltaStore::saveInBackground(std::shared_ptr<const GraphDeltaState> state) {
    // Ticket and counter are both read at the call, not in the worker. If the counter is 2 here
    // and a clear raises it to 3 before the worker runs, nothing is written, though the ticket
    // still settles.
    const std::uint64_t ticket = nextTicket();
    const std::uint64_t accountChanges = folder_->accountChanges.load();
    inBackground([self = shared_from_this(), ticket, accountChanges, state = std::move(state)] {
        self->runInOrder(ticket, [&] {
            // Asked for before the account changed: the data are no longer anyone's.
            if (self->folder_->accountChanges.load() == accountChanges)
                self->writeLocked(*state);
        });
    });
}

void GraphDeltaStore::clearInBackground(bool secondariesToo) {
    const std::uint64_t ticket = nextTicket();
    // Raised at once, not in the worker, to void the waiting saves of the sibling stores too,
    // which this store's ticket cannot reach. A sibling save already past its check holds the
    // lock, so the sweep below follows it and removes its file.
    if (secondariesToo)
        ++folder_->accountChanges;
    inBackground([self = shared_from_this(), ticket, secondariesToo] {
        self->runInOrder(ticket, [&] { self->removeLocked(); });
        // Called after runInOrder has released the lock, since clearSecondaries takes it again.
        if (secondariesToo)
            self->clearSecondaries();
    });
}

void GraphDeltaStore::clearSecondariesInBackground(std::set<QString> keepingCalendarIds) {
    inBackground([self = shared_from_this(), keeping = std::move(keepingCalendarIds)] {
        self->clearSecondaries(keeping);
    });
}

QCoro::Task<void> GraphDeltaStore::backgroundWorkFinished() {
    platform::assertMainThread();
    auto self = shared_from_this();
    while (!jobs_.empty()) {
        // Copied out of the map, because runJob may erase the entry during the wait. The loop
        // looks at jobs_ afresh each round, so jobs added meanwhile are awaited too.
        const auto [id, job] = *jobs_.begin();
        co_await job;
        // Does nothing when runJob has already erased the job; otherwise it keeps the loop from
        // picking the same one again.
        jobs_.erase(id);
    }
}

} // namespace orvo::core
