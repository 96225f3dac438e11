#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace orvo::core {

// Participants' photos and known absences, by e-mail address, for a fixed time-to-live: a
// map in memory, and one file per person named by the address's SHA-256 (an empty file for
// a known absence, dated when the entry was stored). Answers come from memory whenever
// possible; the files are read and written off the main thread, and file errors only ever
// turn into misses.
//
// Make it with std::make_shared: a running lookup keeps it alive. Destroying it waits for
// the file writes still queued. Main thread only, apart from the type-level functions.
class PersonPhotoCache : public std::enable_shared_from_this<PersonPhotoCache> {
public:
    using Clock = std::function<platform::Date()>;

    // What the cache knows of an address: a fresh entry (the photo, or none when the person
    // has none), or nothing.
    class Lookup {
    public:
        static Lookup hit(std::optional<QByteArray> photo) {
            return Lookup(true, std::move(photo));
        }
        static Lookup miss() { return Lookup(false, std::nullopt); }

        bool isHit() const { return hit_; }
        // The photo of a hit; none for a known absence and for a miss.
        const std::optional<QByteArray>& photo() const { return photo_; }

        friend bool operator==(const Lookup&, const Lookup&) = default;

    private:
        Lookup(bool hit, std::optional<QByteArray> photo) : hit_(hit), photo_(std::move(photo)) {}
        bool hit_;
        std::optional<QByteArray> photo_;
    };

    // `directory` none keeps the cache in memory only. The clock reads the system time
    // unless another is given. Touches no file.
    PersonPhotoCache(std::optional<QString> directory, double ttlSeconds,
                     qsizetype maxMemoryEntries, Clock clock = {});
    ~PersonPhotoCache();
    PersonPhotoCache(const PersonPhotoCache&) = delete;
    PersonPhotoCache& operator=(const PersonPhotoCache&) = delete;

    // $XDG_CACHE_HOME/com.mavelin.orvo.agenda/photos, worked out on each call and not
    // created; none when the cache home is not an absolute path.
    static std::optional<QString> defaultDirectory();
    // The lower-case hexadecimal SHA-256 of the address lower-cased and then trimmed of
    // blanks (not line breaks): 64 characters.
    static QString key(const QString& email);
    // The file of the address; none without a directory.
    std::optional<QString> filePath(const QString& email) const;
    // Expired entries count until something removes them.
    qsizetype memoryCount() const { return memory_.size(); }

    // Memory only, at once: what a view can show in its first frame.
    Lookup memoryLookup(const QString& email);
    // Memory, then the file.
    QCoro::Task<Lookup> lookup(QString email);
    // Remembers the photo, or that there is none, in memory at once and in the file soon
    // after. The first store also clears expired files out of the folder.
    void store(std::optional<QByteArray> photo, const QString& email);
    // Forgets the known absences kept in memory (after a permission was granted); their
    // files stay and answer again until they expire.
    void forgetMissing();

    // Removes the cache files of the folder (names of 64 hexadecimal digits) that are
    // `ttlSeconds` old or older; anything else is left alone. Returns how many went. Any
    // thread.
    static int pruneExpiredFiles(const QString& directory, double ttlSeconds, platform::Date now);

private:
    struct Entry {
        platform::Date date; // when it was stored, which also dates its file
        std::optional<QByteArray> photo;
    };
    struct StoredFile {
        platform::Date date;
        QByteArray content;
    };

    static std::optional<StoredFile> readFreshFile(const QString& path, double ttlSeconds,
                                                   platform::Date now);
    static void writeFile(const QString& directory, const QString& path, const QByteArray& content,
                          platform::Date date);

    bool isFresh(const Entry& entry, platform::Date now) const;
    void trimMemory(platform::Date now);

    std::optional<QString> directory_;
    double ttl_;
    Clock clock_;
    qsizetype maxMemoryEntries_;
    QHash<QString, Entry> memory_;
    bool didPruneDisk_ = false;
    // One low-priority thread, so that writes of the cache land in the order they were made.
    std::unique_ptr<QThreadPool> fileJobs_;
};

} // namespace orvo::core
