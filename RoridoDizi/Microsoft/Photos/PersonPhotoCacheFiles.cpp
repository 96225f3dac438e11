// The disk layer of the person-photo cache: stateless, run on worker threads.
#include "RoridoDizi/Microsoft/Photos/PersonPhotoCache.h"

#include "RoridoDizi/Microsoft/Photos/PersonPhotoBytes.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvo::core {

using namespace Qt::StringLiterals;
using platform::Date;
namespace files = platform::calendarstore;

namespace {

// A SHA-256 is 32 bytes, two hexadecimal digits each, as key() writes it.
constexpr qsizetype kKeyLength = 64;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// Upper-case digits are refused because key() writes lower-case ones. This test is what keeps
// pruning away from other files in the folder.
bool isCacheFileName(const QString& name) {
    return name.size() == kKeyLength && std::all_of(name.begin(), name.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// Whole seconds and remainder are converted apart, since a present-day count of nanoseconds is
// larger than a double can hold exactly. For example, 2,500,000,000 gives 2 + 0.5 = 2.5 seconds.
Date modificationDate(const files::FileSignature& signature) {
    const std::int64_t nanoseconds = signature.modifiedNanoseconds;
    const std::int64_t seconds = nanoseconds / kNanosecondsPerSecond;
    return Date::fromSecondsSince1970(
        static_cast<double>(seconds) +
        static_cast<double>(nanoseconds - seconds * kNanosecondsPerSecond) /
            static_cast<double>(kNanosecondsPerSecond));
}

// The exact opposite of isFresh, so an age equal to the time-to-live is expired on disk as in
// memory.
bool isExpired(Date date, double ttlSeconds, Date now) {
    return !(ttlSeconds > now.secondsSince(date));
}

// Dates the file as the entry it holds, not following a link.
void setModificationDate(const QString& path, Date date) {
    // Rounding down keeps the nanoseconds from being negative for dates before 1970: -1.25 becomes
    // -2 seconds and 750,000,000 nanoseconds.
    const double wholeSeconds = std::floor(date.secondsSince1970());
    auto seconds = static_cast<time_t>(wholeSeconds);
    auto nanoseconds = static_cast<long>(std::llround((date.secondsSince1970() - wholeSeconds) *
                                                      static_cast<double>(kNanosecondsPerSecond)));
    // Rounding can reach a full second: a fraction of 0.9999999996 gives 1,000,000,000, which
    // utimensat refuses as out of range. It is carried into the seconds instead.
    if (nanoseconds >= kNanosecondsPerSecond) {
        ++seconds;
        nanoseconds -= kNanosecondsPerSecond;
    }
    // The first element is the access time, left as it is; the second is the modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

std::optional<QString> PersonPhotoCache::defaultDirectory() {
    const QString cacheHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cacheHome.isEmpty() || !QDir::isAbsolutePath(cacheHome))
        return std::nullopt;
    return QDir::cleanPath(cacheHome) + u"/com.mavelin.orvo.agenda/photos"_s;
}

std::optional<PersonPhotoCache::StoredFile>
PersonPhotoCache::readFreshFile(const QString& path, double ttlSeconds, Date now) {
    // The date is checked first, so an expired file is never read.
    const std::optional<files::FileSignature> signature = files::signatureOf(path);
    if (!signature || isExpired(modificationDate(*signature), ttlSeconds, now))
        return std::nullopt;
    std::optional<files::ReadFile> file = files::readWholeFile(path, kMaxPersonPhotoBytes);
    if (!file)
        return std::nullopt;
    // The date comes from the signature returned with the contents, not from the earlier check, so
    // that the two belong together if the file was replaced in between.
    return StoredFile{modificationDate(file->signature), std::move(file->contents)};
}

void PersonPhotoCache::writeFile(const QString& directory, const QString& path,
                                 const QByteArray& content, Date date) {
    try {
        files::makeDirectory(directory);
        files::writeFileAtomically(path, content, files::signatureOf(path), path);
    } catch (const Error&) {
        // A lost write is a later miss: the photo is asked for again.
        return;
    }
    // Done after the write, which gives the file the current time. Without it, a write that waited
    // in the queue would lengthen the entry's life by that wait.
    setModificationDate(path, date);
}

int PersonPhotoCache::pruneExpiredFiles(const QString& directory, double ttlSeconds, Date now) {
    int removed = 0;
    for (const files::DirectoryEntry& entry : files::listDirectory(directory).entries) {
        // Cheap tests come first; an entry must pass all three to be removed.
        if (entry.isDirectory || !isCacheFileName(entry.name) ||
            !isExpired(modificationDate(entry.signature), ttlSeconds, now))
            continue;
        try {
            // Only the version that was judged: a file rewritten meanwhile stays.
            files::removeFileChecked(directory + u'/' + entry.name, entry.signature, entry.name);
            // Reached only when the removal did not throw.
            ++removed;
        } catch (const Error&) {
            // Gone already, or rewritten since it was listed: either way it is not counted.
        }
    }
    return removed;
}

} // namespace orvo::core
