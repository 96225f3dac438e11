/*
 * Checks a two-layer photo cache: entries in memory, backed by one file per person whose
 * modification date carries the age. A store fills memory at once and writes the file in the
 * background, and lookup goes to the file when memory has no answer. Tests move a clock by hand
 * and reopen the cache to imitate a new run, closing it first so that pending writes are finished.
 * Expiry, trimming of memory and pruning of files are separate mechanisms and are tested apart.
 */
#include "RoridoDizi/Microsoft/Photos/PersonPhotoCache.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using orvo::core::PersonPhotoCache;
using orvo::platform::Date;
using orvo::test::waitForOutcome;
using Lookup = orvo::core::PersonPhotoCache::Lookup;

namespace orvo::core {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of the
// cache. It keeps the three states apart in failure messages: a miss, a known absence and a photo.
inline void PrintTo(const PersonPhotoCache::Lookup& lookup, std::ostream* out) {
    if (!lookup.isHit())
        *out << "miss";
    else if (!lookup.photo())
        *out << "hit without a photo";
    else
        *out << "hit with " << lookup.photo()->size() << " bytes";
}
} // namespace orvo::core

namespace {

// Seven days in seconds: 7 * 86,400 = 604,800.
constexpr double kTtl = 604'800;
const Date kStart = Date::fromSecondsSince1970(1'714'564'800); // 2024-05-01 12:00 UTC
const QByteArray kPhoto = QByteArray::fromHex("ffd8ffe0").append("photo");
const QString kAna = QStringLiteral("ana@x.com");

// A cache folder in a temporary place and a clock the test moves. Each `open` stands for a
// run of the application; closing one waits for its file writes, as quitting does.
class CacheFixture {
public:
    // The clock reads the fixture's now on every call, so a test can age entries while the cache
    // stays open. The returned reference is good only until close() or the next open().
    PersonPhotoCache& open(qsizetype maxMemoryEntries = 300) {
        cache = std::make_shared<PersonPhotoCache>(directory(), kTtl, maxMemoryEntries,
                                                   [this] { return now; });
        return *cache;
    }
    void close() { cache.reset(); }

    // Neither of the two levels exists at first, so a store has to create both of them.
    QString directory() const { return root.path() + QStringLiteral("/cache/photos"); }
    QString fileOf(const QString& email) const {
        return directory() + u'/' + PersonPhotoCache::key(email);
    }
    Lookup lookup(const QString& email) { return *waitForOutcome(cache->lookup(email)).value; }

    // A file in the cache folder dated `date`.
    void writeFile(const QString& name, const QByteArray& content, Date date) const {
        // Lets a test place files before any cache has created the folder.
        QDir().mkpath(directory());
        QFile file(directory() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Only the modification time is set; UTIME_OMIT leaves the access time alone. This comes
        // after the file is closed, since a late flush would date it to the present again.
        // Fractions of a second are cut off.
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(date.secondsSince1970()), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), times, 0),
                  0);
    }

    QTemporaryDir root;
    Date now = kStart;
    // Declared last so that it is destroyed first: its clock reads now and its files lie under
    // root, and both must outlive it.
    std::shared_ptr<PersonPhotoCache> cache;
};

Date modificationDate(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return Date::fromSecondsSince1970(static_cast<double>(status.st_mtim.tv_sec) +
                                      static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
}

// The mask drops the file type bits and leaves the permissions.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 0777;
}

} // namespace

TEST(PersonPhotoCache, KeyIsTheSha256OfTheAddressLowerCasedAndTrimmedOfBlanks) {
    const QString expected =
        QStringLiteral("542d240129883c019e106e3b1b2d3f3cb3537c43c425364de8e951d5a3083345");
    EXPECT_EQ(PersonPhotoCache::key(QStringLiteral("person@example.com")), expected);
    EXPECT_EQ(PersonPhotoCache::key(QStringLiteral(" \tPerson@Example.COM\u00A0")), expected);
    // Spaces, tabs and the no-break space are trimmed, but a line break is not, so this address
    // gets a different key.
    EXPECT_NE(PersonPhotoCache::key(QStringLiteral("person@example.com\n")), expected);
}

