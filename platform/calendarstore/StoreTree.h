#pragma once

#include "platform/calendarstore/Account.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/MalformedFile.h"
#include "platform/calendarstore/StoreCalendar.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// One .ics file as the store last saw it, with its parsed item once something needed it.
struct CachedFile {
    QString id;
    QString path;
    FileSignature signature;
    std::shared_ptr<const ItemFile> item;
    std::optional<QString> problem;
};

struct CachedCalendar {
    StoreCalendar info;
    QString path;
    std::map<QString, CachedFile> files;  // by file name
};

struct CachedAccount {
    Account info;
    QString path;
    std::map<QString, CachedCalendar> calendars;  // by folder name
};

// The store's picture of its folder tree: accounts, calendars and item files with their
// signatures, and the items parsed from them. Rescanning a folder compares what is there
// with this picture, so a change is found by its signature alone and only the files that
// changed are parsed again. Not thread-safe: the store holds its lock around every call.
class StoreTree {
public:
    StoreTree(QString root, std::int64_t maximumFileSize);

    const QString& root() const { return root_; }

    // Reads the whole tree (folders and signatures; no item is parsed).
    void scanAll();
    // Notes that something changed at this path (a folder or a file in it).
    void markChanged(const QString& path);
    bool hasPendingChanges() const { return !dirty_.isEmpty(); }
    // Rescans the folders noted as changed; true when anything differs from before.
    bool rescanChanged();

    const std::map<QString, CachedAccount>& accounts() const { return accounts_; }
    CachedCalendar* calendar(const QString& id);
    CachedFile* file(const QString& id);

    // The parsed item of a file, parsing it now if need be; null for a malformed file,
    // which is then recorded with its reason.
    std::shared_ptr<const ItemFile> itemOf(CachedFile& file);

    // Looks at the file itself (one stat): when it changed since it was parsed, the parsed
    // item is dropped. True when it changed.
    bool revalidate(CachedFile& file);

    // After the store's own write: the file as it now is, parsed from what was written.
    void recordWrite(const QString& calendarId, const QString& fileName, const FileSignature& signature,
                     std::shared_ptr<const ItemFile> item);
    void recordRemoval(const QString& calendarId, const QString& fileName);

    std::vector<MalformedFile> malformedFiles();

    // Every folder and file the tree holds, for the watcher; and those added since the last
    // call.
    QStringList watchedPaths() const;
    QStringList takeNewPaths();

private:
    bool rescanRoot();
    bool rescanAccount(CachedAccount& account);
    bool rescanCalendar(CachedCalendar& calendar);
    CachedAccount loadAccount(const QString& name);
    CachedCalendar loadCalendar(const CachedAccount& account, const QString& name);
    StoreCalendar readCalendarInfo(const QString& accountId, const QString& name, const QString& path) const;
    Account readAccountInfo(const QString& name, const QString& path) const;
    void noteNewPath(const QString& path) { newPaths_.append(path); }

    QString root_;
    std::int64_t maximumFileSize_;
    std::map<QString, CachedAccount> accounts_;
    QSet<QString> dirty_;
    QStringList newPaths_;
};

} // namespace orvo::platform::calendarstore
