/*
 * Answers from a main-thread map first and from one file per address second, and fills both on a
 * store. A lookup that misses in memory reads the file on a worker thread, then comes back to the
 * main thread to put what it found in the map. A store changes the map at once and queues the file
 * write on a pool with a single thread. Both layers share the key, the clock and the time-to-live,
 * so the same rule decides when an entry expires in either.
 */
#include "RoridoDizi/Microsoft/Photos/PersonPhotoCache.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunOnWorkerThread.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TextTrimming.h"

#include <QCryptographicHash>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvo::core {

using platform::Date;

PersonPhotoCache::PersonPhotoCache(std::optional<QString> directory, double ttlSeconds,
                                   qsizetype maxMemoryEntries, Clock clock)
    : directory_(std::move(directory)), ttl_(ttlSeconds), clock_(std::move(clock)),
      maxMemoryEntries_(maxMemoryEntries), fileJobs_(std::make_unique<QThreadPool>()) {
    if (!clock_)
        clock_ = [] { return Date::now(); };
    fileJobs_->setMaxThreadCount(1);
    fileJobs_->setThreadPriority(QThread::LowPriority);
}

// The pool's destructor waits for the queued writes, so a photo stored just before the
// application quits still reaches its file.
PersonPhotoCache::~PersonPhotoCache() = default;

// Spellings that differ in case or in surrounding blanks share one entry. The hash also keeps a
// "/" in the address from becoming part of the path.
QString PersonPhotoCache::key(const QString& email) {
    const QString normalised =
        platform::trimming(platform::lowercased(email), platform::CharacterSet::whitespaces());
    return QString::fromLatin1(
        QCryptographicHash::hash(normalised.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> PersonPhotoCache::filePath(const QString& email) const {
    if (!directory_)
        return std::nullopt;
    return *directory_ + u'/' + key(email);
}

bool PersonPhotoCache::isFresh(const Entry& entry, Date now) const {
    // With a time-to-live of 60, an age of 59 is fresh and 60 is expired. An entry dated in the
    // future has a negative age and is fresh.
    return ttl_ > now.secondsSince(entry.date);
}

PersonPhotoCache::Lookup PersonPhotoCache::memoryLookup(const QString& email) {
    platform::assertMainThread();
    const auto found = memory_.find(key(email));
    if (found == memory_.end())
        return Lookup::miss();
    if (isFresh(*found, clock_()))
        return Lookup::hit(found->photo);
    memory_.erase(found);
    return Lookup::miss();
}

QCoro::Task<PersonPhotoCache::Lookup> PersonPhotoCache::lookup(QString email) {
    platform::assertMainThread();
    // Keeps the members alive across the await. The worker is given copies of the path, the
    // time-to-live and the clock's reading, so it touches nothing of this object.
    auto self = shared_from_this();
    Lookup known = memoryLookup(email);
    if (known.isHit())
        co_return known;
    const std::optional<QString> path = filePath(email);
    if (!path)
        co_return Lookup::miss();

    // Named before the co_await: g++ 12 destroys a temporary with captures there twice.
    auto readFile = [path = *path, ttl = ttl_, now = clock_()] {
        return readFreshFile(path, ttl, now);
    };
    const std::optional<StoredFile> file =
        co_await platform::runOnWorkerThread(std::move(readFile));
    if (!file)
        co_return Lookup::miss();

    // An empty file means a known absence: it becomes a hit without a photo, not a miss.
    Entry entry{file->date, file->content.isEmpty() ? std::nullopt : std::optional(file->content)};
    // A store made while the file was being read is newer than the file, and stays.
    const QString fileKey = key(email);
    const auto stored = memory_.constFind(fileKey);
    if (stored != memory_.constEnd() && stored->date > entry.date)
        co_return Lookup::hit(stored->photo);
    // The memory limit is applied by stores, not here.
    memory_.insert(fileKey, entry);
    co_return Lookup::hit(std::move(entry.photo));
}

void PersonPhotoCache::store(std::optional<QByteArray> photo, const QString& email) {
    platform::assertMainThread();
    const Date now = clock_();
    const QString entryKey = key(email);
    // Copied before the photo is moved into the map. An absence becomes empty bytes, which a later
    // read of the file turns back into an absence.
    const QByteArray content = photo.value_or(QByteArray());
    memory_.insert(entryKey, Entry{now, std::move(photo)});
    trimMemory(now);
    if (!directory_)
        return;

    // True once per cache object, on the first store that has a folder.
    const bool pruneDue = !std::exchange(didPruneDisk_, true);
    // The job captures values only, so it needs no access to the cache. Writing before pruning
    // means the new file already carries its date when the folder is examined.
    fileJobs_->start([directory = *directory_, path = QString(*directory_ + u'/' + entryKey),
                      content, now, ttl = ttl_, pruneDue] {
        writeFile(directory, path, content, now);
        if (pruneDue)
            pruneExpiredFiles(directory, ttl, now);
    });
}

void PersonPhotoCache::trimMemory(Date now) {
    // Within the limit nothing is examined, so expired entries may stay.
    if (maxMemoryEntries_ >= memory_.size())
        return;
    memory_.removeIf([&](auto item) { return !isFresh(item.value(), now); });
    // With a limit of 3 and 5 entries, one of them expired, 4 remain after the line above; the
    // excess is 1 and the oldest entry goes.
    const qsizetype excess = memory_.size() - maxMemoryEntries_;
    if (excess <= 0)
        return;
    // By the time of storing: reading an entry does not make it younger.
    std::vector<std::pair<Date, QString>> byAge;
    byAge.reserve(static_cast<std::size_t>(memory_.size()));
    for (auto item = memory_.cbegin(); item != memory_.cend(); ++item)
        byAge.emplace_back(item->date, item.key());
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype index = 0; index < excess; ++index)
        memory_.remove(byAge[static_cast<std::size_t>(index)].second);
}

void PersonPhotoCache::forgetMissing() {
    platform::assertMainThread();
    memory_.removeIf([](auto item) { return !item.value().photo.has_value(); });
}

} // namespace orvo::core