TEST(PersonPhotoCache, MemoryAnswersPhotosAbsencesAndEmptyPhotos) {
    CacheFixture fixture;
    PersonPhotoCache& cache = fixture.open();
    EXPECT_EQ(cache.memoryLookup(kAna), Lookup::miss());

    cache.store(kPhoto, kAna);
    cache.store(std::nullopt, QStringLiteral("bo@x.com"));
    cache.store(QByteArray(), QStringLiteral("cy@x.com"));

    EXPECT_EQ(cache.memoryLookup(QStringLiteral(" ANA@x.com")), Lookup::hit(kPhoto));
    // A stored absence is a hit without a photo. It tells the caller not to ask again, which a
    // miss would not.
    EXPECT_EQ(cache.memoryLookup(QStringLiteral("bo@x.com")), Lookup::hit(std::nullopt));
    // Memory keeps an empty photo apart from an absence; the files cannot.
    EXPECT_EQ(cache.memoryLookup(QStringLiteral("cy@x.com")), Lookup::hit(QByteArray()));
    EXPECT_NE(Lookup::hit(std::nullopt), Lookup::miss());
}

TEST(PersonPhotoCache, MemoryEntriesExpireWhenTheirAgeReachesTheTimeToLive) {
    CacheFixture fixture;
    PersonPhotoCache& cache = fixture.open();
    cache.store(kPhoto, kAna);

    // An entry lives while its age is below the time to live: one millisecond short still answers,
    // the exact age does not.
    fixture.now = kStart.addingSeconds(kTtl - 0.001);
    EXPECT_EQ(cache.memoryLookup(kAna), Lookup::hit(kPhoto));
    fixture.now = kStart.addingSeconds(kTtl);
    EXPECT_EQ(cache.memoryLookup(kAna), Lookup::miss());
    // The failed lookup also removed the expired entry, so nothing is left to count.
    EXPECT_EQ(cache.memoryCount(), 0);
}

TEST(PersonPhotoCache, FilesAreWrittenPrivatelyAndDatedByTheStore) {
    CacheFixture fixture;
    PersonPhotoCache& cache = fixture.open();
    cache.store(kPhoto, kAna);
    cache.store(std::nullopt, QStringLiteral("bo@x.com"));
    // The files may be looked at only after this, because the writes run in the background.
    fixture.close();

    const QString file = fixture.fileOf(kAna);
    QFile photo(file);
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), kPhoto);
    // An absence is kept as an empty file, which lets the next run know of it too.
    EXPECT_EQ(QFileInfo(fixture.fileOf(QStringLiteral("bo@x.com"))).size(), 0);
    // The date comes from the cache's clock, not from the moment of writing. Later runs work out
    // the age from it.
    EXPECT_EQ(modificationDate(file), kStart);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(fixture.directory()), 0700u);
    EXPECT_EQ(modeOf(QFileInfo(fixture.directory()).absolutePath()), 0700u);
    // Nothing else is left in the folder: no temporary files, no index.
    EXPECT_EQ(QDir(fixture.directory())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              2);
}

TEST(PersonPhotoCache, TheNextRunReadsPhotosAndAbsencesFromTheFiles) {
    CacheFixture fixture;
    PersonPhotoCache& first = fixture.open();
    first.store(kPhoto, kAna);
    first.store(std::nullopt, QStringLiteral("bo@x.com"));
    first.store(QByteArray(), QStringLiteral("cy@x.com"));
    fixture.close();

    fixture.now = kStart.addingSeconds(60);
    PersonPhotoCache& second = fixture.open();
    // A new run starts with empty memory, and memoryLookup never turns to the files.
    EXPECT_EQ(second.memoryLookup(kAna), Lookup::miss());
    EXPECT_EQ(fixture.lookup(QStringLiteral("Ana@X.com ")), Lookup::hit(kPhoto));
    EXPECT_EQ(fixture.lookup(QStringLiteral("bo@x.com")), Lookup::hit(std::nullopt));
    // An empty photo and an absence look alike on disk.
    EXPECT_EQ(fixture.lookup(QStringLiteral("cy@x.com")), Lookup::hit(std::nullopt));
    EXPECT_EQ(fixture.lookup(QStringLiteral("dee@x.com")), Lookup::miss());
    // What came from disk is in memory now, still aged from the first store.
    EXPECT_EQ(second.memoryLookup(kAna), Lookup::hit(kPhoto));
    // The entry was read from disk at 60 seconds, but its age counts from kStart. Counting from
    // the read would keep it alive 60 seconds too long.
    fixture.now = kStart.addingSeconds(kTtl);
    EXPECT_EQ(second.memoryLookup(kAna), Lookup::miss());
}

