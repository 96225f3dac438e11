#pragma once

#include "platform/calendarstore/Account.h"
#include "platform/calendarstore/EventWindowCache.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/MalformedFile.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreCatalog.h"
#include "platform/calendarstore/StoreIndex.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::platform::calendarstore {

// One .ics file as the store last saw it, with its parsed item once something needed it.
struct CachedFile {
    QString id;
    QString path;
    FileSignature signature;
    std::shared_ptr<const ItemFile> item;
    std::optional<QString> problem;
    // What the index, or a look at the file, told of this version of it before it was parsed.
    std::optional<IndexEntry> known;
    // The windows read from the parsed item; made with it.
    std::shared_ptr<EventWindowCache> windows;
};

struct CachedCalendar {
    QString name;
    StoreCalendar info;
    QString path;
    // Without a `components` file the folder holds the kinds its files hold.
    bool kindsFromFiles = false;
    std::map<QString, CachedFile> files;  // by file name
};

struct CachedAccount {
    QString name;
    Account info;
    QString path;
    std::map<QString, CachedCalendar> calendars;  // by folder name
};

// Where a file stands in the tree: the names of its account folder, calendar folder and file.
struct FileKey {
    QString account;
    QString calendar;
    QString file;
};

// A file read and parsed away from the tree, to be handed back with `adopt`.
struct ParsedItem {
    // None when the file was gone.
    std::optional<FileSignature> signature;
    std::shared_ptr<const ItemFile> item;
    std::optional<QString> problem;
};

// The store's picture of its folder tree: accounts, calendars and item files with their
// signatures, and the items parsed from them. Rescanning a folder compares what is there
// with this picture, so a change is found by its signature alone and only the files that
// changed are parsed again. It keeps the index of the files' spans up to date as well.
//
// Two layouts are read, also side by side: account folders holding calendar folders, and
// calendar folders directly in the root (they belong to the root's own account "."). A
// symbolic link to a folder counts as that folder unless it leads back into the store.
//
// Not thread-safe: the store holds its lock around every call. Parsing happens outside
// (`parse`), so that the lock is never held for long.
class StoreTree {
public:
    StoreTree(QString root, std::int64_t maximumFileSize, QString indexPath);

    const QString& root() const { return root_; }

    // Reads the whole tree (folders and signatures; no item is parsed) and the index.
    void scanAll();
    // Notes that something changed at this path (a folder or a file in it).
    void markChanged(const QString& path);
    bool hasPendingChanges() const { return !dirty_.isEmpty(); }
    // Rescans the folders noted as changed; true when anything differs from before.
    bool rescanChanged();

    const std::map<QString, CachedAccount>& accounts() const { return accounts_; }
    CachedCalendar* calendar(const QString& id);
    CachedFile* file(const QString& id);
    StoreCatalog catalog() const;

    using FileReader =
        std::function<std::optional<ReadFile>(const QString& path, std::int64_t limit, ReadFailure* failure)>;
    // Reads (through `reader`, or from disk) and parses one file; safe from any thread,
    // without the tree. What the index knew of the file spares working its span out again
    // when the file is still that version.
    static ParsedItem parse(const QString& path, std::int64_t maximumFileSize, const FileReader& reader,
                            const std::optional<IndexEntry>& known = std::nullopt);
    CachedFile* file(const FileKey& key);
    // Takes in what `parse` made of the file, unless the file changed meanwhile; answers the
    // window cache of the item taken in (none when it was not).
    std::shared_ptr<EventWindowCache> adopt(const FileKey& key, const FileSignature& seen, ParsedItem parsed);

    // A parsed file whose rules turned out too costly to expand: from now on it is skipped and
    // reported like a malformed file, until it changes. Nothing happens when the tree no
    // longer holds the item that was expanded.
    void skipUnexpandable(const FileKey& key, const ItemFile* expanded, const QString& reason);

    // Looks at the file itself (one stat): when it changed since it was parsed, the parsed
    // item is dropped. True when it changed.
    bool revalidate(CachedFile& file);

    // After the store's own write: the file as it now is, parsed from what was written.
    void recordWrite(const QString& calendarId, const QString& fileName, const FileSignature& signature,
                     std::shared_ptr<const ItemFile> item);
    void recordRemoval(const QString& calendarId, const QString& fileName);

