#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/AccessConsent.h"
#include "platform/calendarstore/CalendarFileText.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/ComponentWriter.h"
#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/FolderWatcher.h"
#include "platform/calendarstore/ItemValues.h"
#include "platform/calendarstore/ParseInterruption.h"
#include "platform/calendarstore/ParseLifeline.h"
#include "platform/calendarstore/ReminderSeries.h"
#include "platform/calendarstore/SeriesEditor.h"
#include "platform/calendarstore/StoreCatalog.h"
#include "platform/calendarstore/StoreIdentifier.h"
#include "platform/calendarstore/StoreIndex.h"
#include "platform/calendarstore/StoreTree.h"
#include "platform/async/Cancelled.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSemaphore>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(storeLog, "orvo.calendarstore")

const QString applicationFolder = QStringLiteral("com.mavelin.orvo.agenda");

QString text(const char16_t* portuguese, const char16_t* english) {
    return CalendarStoreError::localized(QString::fromUtf16(portuguese),
                                         QString::fromUtf16(english));
}

[[noreturn]] void throwNotFound(const char16_t* portuguese, const char16_t* english) {
    throw CalendarStoreError(CalendarStoreError::Kind::notFound, QString::fromUtf16(portuguese),
                             QString::fromUtf16(english));
}

bool isWanted(const std::optional<std::vector<QString>>& ids, const QString& id) {
    return !ids || std::find(ids->begin(), ids->end(), id) != ids->end();
}

bool mayHoldWindow(const WallBounds& bounds, Date from, Date to) {
    return static_cast<double>(bounds.high) >= std::floor(from.secondsSince1970()) &&
           static_cast<double>(bounds.low) <= std::ceil(to.secondsSince1970());
}

// Parsing is spread over threads of its own, so that a read running on the application's
// worker pool never waits for a thread of that same pool. There are at least two: a file that
// takes long to parse leaves a thread for the others. The pool is never destroyed, since its
// destruction at exit would wait for a parse that the store has let go.
QThreadPool& parsingThreads() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

// A parsing thread gives way to the interface: at a start with thousands of files the parse
// would otherwise take every core while the tray item and the popover are being made. It
// still has whatever the interface leaves. Called first by every task of the parsing threads.
void yieldToTheInterface() {
    constexpr int backgroundNiceness = 5;
    thread_local bool lowered = false;
    if (std::exchange(lowered, true))
        return;
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(current + backgroundNiceness, 19));
}

// Runs work(0) … work(count - 1) on the calling thread and on the parsing threads, and
// returns when all are done. Any batch of more than one item takes helpers, however small:
// one item that takes long must not hold up the items behind it.
template <typename Work> void forEachIndexInParallel(std::size_t count, Work&& work) {
    const std::size_t helpers =
        count < 2 ? 0
                  : std::min<std::size_t>(
                        static_cast<std::size_t>(parsingThreads().maxThreadCount()), count - 1);
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t index = next++; index < count; index = next++)
            work(index);
    };
    // Helpers are taken only where a thread is free: the caller may be a parsing thread
    // itself, and waiting for a queued helper could then wait for ever.
    QSemaphore finished;
    int started = 0;
    for (std::size_t helper = 0; helper < helpers; ++helper) {
        const bool free = parsingThreads().tryStart([&] {
            yieldToTheInterface();
            drain();
            finished.release();
        });
        if (!free)
            break;
        ++started;
    }
    drain();
    finished.acquire(started);
}

bool mayHoldReminder(const CachedFile& file) {
    if (file.problem)
        return false;
    if (file.item)
        return file.item->kind == ItemComponent::Kind::reminder;
    return !file.known || file.known->kind == ItemComponent::Kind::reminder;
}

// The occurrence a write changes; a file whose rules cannot be expanded is left alone.
Occurrence occurrenceToChange(const ItemFile& file, Date occurrenceDate,
                              const TimeZone& floatingZone, const QString& name) {
    std::optional<Occurrence> occurrence;
    try {
        occurrence = occurrenceWithId(file, occurrenceDate, floatingZone);
    } catch (const ExpansionBudgetExceeded&) {
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, name);
    }
    if (!occurrence)
        throwNotFound(u"o evento", u"the event");
    return *occurrence;
}

// Completing an occurrence of a repeating reminder moves the series on; a file whose rules
// cannot be expanded is left alone.
std::optional<CompletedOccurrence>
completeOneOccurrence(ItemDocument& document, WriteContext& context, const QString& name) {
    try {
        return completeOccurrence(document, context);
    } catch (const ExpansionBudgetExceeded&) {
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, name);
    }
}

// What a write needs to know of the file it changes, taken from the cache under the lock.
struct WriteTarget {
    QString path;
    QString fileName;
    StoreCalendar calendar;
    std::vector<QString> userAddresses;
};

// A file read for a change: its contents as parsed now, checked against the value's revision.
struct ReadForWrite {
    ItemDocument document;
    FileSignature signature;
};

// One item file as a read found it in the tree, to be used without the tree's lock.
struct FileView {
    FileKey key;
    QString id;
    QString path;
    FileSignature signature;
    std::shared_ptr<const ItemFile> item;
    std::shared_ptr<EventWindowCache> windows;
    std::optional<IndexEntry> known;
    bool malformed = false;
};

struct CalendarView {
    StoreCalendar info;
    std::vector<QString> userAddresses;
    std::vector<FileView> files;
};

// Files one read set out to parse. The batch is parsed on the parsing threads and outlives
// the read when the read stops waiting for it: it then takes its files into the tree itself,
// each as soon as it is parsed. It may outlive the store too (the application quits while a
// file is being parsed): it holds what its parse needs, and drops its results.
struct ParseBatch {
    std::vector<FileView> files;
    std::vector<std::promise<ParsedItem>> promises;
    std::vector<std::shared_future<ParsedItem>> results;
    // For each file, whether a read answered without it: once parsed it is taken in and
    // announced as a change, so that the read is made again. Guarded by the store's tree lock.
    std::vector<char> answeredWithout;
    // Files still parsing. Guarded by the store's tree lock.
    std::size_t unfinished = 0;
    std::int64_t maximumFileSize = 0;
    CalendarStoreOptions::ItemFileReader readItemFile;
};

// A result a read waits for: of its own batch or of another read's that parses the file.
struct AwaitedParse {
    std::shared_future<ParsedItem> result;
    std::shared_ptr<ParseBatch> batch;
    std::size_t at = 0;
};