TEST(PersonPhotoCache, AnExpiredFileIsAMissAndStaysUntilThePrune) {
    CacheFixture fixture;
    PersonPhotoCache& first = fixture.open();
    first.store(kPhoto, kAna);
    fixture.close();

    // The file is now exactly one time to live old. A lookup neither returns it, nor loads it into
    // memory, nor deletes it.
    fixture.now = kStart.addingSeconds(kTtl);
    fixture.open();
    EXPECT_EQ(fixture.lookup(kAna), Lookup::miss());
    EXPECT_TRUE(QFileInfo::exists(fixture.fileOf(kAna)));
    EXPECT_EQ(fixture.cache->memoryCount(), 0);
}

TEST(PersonPhotoCache, ForgetMissingDropsAbsencesFromMemoryButTheirFilesStillAnswer) {
    CacheFixture fixture;
    PersonPhotoCache& first = fixture.open();
    first.store(std::nullopt, kAna);
    first.store(kPhoto, QStringLiteral("bo@x.com"));
    fixture.close();

    // The first run left the files behind; storing again here fills the memory of the new cache,
    // so both layers hold both answers before forgetMissing.
    PersonPhotoCache& cache = fixture.open();
    cache.store(std::nullopt, kAna);
    cache.store(kPhoto, QStringLiteral("bo@x.com"));
    cache.forgetMissing();
    EXPECT_EQ(cache.memoryLookup(kAna), Lookup::miss());
    EXPECT_EQ(cache.memoryLookup(QStringLiteral("bo@x.com")), Lookup::hit(kPhoto));
    // With the memory entry gone, lookup falls through to the empty file and finds the absence
    // again.
    EXPECT_EQ(fixture.lookup(kAna), Lookup::hit(std::nullopt));
}

TEST(PersonPhotoCache, AStoreMadeWhileTheFileIsReadWins) {
    CacheFixture fixture;
    PersonPhotoCache& first = fixture.open();
    first.store(std::nullopt, kAna);
    fixture.close();

    fixture.now = kStart.addingSeconds(60);
    PersonPhotoCache& cache = fixture.open();
    // The file still says there is no photo. If the finished read overwrote memory, the photo
    // stored on the next line would be lost, so the waiting lookup has to return the newer entry.
    auto reading = cache.lookup(kAna); // suspended on the file read
    cache.store(kPhoto, kAna);
    EXPECT_EQ(*waitForOutcome(std::move(reading)).value, Lookup::hit(kPhoto));
    EXPECT_EQ(cache.memoryLookup(kAna), Lookup::hit(kPhoto));
}