    // The files found malformed so far.
    std::vector<MalformedFile> knownMalformedFiles() const;

    // The index as it now is, when it changed since it was last taken.
    std::optional<IndexEntries> takeChangedIndex();
    const QString& indexPath() const { return indexPath_; }

    // Every folder the tree holds, for the watcher (a watch on a folder covers its files);
    // and those added since the last call.
    QStringList watchedPaths() const;
    QStringList takeNewPaths();

private:
    // A folder found in another, to be taken in: where it is and, for one the tree does not
    // hold yet, what the look into it found (it is loaded from that, not opened again).
    struct FoundFolder {
        QString path;
        std::optional<DirectoryListing> listing;
    };
    // Whether the tree already holds this folder (by name) at this path.
    using KnownFolder = std::function<bool(const QString& name, const QString& path)>;

    bool rescanRoot();
    bool syncAccounts(const std::map<QString, FoundFolder>& folders);
    bool syncRootCalendars(const std::map<QString, FoundFolder>& collections);
    bool rescanAccount(CachedAccount& account);
    bool syncCalendars(CachedAccount& account, const std::map<QString, FoundFolder>& folders);
    bool rescanCalendar(CachedCalendar& calendar, const DirectoryListing& listing);
    static bool holdsCalendars(const DirectoryListing& listing);
    // The folders of `parent` (as `listing` found them) that the tree may take in, by name.
    // One it holds already (`isKnown`) is passed on unopened, its own rescans look into it; a
    // new one is looked into once, and left out when that fails. What is left out is logged
    // with its reason, once.
    std::map<QString, FoundFolder> foldersIn(const QString& parent, const DirectoryListing& listing,
                                             const KnownFolder& isKnown);
    // An account (no calendar name) or calendar the tree held whose folder can no longer be
    // read: logged and dropped.
    void leaveOutUnreadable(const QString& accountName, const QString& calendarName,
                            const QString& problem);
    void forgetCalendar(const CachedCalendar& calendar);
    void forgetAccount(std::map<QString, CachedAccount>::iterator account);
    std::optional<IndexEntry> indexed(const QString& id, const FileSignature& signature) const;
    // `listing`: the account folder's, when it was looked into already.
    CachedAccount loadAccount(const QString& name, const QString& path,
                              const DirectoryListing* listing);
    CachedCalendar loadCalendar(const CachedAccount& account, const QString& name,
                                const FoundFolder& found);
    bool isUsableLink(const DirectoryEntry& entry) const;
    bool updateKinds(CachedCalendar& calendar);
    std::optional<ItemComponent::Kind> kindOf(CachedFile& file);
    void forgetFile(const CachedFile& file);
    void rememberParsed(CachedFile& file);
    bool readDefaults();
    StoreCalendar readCalendarInfo(const QString& accountId, const QString& name, const QString& path,
                                   bool& kindsFromFiles) const;
    Account readAccountInfo(const QString& name, const QString& path) const;
    void noteNewPath(const QString& path) { newPaths_.append(path); }
    // Logs why a file or folder is left out, once for as long as it stays left out for that
    // reason; `settleSkips` forgets the entries of a folder no longer left out.
    void reportSkip(const QString& path, const QString& reason);
    void settleSkips(const QString& folder, const QSet<QString>& skippedNow);
    // Why a folder found in another is not taken in, from its entry alone; none when it may be.
    std::optional<QString> folderSkipReason(const DirectoryEntry& entry) const;
    static QString unreadableReason(const QString& problem);

    QString root_;
    QString canonicalRoot_;
    std::int64_t maximumFileSize_;
    QString indexPath_;
    std::map<QString, CachedAccount> accounts_;
    // Each calendar and account folder, by the path the watcher reports: account and
    // calendar folder names (none for an account).
    QHash<QString, std::pair<QString, QString>> folders_;
    QString defaultEventCalendar_;
    QString defaultReminderCalendar_;
    IndexEntries index_;
    bool indexChanged_ = false;
    QSet<QString> dirty_;
    // What was logged as left out, by path: the reason.
    QHash<QString, QString> reportedSkips_;
    QStringList newPaths_;
};

} // namespace orvo::platform::calendarstore