bool isReady(const std::shared_future<ParsedItem>& result) {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Reads and parses one file of the batch; touches nothing of the store.
ParsedItem parseFile(const ParseBatch& batch, std::size_t at, const ParseLifeline& lifeline) {
    const FileView& file = batch.files[at];
    if (lifeline.stopping())
        return ParsedItem{file.signature, nullptr, QStringLiteral("not read: the store stopped")};
    try {
        // A parse the store lets go at its stop ends soon after, its result dropped.
        const ParseInterruption interruption(lifeline.stopFlag());
        return StoreTree::parse(file.path, batch.maximumFileSize, batch.readItemFile, file.known);
    } catch (const std::exception& error) {
        // Whatever a file does, it is skipped with a reason and the read goes on.
        return ParsedItem{file.signature, nullptr, QString::fromUtf8(error.what())};
    }
}

// How long a read waits for the files it needs: a window read answers after a while with
// the files parsed by then (a very large file must not keep the other calendars from
// showing); a read of one item, or for a write, waits for all.
enum class ParseWait { forEveryFile, forSlowFilesAWhile };

// The part of the tree one read needs, copied under the lock.
struct TreeView {
    std::vector<CalendarView> calendars;
    std::uint64_t catalogVersion = 0;
};

// What a rescan on a worker found, for the notice on the store's thread.
struct NoticeScan {
    bool changed = false;
    QStringList newPaths;
    QStringList watchedPaths;
};

} // namespace

struct CalendarStore::Private {
    CalendarStore* store;
    Options options;
    AccessConsent consent;

    // Guards the tree. Reads, writes and rescans hold it only to look things up and to take
    // parsed files in, never while a file is parsed or expanded; the store's own thread takes
    // it only while the store is made.
    mutable std::mutex mutex;
    mutable StoreTree tree;
    mutable bool externalChangeSeen = false;
    // Files being parsed, by path, so that another read that needs the same version waits for
    // that parse instead of parsing the file again. Guarded by `mutex`.
    struct ParseInFlight {
        FileSignature signature;
        AwaitedParse parse;
    };
    mutable std::map<QString, ParseInFlight> parsesInFlight;
    // Shared with the parses. Stopped when the application quits: reads under way stop
    // parsing and answer nothing, so that nothing waiting for them holds the quit up; and
    // the store's end lets the parses still running go instead of waiting for them.
    const std::shared_ptr<ParseLifeline> lifeline = std::make_shared<ParseLifeline>();

    // Every read goes through the files it took with this, so that it stops between two
    // files once the store stops: expanding a large folder takes seconds, and the end of the
    // program waits for the worker that reads. Calls visit(calendar, file) in order; false
    // when the store stopped, and the read then answers nothing.
    template <typename Visit>
    bool forEachFileUntilStopped(const TreeView& view, Visit&& visit) const {
        // The expansion of the file in hand stops too (it then counts as over budget).
        const ParseInterruption interruption(lifeline->stopFlag());
        for (const CalendarView& calendar : view.calendars)
            for (const FileView& file : calendar.files) {
                if (lifeline->stopping())
                    return false;
                visit(calendar, file);
            }
        return !lifeline->stopping();
    }

    // What the watcher reported, until a read or a rescan takes it into the tree.
    mutable std::mutex pendingMutex;
    mutable QSet<QString> pendingPaths;

    // The accounts, calendars and defaults, for the questions asked while drawing.
    mutable std::mutex catalogMutex;
    mutable std::shared_ptr<const StoreCatalog> catalog = std::make_shared<const StoreCatalog>();
    mutable std::uint64_t catalogVersion = 0;

    std::mutex writeMutex;

    // The index is written on a parsing thread, the latest version only. Its end is awaited
    // through a standard future: a QFuture's wait would run a task not yet started on the
    // waiting thread, which would then give way to the interface for good.
    mutable std::mutex indexWriteMutex;
    mutable std::optional<IndexEntries> nextIndex;
    mutable bool indexWriting = false;
    mutable std::shared_future<void> indexWrite;

    FolderWatcher* watcher = nullptr;
    QTimer* debounce = nullptr;
    bool ownChangePending = false;
    QFuture<NoticeScan> noticeScan;
    bool noticeAgain = false;

    Private(CalendarStore* owner, Options given)
        : store(owner), options(std::move(given)),
          consent(options.consentPath.isEmpty() ? defaultConsentPath() : options.consentPath),
          tree(options.rootPath.isEmpty() ? defaultRootPath() : options.rootPath,
               options.maximumFileSize,
               options.indexPath.isEmpty() ? StoreIndex::defaultPath() : options.indexPath) {}

    TimeZone floatingZone() const { return options.floatingTimeZone.value_or(TimeZone::current()); }
    Date now() const { return options.clock ? options.clock() : Date::now(); }

    bool hasAccess(EntityType type) const {
        return consent.status(type) == AuthorizationStatus::fullAccess;
    }

    void requireAccess(EntityType type) const {
        if (!hasAccess(type))
            throw CalendarStoreError(CalendarStoreError::Kind::accessDenied, {});
    }

    std::shared_ptr<const StoreCatalog> currentCatalog() const {
        std::lock_guard lock(catalogMutex);
        return catalog;
    }

    std::uint64_t currentCatalogVersion() const {
        std::lock_guard lock(catalogMutex);
        return catalogVersion;
    }

    // Under the lock: what the tree now holds becomes what the questions are answered from.
    void publishCatalog() const {
        auto fresh = std::make_shared<const StoreCatalog>(tree.catalog());
        std::lock_guard lock(catalogMutex);
        if (*fresh == *catalog)
            return;
        catalog = std::move(fresh);
        ++catalogVersion;
    }

    // Under the lock: brings the picture of the tree up to date with what the watcher saw.
    void refresh() const {
        QSet<QString> paths;
        {
            std::lock_guard lock(pendingMutex);
            paths.swap(pendingPaths);
        }
        for (const QString& path : paths)
            tree.markChanged(path);
        if (tree.hasPendingChanges() && tree.rescanChanged())
            externalChangeSeen = true;
        publishCatalog();
    }

    std::vector<QString> userAddresses(const Account& account) const {
        std::vector<QString> addresses;
        if (account.email)
            addresses.push_back(*account.email);
        for (const QString& email : options.userEmails)
            if (!email.trimmed().isEmpty())
                addresses.push_back(email.trimmed());
        return addresses;
    }