TEST(PersonPhotoCache, TrimmingDropsExpiredEntriesFirstThenTheOldestStored) {
    struct Case {
        const char* name;
        int expired; // entries stored a time-to-live before the others
        int fresh;
        qsizetype countAfter;
        bool oldestFreshKept;
    } cases[] = {
        {"all fresh: exactly the oldest goes", 0, 300, 300, false},
        {"expired ones go first, and nothing more", 2, 299, 300, true},
    };
    for (const Case& c : cases) {
        // Trimming is the memory layer's alone.
        Date now = kStart.addingSeconds(-kTtl);
        // The lambda reads the local now, which is declared before the cache and so outlives it.
        PersonPhotoCache cache(std::nullopt, kTtl, 300, [&now] { return now; });
        for (int index = 0; index < c.expired; ++index)
            cache.store(kPhoto, QStringLiteral("old%1@x.com").arg(index));
        for (int index = 0; index < c.fresh; ++index) {
            // One second between stores gives each entry its own age, which makes p0 the single
            // oldest.
            now = kStart.addingSeconds(index);
            cache.store(kPhoto, QStringLiteral("p%1@x.com").arg(index));
        }
        // First case: 300 fresh entries and the new one make 301, one over the cap, so p0 goes.
        // Second case: the two old entries have expired, and without them 299 plus the new one is
        // exactly 300, so p0 stays.
        now = kStart.addingSeconds(1000);
        cache.store(kPhoto, QStringLiteral("new@x.com"));

        EXPECT_EQ(cache.memoryCount(), c.countAfter) << c.name;
        EXPECT_EQ(cache.memoryLookup(QStringLiteral("p0@x.com")).isHit(), c.oldestFreshKept)
            << c.name;
        EXPECT_TRUE(cache.memoryLookup(QStringLiteral("p1@x.com")).isHit()) << c.name;
        EXPECT_TRUE(cache.memoryLookup(QStringLiteral("new@x.com")).isHit()) << c.name;
    }
}

TEST(PersonPhotoCache, ReadsFromDiskMayGoPastTheCapUntilTheNextStore) {
    CacheFixture fixture;
    PersonPhotoCache& first = fixture.open();
    for (int index = 0; index < 3; ++index) {
        fixture.now = kStart.addingSeconds(index);
        first.store(kPhoto, QStringLiteral("p%1@x.com").arg(index));
    }
    fixture.close();

    // The cap is now two while three files exist. Lookups add what they read without trimming,
    // which gives three; the store then adds a fourth entry and trims down to two.
    PersonPhotoCache& cache = fixture.open(2);
    for (int index = 0; index < 3; ++index)
        fixture.lookup(QStringLiteral("p%1@x.com").arg(index));
    EXPECT_EQ(cache.memoryCount(), 3);
    cache.store(kPhoto, QStringLiteral("new@x.com"));
    EXPECT_EQ(cache.memoryCount(), 2);
}

TEST(PersonPhotoCache, TheFirstStorePrunesExpiredCacheFilesAndNothingElse) {
    CacheFixture fixture;
    // Exactly one time to live before kStart, so files with this date have just expired. The fresh
    // one is a single second younger and survives.
    const Date old = kStart.addingSeconds(-kTtl);
    const QString expiredKey = PersonPhotoCache::key(QStringLiteral("gone@x.com"));
    const QString freshKey = PersonPhotoCache::key(QStringLiteral("kept@x.com"));
    fixture.writeFile(expiredKey, kPhoto, old);
    fixture.writeFile(freshKey, kPhoto, old.addingSeconds(1));
    fixture.writeFile(QStringLiteral("notes.txt"), "mine", old);
    // Keys are lower-case hex, so the same text in upper case is not taken for a cache file,
    // however old it is.
    fixture.writeFile(expiredKey.toUpper(), "not a name the cache makes", old);
    QDir().mkpath(fixture.directory() + u'/' + PersonPhotoCache::key(QStringLiteral("dir")));

    fixture.open().store(kPhoto, kAna);
    // Pruning runs in the background as well, and closing waits for it.
    fixture.close();

    EXPECT_FALSE(QFileInfo::exists(fixture.directory() + u'/' + expiredKey));
    for (const QString& kept : {freshKey, QStringLiteral("notes.txt"), expiredKey.toUpper(),
                                PersonPhotoCache::key(QStringLiteral("dir"))})
        EXPECT_TRUE(QFileInfo::exists(fixture.directory() + u'/' + kept)) << kept.toStdString();
}