    ItemContext contextFor(const QString& itemId, const CalendarView& calendar) const {
        return ItemContext{itemId, &calendar.info, calendar.userAddresses, floatingZone()};
    }

    // The files of the calendars of that kind (all with none) and ids that `wanted` keeps.
    TreeView viewOf(std::optional<EntityType> type, const std::optional<std::vector<QString>>& ids,
                    const std::function<bool(const CachedFile&)>& wanted = {}) const;
    std::optional<CalendarView> viewOfItem(const QString& id, EntityType type) const;
    void parseWhereNeeded(std::vector<FileView*>& files, ParseWait wait) const;
    void parseWhereNeeded(TreeView& view, ParseWait wait) const;
    void startParsing(std::shared_ptr<ParseBatch> batch) const;
    void finishParse(ParseBatch& batch, std::size_t at) const;
    void takeIn(FileView& file, ParsedItem parsed) const;
    void skipUnexpandable(const FileView& file, const ExpansionBudgetExceeded& error) const;
    void writeIndex(IndexEntries entries) const;
    void waitForIndexWrite() const;
    void writeLatestIndexes() const;

    // Watching, change notices.
    void startWatching();
    void watch(const QStringList& paths);
    void pathChanged(const QString& path);
    void scheduleNotice();
    void announceOwnChange();
    void deliverNotice();
    void finishNotice(const NoticeScan& scan);

    // Writes.
    WriteTarget targetOfItem(const QString& id) const;
    WriteTarget targetOfCalendar(const QString& id) const;
    ReadForWrite readForWrite(const WriteTarget& target, const CalendarItem& value,
                              const QString& name) const;
    void recordWritten(const WriteTarget& target, const QString& fileName,
                       const FileSignature& signature, const QByteArray& contents);
    void recordRemoval(const WriteTarget& target);
    WriteContext writeContext(const StoreCalendar& calendar) const {
        WriteContext context;
        context.floatingZone = floatingZone();
        context.calendar = &calendar;
        context.now = now();
        return context;
    }
};

TreeView
CalendarStore::Private::viewOf(std::optional<EntityType> type,
                               const std::optional<std::vector<QString>>& ids,
                               const std::function<bool(const CachedFile&)>& wanted) const {
    TreeView view;
    std::lock_guard lock(mutex);
    refresh();
    view.catalogVersion = currentCatalogVersion();
    view.calendars.reserve(currentCatalog()->calendars.size());
    for (const auto& [accountName, account] : tree.accounts()) {
        for (const auto& [calendarName, calendar] : account.calendars) {
            if ((type && !calendar.info.allows(*type)) || !isWanted(ids, calendar.info.id))
                continue;
            CalendarView& calendarView = view.calendars.emplace_back(
                CalendarView{calendar.info, userAddresses(account.info), {}});
            for (const auto& [fileName, file] : calendar.files)
                if (!wanted || wanted(file))
                    calendarView.files.push_back(FileView{{accountName, calendarName, fileName},
                                                          file.id,
                                                          file.path,
                                                          file.signature,
                                                          file.item,
                                                          file.windows,
                                                          file.known,
                                                          file.problem.has_value()});
        }
    }
    return view;
}

// A single item asked for by id is looked at on disk first, so that it is current even
// before the watcher's notice of a change has arrived.
std::optional<CalendarView> CalendarStore::Private::viewOfItem(const QString& id,
                                                               EntityType type) const {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    if (!names)
        return std::nullopt;
    std::optional<CalendarView> view;
    {
        std::lock_guard lock(mutex);
        refresh();
        CachedFile* file = tree.file(id);
        const CachedCalendar* calendar =
            tree.calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
        if (!file || !calendar || !calendar->info.allows(type))
            return std::nullopt;
        if (tree.revalidate(*file))
            externalChangeSeen = true;
        const auto& account = tree.accounts().at(names->at(0));
        view = CalendarView{calendar->info, userAddresses(account.info), {}};
        view->files.push_back(FileView{{names->at(0), names->at(1), names->at(2)},
                                       file->id,
                                       file->path,
                                       file->signature,
                                       file->item,
                                       file->windows,
                                       file->known,
                                       file->problem.has_value()});
    }
    std::vector<FileView*> files{&view->files.front()};
    parseWhereNeeded(files, ParseWait::forEveryFile);
    return view;
}

void CalendarStore::Private::parseWhereNeeded(TreeView& view, ParseWait wait) const {
    std::vector<FileView*> files;
    for (CalendarView& calendar : view.calendars)
        for (FileView& file : calendar.files)
            files.push_back(&file);
    parseWhereNeeded(files, wait);
    if (lifeline->stopping())
        view.calendars.clear();
}

// Parses the files that have no parsed item yet, in parallel and without the lock, and takes
// them into the tree (unless they changed meanwhile). A file another read is parsing already
// is not parsed twice: this read waits for that parse. A read that stops waiting answers
// without the files still being parsed; they are announced as a change once parsed.
void CalendarStore::Private::parseWhereNeeded(std::vector<FileView*>& files, ParseWait wait) const {
    std::vector<FileView*> needed;
    for (FileView* file : files)
        if (!file->item && !file->malformed)
            needed.push_back(file);
    if (needed.empty())
        return;
    std::vector<AwaitedParse> awaited(needed.size());
    auto mine = std::make_shared<ParseBatch>();
    mine->maximumFileSize = options.maximumFileSize;
    mine->readItemFile = options.readItemFile;
    {
        std::lock_guard lock(mutex);
        for (std::size_t at = 0; at < needed.size(); ++at) {
            const auto running = parsesInFlight.find(needed[at]->path);
            if (running != parsesInFlight.end() &&
                running->second.signature == needed[at]->signature) {
                awaited[at] = running->second.parse;
                continue;
            }
            mine->files.push_back(*needed[at]);
            mine->answeredWithout.push_back(0);
            const auto result = mine->promises.emplace_back().get_future().share();
            mine->results.push_back(result);
            awaited[at] = AwaitedParse{result, mine, mine->files.size() - 1};
            parsesInFlight[needed[at]->path] = {needed[at]->signature, awaited[at]};
        }
        mine->unfinished = mine->files.size();
    }
    if (!mine->files.empty())
        startParsing(mine);

    // Results are looked at in order, each until it is ready, so that a read of thousands of
    // files does not look at them all after every parse.
    std::size_t readyBefore = 0;
    const auto allReady = [&] {
        while (readyBefore < awaited.size() && isReady(awaited[readyBefore].result))
            ++readyBefore;
        return readyBefore == awaited.size();
    };
    if (wait == ParseWait::forEveryFile)
        lifeline->waitFor(allReady, std::nullopt);
    else
        lifeline->waitFor(allReady, std::chrono::steady_clock::now() + options.slowFileWait);
    // What was not read is not taken in as a problem of its files.
    if (lifeline->stopping())
        return;
    std::optional<IndexEntries> index;
    {
        // Under the lock a result either is ready, or its batch has yet to take its file in
        // and will see that this read answered without it.
        std::lock_guard lock(mutex);
        for (std::size_t at = 0; at < needed.size(); ++at) {
            if (isReady(awaited[at].result))
                takeIn(*needed[at], awaited[at].result.get());
            else
                awaited[at].batch->answeredWithout[awaited[at].at] = 1;
        }
        publishCatalog();
        index = tree.takeChangedIndex();
    }
    if (index)
        writeIndex(std::move(*index));
}