TEST(PersonPhotoCache, OnlyTheFirstStoreOfACacheScansTheFolder) {
    CacheFixture fixture;
    PersonPhotoCache& cache = fixture.open();
    cache.store(kPhoto, kAna);
    // Fresh for the scan of the first store, whenever it runs; expired by the second.
    const QString laterKey = PersonPhotoCache::key(QStringLiteral("later@x.com"));
    // At kStart this file is ten seconds short of expiring; at the second store, 20 seconds on, it
    // is ten seconds past it. That it survives shows the second store did not scan.
    fixture.writeFile(laterKey, kPhoto, kStart.addingSeconds(10 - kTtl));
    fixture.now = kStart.addingSeconds(20);
    cache.store(kPhoto, QStringLiteral("bo@x.com"));
    fixture.close();
    EXPECT_TRUE(QFileInfo::exists(fixture.directory() + u'/' + laterKey));
}

TEST(PersonPhotoCache, PruneCountsTheFilesItRemoved) {
    CacheFixture fixture;
    for (const char* email : {"a@x.com", "b@x.com"})
        fixture.writeFile(PersonPhotoCache::key(QString::fromLatin1(email)), kPhoto,
                          kStart.addingSeconds(-kTtl));
    // The files go in the first call, so the second finds none. A folder that does not exist
    // counts as zero and is no failure.
    EXPECT_EQ(PersonPhotoCache::pruneExpiredFiles(fixture.directory(), kTtl, kStart), 2);
    EXPECT_EQ(PersonPhotoCache::pruneExpiredFiles(fixture.directory(), kTtl, kStart), 0);
    EXPECT_EQ(PersonPhotoCache::pruneExpiredFiles(fixture.root.path() + QStringLiteral("/none"),
                                                  kTtl, kStart),
              0);
}

TEST(PersonPhotoCache, AFileThatIsNoRegularFileOrTooLargeIsAMiss) {
    CacheFixture fixture;
    fixture.writeFile(QStringLiteral("target"), kPhoto, kStart);
    // The link has the right name and points to a valid, fresh photo, so only its being a link can
    // make it a miss.
    ASSERT_TRUE(QFile::link(fixture.directory() + QStringLiteral("/target"), fixture.fileOf(kAna)));
    fixture.writeFile(PersonPhotoCache::key(QStringLiteral("big@x.com")),
                      QByteArray(5 * 1024 * 1024, 'x'), kStart);
    fixture.open();
    EXPECT_EQ(fixture.lookup(kAna), Lookup::miss());
    EXPECT_EQ(fixture.lookup(QStringLiteral("big@x.com")), Lookup::miss());

    // Storing replaces neither the link nor what it points to.
    fixture.cache->store(QByteArray("new"), kAna);
    // Waits for the attempted write, so that the target is read only after the store is done with
    // the folder.
    fixture.close();
    QFile target(fixture.directory() + QStringLiteral("/target"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), kPhoto);
}

TEST(PersonPhotoCache, WithoutAFolderTheCacheLivesInMemoryOnly) {
    Date now = kStart;
    auto cache =
        std::make_shared<PersonPhotoCache>(std::nullopt, kTtl, 300, [&now] { return now; });
    // Without a folder there is no path either, and lookup has to answer from memory alone, with
    // the same expiry.
    EXPECT_EQ(cache->filePath(kAna), std::nullopt);
    cache->store(kPhoto, kAna);
    EXPECT_EQ(*waitForOutcome(cache->lookup(kAna)).value, Lookup::hit(kPhoto));
    now = kStart.addingSeconds(kTtl);
    EXPECT_EQ(*waitForOutcome(cache->lookup(kAna)).value, Lookup::miss());
}

TEST(PersonPhotoCache, DefaultFolderIsUnderTheUsersCacheHome) {
    QTemporaryDir home;
    const QByteArray cacheHome = QFile::encodeName(home.path());
    orvo::test::ScopedEnvironment environment{{"XDG_CACHE_HOME", cacheHome.constData()}};
    EXPECT_EQ(PersonPhotoCache::defaultDirectory(),
              home.path() + QStringLiteral("/com.mavelin.orvo.agenda/photos"));
    // Asking for the default folder only works out the path; nothing is created on disk.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/com.mavelin.orvo.agenda")));
}