// The batch runs on the parsing threads, so that a read can stop waiting for it, and so can
// the store's end: the batch reaches the store only through the lifeline.
void CalendarStore::Private::startParsing(std::shared_ptr<ParseBatch> batch) const {
    parsingThreads().start([this, lifeline = lifeline, batch = std::move(batch)] {
        yieldToTheInterface();
        forEachIndexInParallel(batch->files.size(), [&](std::size_t at) {
            // Each result is handed over as soon as it is made: a read waiting for it must not
            // wait for the rest of the batch too.
            batch->promises[at].set_value(parseFile(*batch, at, *lifeline));
            lifeline->resultReady();
            lifeline->handOver([&] { finishParse(*batch, at); });
        });
    });
}

// A file of the batch is parsed: it is no longer in flight, and when a read answered without
// it, it is taken in and announced now, while other files of the batch may still be parsing.
void CalendarStore::Private::finishParse(ParseBatch& batch, std::size_t at) const {
    std::optional<IndexEntries> index;
    bool announce = false;
    {
        std::lock_guard lock(mutex);
        FileView& file = batch.files[at];
        const auto entry = parsesInFlight.find(file.path);
        if (entry != parsesInFlight.end() && entry->second.parse.batch.get() == &batch &&
            entry->second.parse.at == at)
            parsesInFlight.erase(entry);
        const bool batchDone = --batch.unfinished == 0;
        if (lifeline->stopping())
            return;
        if (batch.answeredWithout[at]) {
            takeIn(file, batch.results[at].get());
            publishCatalog();
            announce = true;
        }
        // The index lists every file: taken after each of thousands of files parsed late, its
        // copies would cost the square of their number. It is written once the batch is done.
        if (batchDone)
            index = tree.takeChangedIndex();
    }
    if (index)
        writeIndex(std::move(*index));
    if (announce)
        store->d->announceOwnChange();
}

// Under the lock. The first to take a parsed file in gives the tree its item; the others
// find it there.
void CalendarStore::Private::takeIn(FileView& file, ParsedItem parsed) const {
    file.item = parsed.item;
    file.malformed = parsed.problem.has_value();
    file.windows = tree.adopt(file.key, file.signature, std::move(parsed));
    if (!file.windows)
        if (const CachedFile* cached = tree.file(file.key); cached && cached->item == file.item)
            file.windows = cached->windows;
}

// A file whose rules cannot be expanded within the budget is skipped from now on, and
// reported with the other malformed files, until it changes.
void CalendarStore::Private::skipUnexpandable(const FileView& file,
                                              const ExpansionBudgetExceeded& error) const {
    // An expansion given up at the store's stop says nothing of its file.
    if (lifeline->stopping())
        return;
    std::lock_guard lock(mutex);
    tree.skipUnexpandable(file.key, file.item.get(), QString::fromUtf8(error.what()));
    publishCatalog();
}

// Reads never wait for the index to reach the disk.
void CalendarStore::Private::writeIndex(IndexEntries entries) const {
    std::lock_guard lock(indexWriteMutex);
    nextIndex = std::move(entries);
    if (std::exchange(indexWriting, true))
        return;
    auto written = std::make_shared<std::promise<void>>();
    indexWrite = written->get_future().share();
    parsingThreads().start([this, written] {
        yieldToTheInterface();
        writeLatestIndexes();
        written->set_value();
    });
}

void CalendarStore::Private::writeLatestIndexes() const {
    for (;;) {
        IndexEntries latest;
        {
            std::lock_guard taking(indexWriteMutex);
            if (!nextIndex) {
                indexWriting = false;
                return;
            }
            latest = std::move(*std::exchange(nextIndex, std::nullopt));
        }
        if (!StoreIndex::write(tree.indexPath(), StoreIndex::encode(tree.root(), latest)))
            qCDebug(storeLog) << "the index of the calendar files was not written";
    }
}

void CalendarStore::Private::waitForIndexWrite() const {
    std::shared_future<void> running;
    {
        std::lock_guard lock(indexWriteMutex);
        running = indexWrite;
    }
    if (running.valid())
        running.wait();
}

void CalendarStore::Private::startWatching() {
    watcher = new FolderWatcher(store);
    debounce = new QTimer(store);
    debounce->setSingleShot(true);
    debounce->setInterval(options.changeDebounce);
    QObject::connect(debounce, &QTimer::timeout, store, [this] { deliverNotice(); });
    QObject::connect(watcher, &FolderWatcher::changed, store,
                     [this](const QString& path) { pathChanged(path); });
    QStringList paths;
    {
        std::lock_guard lock(mutex);
        paths = tree.watchedPaths();
        tree.takeNewPaths();
    }
    watch(paths);
}

void CalendarStore::Private::watch(const QStringList& paths) {
    if (watcher)
        watcher->watch(paths);
}

void CalendarStore::Private::pathChanged(const QString& path) {
    {
        std::lock_guard lock(pendingMutex);
        pendingPaths.insert(path);
    }
    scheduleNotice();
}

void CalendarStore::Private::scheduleNotice() {
    if (debounce)
        debounce->start();
    else
        QTimer::singleShot(options.changeDebounce, store, [this] { deliverNotice(); });
}

void CalendarStore::Private::announceOwnChange() {
    QMetaObject::invokeMethod(
        store,
        [this] {
            ownChangePending = true;
            scheduleNotice();
        },
        Qt::QueuedConnection);
}

// The rescan runs on a worker: the store's thread never waits for the tree's lock.
void CalendarStore::Private::deliverNotice() {
    if (noticeScan.isRunning()) {
        noticeAgain = true;
        return;
    }
    const bool watching = watcher != nullptr;
    noticeScan = QtConcurrent::run([this, watching] {
        NoticeScan scan;
        std::lock_guard lock(mutex);
        refresh();
        scan.changed = std::exchange(externalChangeSeen, false);
        scan.newPaths = tree.takeNewPaths();
        if (watching)
            scan.watchedPaths = tree.watchedPaths();
        return scan;
    });
    auto* finished = new QFutureWatcher<NoticeScan>(store);
    QObject::connect(finished, &QFutureWatcherBase::finished, store, [this, finished] {
        finished->deleteLater();
        finishNotice(finished->result());
    });
    finished->setFuture(noticeScan);
}

void CalendarStore::Private::finishNotice(const NoticeScan& scan) {
    watch(scan.newPaths + scan.watchedPaths);
    const bool changed = scan.changed || std::exchange(ownChangePending, false);
    if (std::exchange(noticeAgain, false))
        scheduleNotice();
    if (changed)
        Q_EMIT store->changed();
}

WriteTarget CalendarStore::Private::targetOfItem(const QString& id) const {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    if (!names)
        throw CalendarStoreError(CalendarStoreError::Kind::invalidId, id);
    std::lock_guard lock(mutex);
    refresh();
    const QString calendarId = StoreIdentifier::make({names->at(0), names->at(1)});
    CachedCalendar* calendar = tree.calendar(calendarId);
    CachedFile* file = tree.file(id);
    if (!calendar || !file)
        throwNotFound(u"o item", u"the item");
    const auto& account = tree.accounts().at(names->at(0));
    return WriteTarget{file->path, names->at(2), calendar->info, userAddresses(account.info)};
}

WriteTarget CalendarStore::Private::targetOfCalendar(const QString& id) const {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::calendar);
    if (!names)
        throw CalendarStoreError(CalendarStoreError::Kind::invalidId, id);
    std::lock_guard lock(mutex);
    refresh();
    CachedCalendar* calendar = tree.calendar(id);
    if (!calendar)
        throwNotFound(u"o calendário", u"the calendar");
    const auto& account = tree.accounts().at(names->at(0));
    return WriteTarget{calendar->path, {}, calendar->info, userAddresses(account.info)};
}

ReadForWrite CalendarStore::Private::readForWrite(const WriteTarget& target,
                                                  const CalendarItem& value,
                                                  const QString& name) const {
    if (!target.calendar.allowsContentModifications)
        throw CalendarStoreError(CalendarStoreError::Kind::readOnly, target.calendar.title);
    ReadFailure failure = ReadFailure::missing;
    auto read = readWholeFile(target.path, options.maximumFileSize, &failure);
    if (!read) {
        if (failure == ReadFailure::missing)
            throwNotFound(u"o item", u"the item");
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, name);
    }
    if (revisionOf(read->contents) != value.revision)
        throw CalendarStoreError(CalendarStoreError::Kind::changedOnDisk, name);
    ReadForWrite result{ItemDocument{}, read->signature};
    try {
        result.document = parseItemDocument(read->contents);
    } catch (const MalformedItemFile&) {
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, name);
    }
    if (!result.document.file.safeToRewrite)
        throw CalendarStoreError(CalendarStoreError::Kind::unsafeToRewrite, name);
    return result;
}

void CalendarStore::Private::recordWritten(const WriteTarget& target, const QString& fileName,
                                           const FileSignature& signature,
                                           const QByteArray& contents) {
    std::shared_ptr<const ItemFile> item;
    try {
        item = std::make_shared<const ItemFile>(parseItemFile(contents));
    } catch (const MalformedItemFile& error) {
        qCWarning(storeLog) << "a file just written does not read back:" << error.what();
    }
    std::optional<IndexEntries> index;
    {
        std::lock_guard lock(mutex);
        tree.recordWrite(target.calendar.id, fileName, signature, std::move(item));
        publishCatalog();
        index = tree.takeChangedIndex();
    }
    if (index)
        writeIndex(std::move(*index));
}

void CalendarStore::Private::recordRemoval(const WriteTarget& target) {
    std::lock_guard lock(mutex);
    tree.recordRemoval(target.calendar.id, target.fileName);
    publishCatalog();
}

CalendarStore::CalendarStore(Options options, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, std::move(options))) {
    try {
        makeDirectory(d->tree.root());
    } catch (const CalendarStoreError& error) {
        qCWarning(storeLog) << "cannot create the calendar folder:" << error.logMessage();
    }
    std::optional<IndexEntries> index;
    {
        std::lock_guard lock(d->mutex);
        d->tree.scanAll();
        d->publishCatalog();
        index = d->tree.takeChangedIndex();
    }
    if (index)
        d->writeIndex(std::move(*index));
    if (d->options.watchForChanges)
        d->startWatching();
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &CalendarStore::stopReading);
}

void CalendarStore::stopReading() {
    d->lifeline->stop();
}

CalendarStore::~CalendarStore() {
    // A file still being parsed is not waited for: libical cannot be interrupted, and the
    // result would be dropped anyway. The parse ends on its own, after the store, holding
    // what it uses. A rescan or an index write still running uses the store's state, and is
    // short: it is waited for, after the last hand-over of a parse (which may start an index
    // write) has ended.
    stopReading();
    d->lifeline->storeGone();
    d->noticeScan.waitForFinished();
    d->waitForIndexWrite();
}

QString CalendarStore::defaultRootPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           applicationFolder + QLatin1String("/calendars");
}

QString CalendarStore::defaultConsentPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           applicationFolder + QLatin1String("/calendar-access.json");
}

QString CalendarStore::rootPath() const {
    return d->tree.root();
}

AuthorizationStatus CalendarStore::authorizationStatus(EntityType type) const {
    return d->consent.status(type);
}

QCoro::Task<AuthorizationStatus> CalendarStore::requestAccess(EntityType type) {
    const AuthorizationStatus current = authorizationStatus(type);
    if (current != AuthorizationStatus::notDetermined)
        co_return current;
    co_return co_await askForAccess(type, current);
}

QCoro::Task<AuthorizationStatus> CalendarStore::requestAccessAgain(EntityType type) {
    const AuthorizationStatus current = authorizationStatus(type);
    if (current == AuthorizationStatus::fullAccess)
        co_return current;
    co_return co_await askForAccess(type, current);
}

void CalendarStore::setAccess(EntityType type, bool granted) {
    const AuthorizationStatus wanted =
        granted ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied;
    if (authorizationStatus(type) == wanted)
        return;
    d->consent.record(type, granted);
    d->announceOwnChange();
}

QCoro::Task<AuthorizationStatus> CalendarStore::askForAccess(EntityType type,
                                                             AuthorizationStatus askedWhen) {
    if (!d->options.accessPrompt)
        co_return askedWhen;
    QPointer<CalendarStore> self(this);
    const AccessPrompt prompt = d->options.accessPrompt;
    QCoro::Task<bool> asking = prompt(type);
    bool granted = false;
    try {
        granted = co_await std::move(asking);
    } catch (const Cancelled&) {
        // The program is ending with the question open: nobody answered, so nothing is kept
        // and it is asked again at the next start.
        co_return askedWhen;
    }
    if (!self)
        co_return granted ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied;
    // Another request may have been answered while this one waited: the first answer stands.
    if (authorizationStatus(type) == askedWhen)
        d->consent.record(type, granted);
    co_return authorizationStatus(type);
}

QString CalendarStore::createLocalAccount(const NewLocalAccount& account) {
    d->requireAccess(EntityType::event);
    std::lock_guard writing(d->writeMutex);
    const QString name = writeLocalAccountFolder(d->tree.root(), account);
    {
        // The new folders join the calendars answered from memory before this returns.
        std::lock_guard lock(d->mutex);
        d->tree.markChanged(d->tree.root());
        d->refresh();
    }
    d->announceOwnChange();
    return StoreIdentifier::encodeName(name);
}

std::vector<Account> CalendarStore::accounts() const {
    if (!d->hasAccess(EntityType::event) && !d->hasAccess(EntityType::reminder))
        return {};
    return d->currentCatalog()->accounts;
}

std::vector<StoreCalendar> CalendarStore::calendars(EntityType type) const {
    if (!d->hasAccess(type))
        return {};
    std::vector<StoreCalendar> result;
    for (const StoreCalendar& calendar : d->currentCatalog()->calendars)
        if (calendar.allows(type))
            result.push_back(calendar);
    return result;
}

std::optional<StoreCalendar> CalendarStore::calendar(const QString& id) const {
    const auto catalog = d->currentCatalog();
    const StoreCalendar* found = catalog->calendar(id);
    if (!found)
        return std::nullopt;
    const bool visible = (found->allowsEvents && d->hasAccess(EntityType::event)) ||
                         (found->allowsReminders && d->hasAccess(EntityType::reminder));
    return visible ? std::optional(*found) : std::nullopt;
}

std::optional<StoreCalendar> CalendarStore::defaultCalendar(EntityType type) const {
    if (!d->hasAccess(type))
        return std::nullopt;
    return d->currentCatalog()->defaultCalendar(type);
}

std::vector<Event>
CalendarStore::events(Date from, Date to,
                      const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::event) || !(from < to))
        return {};
    const TimeZone floating = d->floatingZone();
    // Files whose span (parsed, or as the index knows it) cannot meet the window are left
    // alone; the others are parsed if need be.
    TreeView view = d->viewOf(EntityType::event, calendarIds, [from, to](const CachedFile& file) {
        if (file.problem)
            return false;
        if (file.item)
            return file.item->kind == ItemComponent::Kind::event &&
                   mayHoldWindow(file.item->bounds, from, to);
        return !file.known || (file.known->kind == ItemComponent::Kind::event &&
                               mayHoldWindow(file.known->bounds, from, to));
    });
    d->parseWhereNeeded(view, ParseWait::forSlowFilesAWhile);

    const EventWindowCache::Key key{from, to, floating.identifier(), view.catalogVersion};
    // Each file's occurrences in the window stay alive here while they are put in order by
    // reference; each event is then made once, in its place.
    struct FileInWindow {
        const FileView* file;
        ItemContext context;
        EventWindowCache::Occurrences occurrences;
    };
    std::vector<FileInWindow> files;
    const bool expanded =
        d->forEachFileUntilStopped(view, [&](const CalendarView& calendar, const FileView& file) {
            if (!file.item || file.item->kind != ItemComponent::Kind::event ||
                !mayHoldWindow(file.item->bounds, from, to))
                return;
            EventWindowCache::Occurrences occurrences =
                file.windows ? file.windows->find(key) : nullptr;
            if (!occurrences) {
                try {
                    occurrences = std::make_shared<const std::vector<Occurrence>>(
                        occurrencesOverlapping(*file.item, from, to, floating));
                } catch (const ExpansionBudgetExceeded& error) {
                    // Nothing of the file is kept for this window, not even an empty one.
                    d->skipUnexpandable(file, error);
                    return;
                }
                if (file.windows)
                    file.windows->store(key, occurrences);
            }
            files.push_back({&file, d->contextFor(file.id, calendar), std::move(occurrences)});
        });
    if (!expanded)
        return {};
    struct Placed {
        const Occurrence* occurrence;
        const FileInWindow* file;
    };
    std::vector<Placed> ordered;
    for (const FileInWindow& file : files)
        for (const Occurrence& occurrence : *file.occurrences)
            ordered.push_back({&occurrence, &file});
    // An event's id is its file's.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Placed& a, const Placed& b) {
        return a.occurrence->start != b.occurrence->start
                   ? a.occurrence->start < b.occurrence->start
                   : a.file->context.itemId < b.file->context.itemId;
    });
    std::vector<Event> result;
    result.reserve(ordered.size());
    for (const Placed& placed : ordered) {
        // Making tens of thousands of events takes a while too.
        if (d->lifeline->stopping())
            return {};
        result.push_back(makeEvent(*placed.file->file->item, *placed.occurrence, placed.file->context));
    }
    return result;
}

std::optional<Event> CalendarStore::event(const QString& id) const {
    if (!d->hasAccess(EntityType::event))
        return std::nullopt;
    const auto view = d->viewOfItem(id, EntityType::event);
    if (!view || !view->files.front().item)
        return std::nullopt;
    const ItemFile& item = *view->files.front().item;
    const auto occurrence = firstOccurrence(item, d->floatingZone());
    if (!occurrence)
        return std::nullopt;
    return makeEvent(item, *occurrence, d->contextFor(id, *view));
}

std::optional<Event> CalendarStore::event(const QString& id, Date occurrenceStart) const {
    if (!d->hasAccess(EntityType::event))
        return std::nullopt;
    const auto view = d->viewOfItem(id, EntityType::event);
    if (!view || !view->files.front().item)
        return std::nullopt;
    const FileView& file = view->files.front();
    const ItemFile& item = *file.item;
    std::optional<Occurrence> occurrence;
    try {
        occurrence = occurrenceStartingAt(item, occurrenceStart, d->floatingZone());
    } catch (const ExpansionBudgetExceeded& error) {
        d->skipUnexpandable(file, error);
    }
    if (!occurrence)
        return std::nullopt;
    return makeEvent(item, *occurrence, d->contextFor(id, *view));
}

QString CalendarStore::saveEvent(const Event& desired, Span span) {
    d->requireAccess(EntityType::event);
    std::lock_guard writeLock(d->writeMutex);
    if (desired.id.isEmpty()) {
        const WriteTarget target = d->targetOfCalendar(desired.calendarId);
        if (!target.calendar.allowsEvents)
            throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                     text(u"eventos neste calendário", u"events in this calendar"));
        if (!target.calendar.allowsContentModifications)
            throw CalendarStoreError(CalendarStoreError::Kind::readOnly, target.calendar.title);
        WriteContext context = d->writeContext(target.calendar);
        IcalComponentPtr calendar = newCalendarComponent();
        context.vcalendar = calendar.get();
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        icalcomponent* component =
            addNewItemComponent(calendar.get(), ICAL_VEVENT_COMPONENT, uid, context);
        Event blank;
        blank.calendarId = desired.calendarId;
        blank.start = blank.end = Date::distantPast();
        AppliedChanges changes = applyEventChanges(component, desired, blank, context, true);
        // Setting a new event's times and rules is no change of its schedule: its SEQUENCE
        // stays at 0 until the first edit that moves or repeats it differently.
        changes.times = false;
        changes.rules = false;
        stampChange(component, changes, context);
        const QString fileName = uid + QLatin1String(".ics");
        const QByteArray contents = calendarFileText(calendar.get());
        const FileSignature signature = writeFileAtomically(target.path + u'/' + fileName, contents,
                                                            std::nullopt, desired.title);
        d->recordWritten(target, fileName, signature, contents);
        d->announceOwnChange();
        return target.calendar.id + u'/' + StoreIdentifier::encodeName(fileName);
    }

    const WriteTarget target = d->targetOfItem(desired.id);
    ReadForWrite read = d->readForWrite(target, desired, desired.title);
    const TimeZone floating = d->floatingZone();
    const Occurrence occurrence =
        occurrenceToChange(read.document.file, desired.occurrenceDate, floating, desired.title);
    const Event original =
        makeEvent(read.document.file, occurrence,
                  ItemContext{desired.id, &target.calendar, target.userAddresses, floating});
    WriteContext context = d->writeContext(target.calendar);
    context.vcalendar = read.document.calendar.get();
    SaveOutcome outcome =
        SeriesEditor::save(read.document, occurrence, original, desired, span, context);
    if (!outcome.changed)
        return desired.id;

    QString savedId = desired.id;
    if (outcome.newSeries) {
        // The new half is written first: a failure in between leaves both halves, never none.
        const QString fileName = outcome.newSeriesUid + QLatin1String(".ics");
        const QByteArray contents = calendarFileText(outcome.newSeries.get());
        const QString folder = QFileInfo(target.path).absolutePath();
        const FileSignature signature =
            writeFileAtomically(folder + u'/' + fileName, contents, std::nullopt, desired.title);
        d->recordWritten(target, fileName, signature, contents);
        savedId = target.calendar.id + u'/' + StoreIdentifier::encodeName(fileName);
    }
    const QByteArray contents = calendarFileText(read.document.calendar.get());
    const FileSignature signature =
        writeFileAtomically(target.path, contents, read.signature, desired.title);
    d->recordWritten(target, target.fileName, signature, contents);
    d->announceOwnChange();
    return savedId;
}

void CalendarStore::removeEvent(const Event& event, Span span) {
    d->requireAccess(EntityType::event);
    std::lock_guard writeLock(d->writeMutex);
    const WriteTarget target = d->targetOfItem(event.id);
    ReadForWrite read = d->readForWrite(target, event, event.title);
    const Occurrence occurrence = occurrenceToChange(read.document.file, event.occurrenceDate,
                                                     d->floatingZone(), event.title);
    WriteContext context = d->writeContext(target.calendar);
    context.vcalendar = read.document.calendar.get();
    if (SeriesEditor::remove(read.document, occurrence, span, context) ==
        RemovalOutcome::removeFile) {
        removeFileChecked(target.path, read.signature, event.title);
        d->recordRemoval(target);
    } else {
        const QByteArray contents = calendarFileText(read.document.calendar.get());
        const FileSignature signature =
            writeFileAtomically(target.path, contents, read.signature, event.title);
        d->recordWritten(target, target.fileName, signature, contents);
    }
    d->announceOwnChange();
}

std::vector<Reminder>
CalendarStore::incompleteReminders(std::optional<Date> dueFrom, std::optional<Date> dueTo,
                                   const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::reminder))
        return {};
    const TimeZone floating = d->floatingZone();
    std::vector<std::pair<std::optional<Date>, Reminder>> found;
    TreeView view = d->viewOf(EntityType::reminder, calendarIds, mayHoldReminder);
    d->parseWhereNeeded(view, ParseWait::forSlowFilesAWhile);
    const bool read =
        d->forEachFileUntilStopped(view, [&](const CalendarView& calendar, const FileView& file) {
            const auto& item = file.item;
            if (!item || item->kind != ItemComponent::Kind::reminder || item->master->completed)
                return;
            const std::optional<Date> due = dueInstant(*item->master, floating);
            if ((dueFrom || dueTo) && !due)
                return;
            if ((dueFrom && *due < *dueFrom) || (dueTo && !(*due < *dueTo)))
                return;
            found.emplace_back(due, makeReminder(*item, d->contextFor(file.id, calendar)));
        });
    if (!read)
        return {};
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first && (!b.first || *a.first < *b.first);
        return a.second.id < b.second.id;
    });
    std::vector<Reminder> result;
    for (auto& [due, reminder] : found)
        result.push_back(std::move(reminder));
    return result;
}

std::vector<Reminder>
CalendarStore::completedReminders(std::optional<Date> completedFrom,
                                  std::optional<Date> completedTo,
                                  const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::reminder))
        return {};
    std::vector<Reminder> result;
    TreeView view = d->viewOf(EntityType::reminder, calendarIds, mayHoldReminder);
    d->parseWhereNeeded(view, ParseWait::forSlowFilesAWhile);
    const bool read =
        d->forEachFileUntilStopped(view, [&](const CalendarView& calendar, const FileView& file) {
            const auto& item = file.item;
            if (!item || item->kind != ItemComponent::Kind::reminder || !item->master->completed)
                return;
            const std::optional<Date> completed = item->master->completedAt;
            if ((completedFrom || completedTo) && !completed)
                return;
            if ((completedFrom && *completed < *completedFrom) ||
                (completedTo && !(*completed < *completedTo)))
                return;
            result.push_back(makeReminder(*item, d->contextFor(file.id, calendar)));
        });
    if (!read)
        return {};
    std::stable_sort(result.begin(), result.end(), [](const Reminder& a, const Reminder& b) {
        if (a.completionDate != b.completionDate)
            return a.completionDate && (!b.completionDate || *a.completionDate < *b.completionDate);
        return a.id < b.id;
    });
    return result;
}

std::optional<Reminder> CalendarStore::reminder(const QString& id) const {
    if (!d->hasAccess(EntityType::reminder))
        return std::nullopt;
    const auto view = d->viewOfItem(id, EntityType::reminder);
    if (!view || !view->files.front().item ||
        view->files.front().item->kind != ItemComponent::Kind::reminder)
        return std::nullopt;
    return makeReminder(*view->files.front().item, d->contextFor(id, *view));
}

QString CalendarStore::saveReminder(const Reminder& desired) {
    d->requireAccess(EntityType::reminder);
    std::lock_guard writeLock(d->writeMutex);
    if (desired.id.isEmpty()) {
        const WriteTarget target = d->targetOfCalendar(desired.calendarId);
        if (!target.calendar.allowsReminders)
            throw CalendarStoreError(CalendarStoreError::Kind::unsupported,
                                     text(u"lembretes nesta lista", u"reminders in this list"));
        if (!target.calendar.allowsContentModifications)
            throw CalendarStoreError(CalendarStoreError::Kind::readOnly, target.calendar.title);
        WriteContext context = d->writeContext(target.calendar);
        IcalComponentPtr calendar = newCalendarComponent();
        context.vcalendar = calendar.get();
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        icalcomponent* component =
            addNewItemComponent(calendar.get(), ICAL_VTODO_COMPONENT, uid, context);
        Reminder blank;
        blank.calendarId = desired.calendarId;
        AppliedChanges changes = applyReminderChanges(component, desired, blank, context);
        if (!desired.isCompleted)
            icalcomponent_add_property(component, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        // As for a new event: its first due time and rules are no change of its schedule.
        changes.times = false;
        changes.rules = false;
        stampChange(component, changes, context);
        const QString fileName = uid + QLatin1String(".ics");
        const QByteArray contents = calendarFileText(calendar.get());
        const FileSignature signature = writeFileAtomically(target.path + u'/' + fileName, contents,
                                                            std::nullopt, desired.title);
        d->recordWritten(target, fileName, signature, contents);
        d->announceOwnChange();
        return target.calendar.id + u'/' + StoreIdentifier::encodeName(fileName);
    }
    const WriteTarget target = d->targetOfItem(desired.id);
    ReadForWrite read = d->readForWrite(target, desired, desired.title);
    if (read.document.file.kind != ItemComponent::Kind::reminder)
        throwNotFound(u"o lembrete", u"the reminder");
    const Reminder original =
        makeReminder(read.document.file, ItemContext{desired.id, &target.calendar,
                                                     target.userAddresses, d->floatingZone()});
    WriteContext context = d->writeContext(target.calendar);
    context.vcalendar = read.document.calendar.get();
    icalcomponent* component = read.document.masterComponent();
    Reminder wanted = desired;
    std::optional<CompletedOccurrence> completed;
    if (desired.isCompleted && !original.isCompleted && original.hasRecurrenceRules()) {
        completed = completeOneOccurrence(read.document, context, desired.title);
        if (completed) {
            wanted.isCompleted = false;
            wanted.completionDate = original.completionDate;
        }
    }
    AppliedChanges changes = applyReminderChanges(component, wanted, original, context);
    if (completed) {
        changes.any = changes.times = true;
        // The completed occurrence is written first: a failure in between leaves it twice,
        // never lost.
        const QString fileName = completed->uid + QLatin1String(".ics");
        const QByteArray contents = calendarFileText(completed->calendar.get());
        const QString folder = QFileInfo(target.path).absolutePath();
        d->recordWritten(
            target, fileName,
            writeFileAtomically(folder + u'/' + fileName, contents, std::nullopt, desired.title),
            contents);
    }
    if (!changes.any)
        return desired.id;
    stampChange(component, changes, context);
    const QByteArray contents = calendarFileText(read.document.calendar.get());
    const FileSignature signature =
        writeFileAtomically(target.path, contents, read.signature, desired.title);
    d->recordWritten(target, target.fileName, signature, contents);
    d->announceOwnChange();
    return desired.id;
}

void CalendarStore::removeReminder(const Reminder& reminder) {
    d->requireAccess(EntityType::reminder);
    std::lock_guard writeLock(d->writeMutex);
    const WriteTarget target = d->targetOfItem(reminder.id);
    ReadForWrite read = d->readForWrite(target, reminder, reminder.title);
    if (read.document.file.kind != ItemComponent::Kind::reminder)
        throwNotFound(u"o lembrete", u"the reminder");
    removeFileChecked(target.path, read.signature, reminder.title);
    { d->recordRemoval(target); }
    d->announceOwnChange();
}

std::vector<MalformedFile> CalendarStore::malformedFiles() const {
    TreeView view = d->viewOf(std::nullopt, std::nullopt);
    d->parseWhereNeeded(view, ParseWait::forEveryFile);
    std::lock_guard lock(d->mutex);
    return d->tree.knownMalformedFiles();
}

} // namespace orvo::platform::calendarstore
