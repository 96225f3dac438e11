/*
 * Keeps the store's folders in memory as accounts, calendars and files, and brings them up to date
 * with the disk. scanAll() builds the tree; markChanged() collects folders, and rescanChanged()
 * then looks at those again. Item contents are read apart from the tree: parse() works from a
 * path, and adopt() takes its result in if the file is still the one that was seen. accounts_, the
 * path lookup folders_ and index_ must agree, so whatever a rescan drops goes through the forget
 * methods before it is erased.
 */
#include "platform/calendarstore/StoreTree.h"

#include "platform/calendarstore/EventAvailability.h"
#include "platform/calendarstore/StoreIdentifier.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <limits>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(storeLog, "orvo.calendarstore")

bool isItemFileName(const QString& name) {
    return name.endsWith(QLatin1String(".ics")) && StoreIdentifier::isAcceptableName(name);
}

// An item file the store cannot name, reported rather than passed over in silence.
std::optional<QString> unusableNameOf(const DirectoryEntry& entry) {
    if (!entry.nameIsText)
        return QStringLiteral("the file's name is not UTF-8 text");
    if (!StoreIdentifier::isAcceptableName(entry.name))
        return QStringLiteral("the file's name holds a control character or a separator");
    return std::nullopt;
}

// Wider than isItemFileName(): a name that no id can express still counts here, so that
// rescanCalendar() can report it. Hidden files are passed over without a word.
bool looksLikeItemFile(const DirectoryEntry& entry) {
    return !entry.isDirectory && entry.name.endsWith(QLatin1String(".ics")) && !entry.name.startsWith(u'.');
}

// Why a folder's name cannot lead back to it; none when it can.
std::optional<QString> unusableFolderNameOf(const DirectoryEntry& entry) {
    if (!StoreIdentifier::isAcceptableName(entry.name))
        return QStringLiteral("the folder's name holds a control character or a separator");
    if (!entry.nameIsText)
        return QStringLiteral("the folder's name is not UTF-8 text");
    return std::nullopt;
}

// For the folder "/s/work", "/s/work/a.ics" is a direct child. "/s/work/x/a.ics" is not, because
// another separator follows, and neither is "/s/workshop", because the separator is part of the
// prefix.
bool isDirectChild(const QString& path, const QString& folder) {
    return path.startsWith(folder + u'/') && path.indexOf(u'/', folder.size() + 1) < 0;
}

// A flag file: present and not saying "false", "0" or "no".
bool readFlag(const QString& path) {
    const auto text = readSmallTextFile(path);
    if (!text)
        return false;
    const QString value = text->toLower();
    return value != QLatin1String("false") && value != QLatin1String("0") && value != QLatin1String("no");
}

std::optional<QString> readColor(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$"));
    auto text = readSmallTextFile(path);
    if (!text || !pattern.match(*text).hasMatch())
        return std::nullopt;
    // One letter case makes "#a1b2c3" and "#A1B2C3" equal, so rewriting the file in the other case
    // is no change to the calendar.
    return text->toUpper();
}

QStringList tokensOf(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

unsigned readAvailabilities(const QString& path) {
    const auto text = readSmallTextFile(path);
    if (!text)
        return AvailabilityMask::all;
    // A missing file allows everything, but a file that is there starts from nothing: "busy, free"
    // sets two bits, and a file with no known word leaves none. Unknown words are passed over.
    unsigned mask = AvailabilityMask::none;
    for (const QString& token : tokensOf(*text)) {
        if (token == QLatin1String("busy"))
            mask |= AvailabilityMask::busy;
        else if (token == QLatin1String("free"))
            mask |= AvailabilityMask::free;
        else if (token == QLatin1String("tentative"))
            mask |= AvailabilityMask::tentative;
        else if (token == QLatin1String("unavailable"))
            mask |= AvailabilityMask::unavailable;
    }
    return mask;
}

QString child(const QString& folder, const QString& name) { return folder + u'/' + name; }

// The kind of the first item component a file holds, from its text alone.
std::optional<ItemComponent::Kind> kindInText(const QByteArray& contents) {
    const QByteArray upper = contents.toUpper();
    const qsizetype event = upper.indexOf("BEGIN:VEVENT");
    const qsizetype reminder = upper.indexOf("BEGIN:VTODO");
    if (event < 0 && reminder < 0)
        return std::nullopt;
    // The component that starts first decides: with a VTODO at byte 40 and a VEVENT at byte 900
    // the file is a reminder.
    if (reminder < 0 || (event >= 0 && event < reminder))
        return ItemComponent::Kind::event;
    return ItemComponent::Kind::reminder;
}

// The same extremes that IndexEntry::hasKnownSpan() tests for. An entry with this span tells the
// kind of a file but cannot rule it out of any window.
constexpr WallBounds unknownSpan{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};

} // namespace

// The root is cleaned because other paths are built by adding "/" and a name to it, and are
// compared with it as plain text.
StoreTree::StoreTree(QString root, std::int64_t maximumFileSize, QString indexPath)
    : root_(QDir::cleanPath(std::move(root))), maximumFileSize_(maximumFileSize), indexPath_(std::move(indexPath)) {}

// Builds the tree anew. The resolved root and the index must be in place before rescanRoot():
// links are judged against the one, and each file found is looked up in the other. reportedSkips_
// is kept, so a new scan does not repeat warnings already given.
void StoreTree::scanAll() {
    accounts_.clear();
    folders_.clear();
    dirty_.clear();
    canonicalRoot_ = QFileInfo(root_).canonicalFilePath();
    index_ = indexPath_.isEmpty() ? IndexEntries() : StoreIndex::read(indexPath_, root_);
    noteNewPath(root_);
    rescanRoot();
    // Entries of files that are no longer there are dropped.
    QSet<QString> present;
    for (const auto& [accountName, account] : accounts_)
        for (const auto& [calendarName, calendar] : account.calendars)
            for (const auto& [fileName, file] : calendar.files)
                present.insert(file.id);
    // erase() gives the next position, so the loop must not step on as well. The flag makes
    // takeChangedIndex() hand out the shortened index.
    for (auto it = index_.begin(); it != index_.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            it = index_.erase(it);
            indexChanged_ = true;
        }
    }
}

StoreCalendar StoreTree::readCalendarInfo(const QString& accountId, const QString& name, const QString& path,
                                          bool& kindsFromFiles) const {
    StoreCalendar info;
    info.accountId = accountId;
    info.id = accountId + u'/' + StoreIdentifier::encodeName(name);
    // value_or() covers a missing file and the test after it an empty one; both fall back to the
    // folder's name.
    info.title = readSmallTextFile(child(path, QStringLiteral("displayname"))).value_or(name);
    if (info.title.isEmpty())
        info.title = name;
    info.color = readColor(child(path, QStringLiteral("color")));
    // Without a `components` file both kinds keep their default here, and the flag tells the
    // caller to work them out with updateKinds(). A `components` file settles them, even if it
    // names neither.
    kindsFromFiles = true;
    if (auto components = readSmallTextFile(child(path, QStringLiteral("components")))) {
        const QStringList tokens = tokensOf(*components);
        info.allowsEvents = tokens.contains(QLatin1String("vevent"));
        info.allowsReminders = tokens.contains(QLatin1String("vtodo"));
        kindsFromFiles = false;
    }
    info.isSubscribed = readFlag(child(path, QStringLiteral("subscribed")));
    info.allowsContentModifications = !readFlag(child(path, QStringLiteral("readonly")));
    info.supportedAvailabilities = readAvailabilities(child(path, QStringLiteral("availability")));
    return info;
}

Account StoreTree::readAccountInfo(const QString& name, const QString& path) const {
    Account info;
    info.id = StoreIdentifier::encodeName(name);
    // "." would be no title to show, so the root's account takes the name of the root folder:
    // "/data/agenda" gives "agenda".
    const QString fallbackTitle = name == StoreIdentifier::rootAccountName() ? QFileInfo(path).fileName() : name;
    info.title = readSmallTextFile(child(path, QStringLiteral("displayname"))).value_or(fallbackTitle);
    if (info.title.isEmpty())
        info.title = fallbackTitle;
    // An unknown word makes the account local; without the file the type keeps the default Account
    // gives it.
    if (auto type = readSmallTextFile(child(path, QStringLiteral("type"))))
        info.type = accountTypeFromRaw(type->toLower()).value_or(AccountType::local);
    if (auto email = readSmallTextFile(child(path, QStringLiteral("email"))); email && !email->isEmpty())
        info.email = *email;
    return info;
}

bool StoreTree::readDefaults() {
    const QString event = readSmallTextFile(child(root_, QStringLiteral("default-event-calendar"))).value_or(QString());
    const QString reminder =
        readSmallTextFile(child(root_, QStringLiteral("default-reminder-calendar"))).value_or(QString());
    // Compared before the old values are overwritten. A missing file and an empty one both give an
    // empty id, so going from one to the other is no change.
    const bool changed = event != defaultEventCalendar_ || reminder != defaultReminderCalendar_;
    defaultEventCalendar_ = event;
    defaultReminderCalendar_ = reminder;
    return changed;
}

// A link that leads back into the store (or to the root or above it) would show a calendar
// twice or go round in a loop.
bool StoreTree::isUsableLink(const DirectoryEntry& entry) const {
    if (entry.resolvedPath.isEmpty())
        return true;
    // Targets are resolved paths, so they are compared with the resolved root; that is empty when
    // the root does not exist, and then the plain one serves. With the root "/data/cal", links to
    // "/data/cal/work" and "/data" are refused, while "/data/calendar" passes. "/" needs its own
    // test, since adding a separator would give "//", which no root starts with.
    const QString& target = entry.resolvedPath;
    const QString root = canonicalRoot_.isEmpty() ? root_ : canonicalRoot_;
    return target != root && !target.startsWith(root + u'/') && !root.startsWith(target + u'/') && target != u'/';
}

// An account folder holds calendar folders (or says what account it is); a folder with item
// files, or with nothing that makes it an account, is a calendar.
bool StoreTree::holdsCalendars(const DirectoryListing& listing) {
    // One item file settles it at once as a calendar, even beside folders or a `type` file. An
    // empty folder also ends up as a calendar.
    bool folders = false;
    bool accountFiles = false;
    for (const DirectoryEntry& entry : listing.entries) {
        if (entry.isDirectory)
            folders = folders || StoreIdentifier::isAcceptableName(entry.name);
        else if (isItemFileName(entry.name))
            return false;
        else if (entry.name == QLatin1String("type") || entry.name == QLatin1String("email"))
            accountFiles = true;
    }
    return folders || accountFiles;
}

// Remembers the last reason given for a path, so that repeated rescans log it once; a different
// reason is logged again.
void StoreTree::reportSkip(const QString& path, const QString& reason) {
    const auto found = reportedSkips_.constFind(path);
    if (found != reportedSkips_.cend() && *found == reason)
        return;
    reportedSkips_.insert(path, reason);
    qCWarning(storeLog).noquote() << "skipping" << path << ":" << reason;
}

// Forgets the reports on entries of this folder that are no longer skipped, so that a later
// failure is logged anew. Only direct children are touched, because skippedNow says nothing about
// deeper paths.
void StoreTree::settleSkips(const QString& folder, const QSet<QString>& skippedNow) {
    for (auto it = reportedSkips_.begin(); it != reportedSkips_.end();) {
        if (isDirectChild(it.key(), folder) && !skippedNow.contains(it.key()))
            it = reportedSkips_.erase(it);
        else
            ++it;
    }
}

std::optional<QString> StoreTree::folderSkipReason(const DirectoryEntry& entry) const {
    if (auto name = unusableFolderNameOf(entry))
        return name;
    if (!isUsableLink(entry))
        return QStringLiteral("the link leads back into the calendar folders");
    return std::nullopt;
}

// A folder that cannot be listed would show as a calendar without events and say nothing.
QString StoreTree::unreadableReason(const QString& problem) {
    return QStringLiteral("the folder cannot be read: ") + problem;
}

// Collects the usable folders in a parent by name, each with the path where it really lies. A name
// missing from the result is one the sync methods will drop from the tree, whether the folder is
// gone or was skipped.
std::map<QString, StoreTree::FoundFolder> StoreTree::foldersIn(const QString& parent,
                                                               const DirectoryListing& listing,
                                                               const KnownFolder& isKnown) {
    std::map<QString, FoundFolder> folders;
    QSet<QString> skipped;
    const auto skip = [&](const QString& path, const QString& reason) {
        skipped.insert(path);
        reportSkip(path, reason);
    };
    for (const DirectoryEntry& entry : listing.entries) {
        if (!entry.isDirectory)
            continue;
        // Reports use the path as seen from the parent, which settleSkips() can match; listing
        // uses the link's target, when there is one.
        const QString shown = child(parent, entry.name);
        const QString path = entry.resolvedPath.isEmpty() ? shown : entry.resolvedPath;
        if (auto reason = folderSkipReason(entry)) {
            skip(shown, *reason);
            continue;
        }
        // A folder keeps the part it had; only a new one is looked into.
        if (isKnown && isKnown(entry.name, path)) {
            // Having no listing is the sign of a known folder: rescanRoot() then asks the tree
            // what the folder was instead of judging its contents.
            folders[entry.name] = FoundFolder{path, std::nullopt};
            continue;
        }
        DirectoryListing inside = listDirectory(path, LinkedFolders::include);
        // A folder can vanish between the two listings; that is no problem to report.
        if (inside.missing)
            continue;
        if (inside.problem) {
            skip(shown, unreadableReason(*inside.problem));
            continue;
        }
        folders[entry.name] = FoundFolder{path, std::move(inside)};
    }
    settleSkips(parent, skipped);
    return folders;
}

// For the root's own account only the name, path and info are filled in. Its calendars come from
// syncRootCalendars(), and the root path is handled apart from folders_.
CachedAccount StoreTree::loadAccount(const QString& name, const QString& path,
                                     const DirectoryListing* listing) {
    CachedAccount account;
    account.name = name;
    account.path = path;
    account.info = readAccountInfo(name, path);
    if (name != StoreIdentifier::rootAccountName()) {
        noteNewPath(path);
        // An empty calendar name marks the path as an account folder; rescanChanged() tells the
        // two kinds apart by it.
        folders_.insert(path, {name, QString()});
        const DirectoryListing inside =
            listing ? *listing : listDirectory(path, LinkedFolders::include);
        // No test for known folders is passed, so each usable folder is looked into and the new
        // calendars load from those listings.
        syncCalendars(account, foldersIn(path, inside, {}));
    }
    return account;
}

CachedCalendar StoreTree::loadCalendar(const CachedAccount& account, const QString& name,
                                       const FoundFolder& found) {
    CachedCalendar calendar;
    calendar.name = name;
    calendar.path = found.path;
    // The info must be set before rescanCalendar(), which builds the file ids from the calendar's
    // id and reads the info again with its accountId.
    calendar.info = readCalendarInfo(account.info.id, name, found.path, calendar.kindsFromFiles);
    noteNewPath(found.path);
    folders_.insert(found.path, {account.name, name});
    if (found.listing)
        rescanCalendar(calendar, *found.listing);
    else
        rescanCalendar(calendar, listDirectory(found.path, LinkedFolders::include));
    return calendar;
}

// Clears the path lookup and the index entries of the calendar's files. The calendar itself stays
// in its account until the caller erases it.
void StoreTree::forgetCalendar(const CachedCalendar& calendar) {
    folders_.remove(calendar.path);
    for (const auto& [fileName, file] : calendar.files)
        forgetFile(file);
}

void StoreTree::forgetAccount(std::map<QString, CachedAccount>::iterator account) {
    for (const auto& [calendarName, calendar] : account->second.calendars)
        forgetCalendar(calendar);
    // The path is read from the entry, so this has to come before the erase, after which the
    // iterator is no longer valid.
    folders_.remove(account->second.path);
    accounts_.erase(account);
}

void StoreTree::forgetFile(const CachedFile& file) {
    if (index_.remove(file.id) > 0)
        indexChanged_ = true;
}

// Sorts the folders at the root into accounts and calendars that lie directly there, then syncs
// each group. A folder already in the tree keeps its part without being looked into, so only new
// or moved ones cost a listing.
bool StoreTree::rescanRoot() {
    bool changed = readDefaults();
    const DirectoryListing listing = listDirectory(root_, LinkedFolders::include);
    if (listing.problem)
        reportSkip(root_, unreadableReason(*listing.problem));
    else
        reportedSkips_.remove(root_);
    // This iterator and the tests built on it are used only before the sync calls below, which may
    // erase what they point to.
    const auto rootAccount = accounts_.find(StoreIdentifier::rootAccountName());
    const auto isAccount = [this](const QString& name, const QString& path) {
        const auto known = accounts_.find(name);
        return known != accounts_.end() && known->second.path == path;
    };
    const auto isRootCalendar = [&](const QString& name, const QString& path) {
        if (rootAccount == accounts_.end())
            return false;
        const auto known = rootAccount->second.calendars.find(name);
        return known != rootAccount->second.calendars.end() && known->second.path == path;
    };
    std::map<QString, FoundFolder> accountFolders;
    std::map<QString, FoundFolder> collections;
    const auto found = foldersIn(root_, listing, [&](const QString& name, const QString& path) {
        return isAccount(name, path) || isRootCalendar(name, path);
    });
    for (const auto& [name, folder] : found) {
        // foldersIn() leaves out the listing only for a known account or a known calendar of the
        // root, so what is not an account here is such a calendar.
        const bool account =
            folder.listing ? holdsCalendars(*folder.listing) : isAccount(name, folder.path);
        (account ? accountFolders : collections).emplace(name, folder);
    }
    // The call stands to the left of "||" so that it runs even when a change was already found;
    // the other way round it would be passed over. The rescans below keep to the same order.
    changed = syncAccounts(accountFolders) || changed;
    changed = syncRootCalendars(collections) || changed;
    // The files at the root name the default calendars; any change to them counts.
    return changed || dirty_.contains(root_);
}

// Brings the accounts in line with the folders found. An account with the same name and path is
// left alone, since its contents are looked at when its own folder is marked. The same name at
// another path, as when a link is turned elsewhere, is loaded afresh.
bool StoreTree::syncAccounts(const std::map<QString, FoundFolder>& folders) {
    bool changed = false;
    for (const auto& [name, folder] : folders) {
        auto found = accounts_.find(name);
        if (found != accounts_.end() && found->second.path == folder.path)
            continue;
        if (found != accounts_.end())
            forgetAccount(found);
        accounts_.emplace(
            name, loadAccount(name, folder.path, folder.listing ? &*folder.listing : nullptr));
        changed = true;
    }
    for (auto it = accounts_.begin(); it != accounts_.end();) {
        // The root's account is not among the folders found, so its absence there means nothing;
        // syncRootCalendars() decides whether it stays.
        if (it->first == StoreIdentifier::rootAccountName() || folders.count(it->first)) {
            ++it;
            continue;
        }
        // The iterator moves on before forgetAccount() erases the entry it stood on.
        forgetAccount(it++);
        changed = true;
    }
    return changed;
}

// The root's own account exists only while calendars lie directly in the root: the first one
// brings it in and the loss of the last takes it away.
bool StoreTree::syncRootCalendars(const std::map<QString, FoundFolder>& collections) {
    const QString name = StoreIdentifier::rootAccountName();
    auto found = accounts_.find(name);
    if (collections.empty()) {
        if (found == accounts_.end())
            return false;
        for (const auto& [calendarName, calendar] : found->second.calendars)
            forgetCalendar(calendar);
        // Erased directly after its calendars are forgotten, because the root's account has no
        // entry of its own in folders_.
        accounts_.erase(found);
        return true;
    }
    bool changed = false;
    if (found == accounts_.end()) {
        found = accounts_.emplace(name, loadAccount(name, root_, nullptr)).first;
        changed = true;
    } else if (Account info = readAccountInfo(name, root_); !(info == found->second.info)) {
        found->second.info = std::move(info);
        changed = true;
    }
    return syncCalendars(found->second, collections) || changed;
}

// When the folder cannot be listed, the account is removed from the tree, so the caller must not
// use its reference after this call.
bool StoreTree::rescanAccount(CachedAccount& account) {
    if (account.name == StoreIdentifier::rootAccountName())
        return rescanRoot();
    const DirectoryListing listing = listDirectory(account.path, LinkedFolders::include);
    if (listing.problem) {
        // A copy: the account goes with its name.
        const QString name = account.name;
        leaveOutUnreadable(name, {}, *listing.problem);
        return true;
    }
    // The folder can be listed again, so a later failure is to be logged as a new one.
    reportedSkips_.remove(account.path);
    bool changed = false;
    Account info = readAccountInfo(account.name, account.path);
    if (!(info == account.info)) {
        account.info = std::move(info);
        changed = true;
    }
    const auto isKnown = [&account](const QString& name, const QString& path) {
        const auto known = account.calendars.find(name);
        return known != account.calendars.end() && known->second.path == path;
    };
    return syncCalendars(account, foldersIn(account.path, listing, isKnown)) || changed;
}

// A folder the tree held that can no longer be read is left out, as a new one that cannot be
// read is: the look from its parent that a change of its mode brings takes it in again.
void StoreTree::leaveOutUnreadable(const QString& accountName, const QString& calendarName,
                                   const QString& problem) {
    const auto account = accounts_.find(accountName);
    if (account == accounts_.end())
        return;
    // An empty calendar name stands for the whole account, as in folders_.
    if (calendarName.isEmpty()) {
        reportSkip(account->second.path, unreadableReason(problem));
        forgetAccount(account);
        return;
    }
    auto& calendars = account->second.calendars;
    const auto calendar = calendars.find(calendarName);
    if (calendar == calendars.end())
        return;
    // The report comes first because it reads the path from the entry that is then erased.
    reportSkip(calendar->second.path, unreadableReason(problem));
    forgetCalendar(calendar->second);
    calendars.erase(calendar);
}

// Loads new or moved calendars and drops those no longer found. One that kept its name and path is
// left as it is, so changes to its files come in through rescanCalendar() instead.
bool StoreTree::syncCalendars(CachedAccount& account,
                              const std::map<QString, FoundFolder>& folders) {
    bool changed = false;
    for (const auto& [name, folder] : folders) {
        auto found = account.calendars.find(name);
        if (found != account.calendars.end() && found->second.path == folder.path)
            continue;
        if (found != account.calendars.end()) {
            // The old calendar is forgotten before the new one loads. Both give a file of the same
            // name the same id, so forgetting afterwards could drop index entries just made for
            // the new files.
            forgetCalendar(found->second);
            account.calendars.erase(found);
        }
        account.calendars.emplace(name, loadCalendar(account, name, folder));
        changed = true;
    }
    for (auto it = account.calendars.begin(); it != account.calendars.end();) {
        if (folders.count(it->first)) {
            ++it;
        } else {
            forgetCalendar(it->second);
            it = account.calendars.erase(it);
            changed = true;
        }
    }
    return changed;
}

// An entry counts only for the exact version of the file it was taken from; after a change it is
// treated as absent.
std::optional<IndexEntry> StoreTree::indexed(const QString& id, const FileSignature& signature) const {
    const auto found = index_.constFind(id);
    if (found == index_.cend() || found->signature != signature)
        return std::nullopt;
    return *found;
}

// Compares a fresh listing with the files held: new ones are added, changed ones lose what was
// read from them, and missing ones are dropped. Item contents are not parsed here; at most
// updateKinds() looks at the text of files whose kind is not yet known.
bool StoreTree::rescanCalendar(CachedCalendar& calendar, const DirectoryListing& listing) {
    reportedSkips_.remove(calendar.path);
    bool changed = false;
    bool kindsFromFiles = false;
    StoreCalendar info = readCalendarInfo(calendar.info.accountId, calendar.name, calendar.path, kindsFromFiles);
    calendar.kindsFromFiles = kindsFromFiles;
    std::map<QString, bool> present;
    // Starts with what the listing itself left out; links found below join it, so that both are
    // reported in one place.
    std::vector<SkippedEntry> leftOut = listing.skipped;
    QSet<QString> skipped;
    for (const DirectoryEntry& entry : listing.entries) {
        // Item files are never read through a link, whatever it leads to.
        if (!entry.resolvedPath.isEmpty()) {
            leftOut.push_back({entry.name, symbolicLinkReason()});
            continue;
        }
        if (!looksLikeItemFile(entry))
            continue;
        const std::optional<QString> unusableName = unusableNameOf(entry);
        const QString path = child(calendar.path, entry.name);
        // A file with an unusable name counts as present too. It stays in the tree with its
        // problem, which is how knownMalformedFiles() comes to list it.
        present[entry.name] = true;
        if (unusableName) {
            skipped.insert(path);
            reportSkip(path, *unusableName);
        }
        auto found = calendar.files.find(entry.name);
        if (found == calendar.files.end()) {
            CachedFile file;
            file.id = calendar.info.id + u'/' + StoreIdentifier::encodeName(entry.name);
            file.path = path;
            file.signature = entry.signature;
            // An index entry for this version gives the kind, and perhaps the span, without
            // opening the file.
            file.known = indexed(file.id, file.signature);
            file.problem = unusableName;
            calendar.files.emplace(entry.name, std::move(file));
            changed = true;
        } else if (found->second.signature != entry.signature) {
            CachedFile& file = found->second;
            // The new signature is set first because indexed() below compares with it. The item
            // and the windows belong to the old contents and must go with them.
            file.signature = entry.signature;
            file.item.reset();
            file.problem = unusableName;
            file.windows.reset();
            file.known = indexed(file.id, file.signature);
            changed = true;
        }
    }
    for (const SkippedEntry& entry : leftOut) {
        // Only entries named like item files are worth a warning; a linked folder or note is
        // passed over. None of these are marked present, so a file that was replaced by a link
        // leaves the tree in the loop below.
        if (!entry.name.endsWith(QLatin1String(".ics")))
            continue;
        skipped.insert(child(calendar.path, entry.name));
        reportSkip(child(calendar.path, entry.name), entry.reason);
    }
    // Called after both loops have filled the set; earlier, it would forget links that are still
    // being skipped and log them again at each rescan.
    settleSkips(calendar.path, skipped);
    for (auto it = calendar.files.begin(); it != calendar.files.end();) {
        if (present.count(it->first)) {
            ++it;
        } else {
            forgetFile(it->second);
            it = calendar.files.erase(it);
            changed = true;
        }
    }
    // The info just read has both kinds at their defaults. Taking over the previous answer keeps a
    // calendar of reminders alone from looking changed at every rescan.
    if (kindsFromFiles) {
        info.allowsEvents = calendar.info.allowsEvents;
        info.allowsReminders = calendar.info.allowsReminders;
    }
    if (!(info == calendar.info)) {
        calendar.info = std::move(info);
        changed = true;
    }
    // Runs after the new info is in place, since updateKinds() writes its answer into
    // calendar.info.
    if (kindsFromFiles)
        changed = updateKinds(calendar) || changed;
    return changed;
}

// Tries the cheapest sources first: the parsed item, then the remembered entry, and only then the
// file itself. A file with a problem has no kind and does not count for its folder.
std::optional<ItemComponent::Kind> StoreTree::kindOf(CachedFile& file) {
    if (file.item)
        return file.item->kind;
    if (file.problem)
        return std::nullopt;
    if (file.known)
        return file.known->kind;
    // A look at the text is enough to tell the kind; the file is parsed when it is read.
    auto read = readWholeFile(file.path, maximumFileSize_);
    if (!read)
        return std::nullopt;
    const auto kind = kindInText(read->contents);
    // If the file changed between the listing and this read, the kind is still returned but not
    // remembered, as it would be stored under the wrong signature.
    if (kind && read->signature == file.signature) {
        file.known = IndexEntry{file.signature, *kind, unknownSpan};
        index_.insert(file.id, *file.known);
        indexChanged_ = true;
    }
    return kind;
}

// A folder holds events when it holds any, or when it holds no reminder either.
bool StoreTree::updateKinds(CachedCalendar& calendar) {
    bool events = false;
    bool reminders = false;
    // Files of unknown kind compare unequal to both and so add nothing. A folder with no files
    // takes events only; one with two reminders and nothing else takes reminders only; one with
    // both takes both.
    for (auto& [name, file] : calendar.files) {
        const auto kind = kindOf(file);
        events = events || kind == ItemComponent::Kind::event;
        reminders = reminders || kind == ItemComponent::Kind::reminder;
    }
    events = events || !reminders;
    const bool changed = calendar.info.allowsEvents != events || calendar.info.allowsReminders != reminders;
    calendar.info.allowsEvents = events;
    calendar.info.allowsReminders = reminders;
    return changed;
}

// Only notes where to look; nothing is listed until rescanChanged(), so several changes in one
// folder cost a single rescan.
void StoreTree::markChanged(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    const QFileInfo info(cleaned);
    // A changed file stands for its folder; a folder that is gone, for its parent.
    if (info.isDir() && !info.isSymLink()) {
        dirty_.insert(cleaned);
        // A file watched in the folder may have been replaced: look at the folder again.
    } else {
        dirty_.insert(info.absolutePath());
    }
    if (!info.exists())
        dirty_.insert(QFileInfo(info.absolutePath()).absoluteFilePath());
}

// Works through the marked folders, each at the narrowest level that covers it: a calendar, its
// account, or the root when the path belongs to neither. The result tells whether anything in the
// tree changed.
bool StoreTree::rescanChanged() {
    bool changed = false;
    // A copy, because the loop may add the root to dirty_ while it runs.
    const QSet<QString> dirty = dirty_;
    for (const QString& folder : dirty) {
        if (folder == root_) {
            changed = rescanRoot() || changed;
            continue;
        }
        // A path that is not a folder of the tree may lie right inside one: for "/s/work/plans/x"
        // the entry of "/s/work/plans" is used.
        auto place = folders_.constFind(folder);
        if (place == folders_.cend())
            place = folders_.constFind(QFileInfo(folder).absolutePath());
        if (place == folders_.cend()) {
            // Not a folder of the tree (any more): whatever changed shows in the root.
            dirty_.insert(root_);
            // The root was marked just before this call, which makes rescanRoot() report a change
            // even if the folders are the same.
            changed = rescanRoot() || changed;
            continue;
        }
        // The names are copied out, since the rescans below may remove this very entry from
        // folders_.
        const auto [accountName, calendarName] = *place;
        auto account = accounts_.find(accountName);
        if (account == accounts_.end()) {
            dirty_.insert(root_);
            changed = rescanRoot() || changed;
            continue;
        }
        auto calendar = account->second.calendars.find(calendarName);
        // An account folder has an empty calendar name. A calendar that is no longer held is
        // looked for again from its account.
        if (calendarName.isEmpty() || calendar == account->second.calendars.end()) {
            changed = rescanAccount(account->second) || changed;
            continue;
        }
        const DirectoryListing listing =
            listDirectory(calendar->second.path, LinkedFolders::include);
        if (listing.problem) {
            leaveOutUnreadable(accountName, calendarName, *listing.problem);
            changed = true;
        } else {
            changed = rescanCalendar(calendar->second, listing) || changed;
        }
    }
    // Cleared only at the end, because rescanRoot() asks dirty_ whether the root itself was
    // marked.
    dirty_.clear();
    return changed;
}

// Ids are parsed back into plain names, which are the keys of the maps. An id that is not
// canonical finds nothing, just like one that names no calendar.
CachedCalendar* StoreTree::calendar(const QString& id) {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::calendar);
    if (!names)
        return nullptr;
    auto account = accounts_.find(names->at(0));
    if (account == accounts_.end())
        return nullptr;
    auto calendar = account->second.calendars.find(names->at(1));
    return calendar == account->second.calendars.end() ? nullptr : &calendar->second;
}

CachedFile* StoreTree::file(const QString& id) {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    if (!names)
        return nullptr;
    // For "work/Team%20Plans/a.ics" the names are "work", "Team Plans" and "a.ics", and make()
    // gives "work/Team%20Plans" again for the lookup.
    CachedCalendar* owner = calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
    if (!owner)
        return nullptr;
    auto found = owner->files.find(names->at(2));
    return found == owner->files.end() ? nullptr : &found->second;
}

// Copies what screens need, so the result stays as it is when the tree changes. Accounts come in
// the order of the map's keys, and calendars follow account by account.
StoreCatalog StoreTree::catalog() const {
    StoreCatalog catalog;
    catalog.defaultEventCalendar = defaultEventCalendar_;
    catalog.defaultReminderCalendar = defaultReminderCalendar_;
    for (const auto& [accountName, account] : accounts_) {
        catalog.accounts.push_back(account.info);
        for (const auto& [calendarName, calendar] : account.calendars)
            catalog.calendars.push_back(calendar.info);
    }
    return catalog;
}

// Uses nothing of the tree, only its arguments, so the reading can be done apart from it. The
// outcome is an item, a problem, or neither when the file is missing.
ParsedItem StoreTree::parse(const QString& path, std::int64_t maximumFileSize, const FileReader& reader,
                             const std::optional<IndexEntry>& known) {
    ParsedItem parsed;
    ReadFailure failure = ReadFailure::missing;
    auto read = reader ? reader(path, maximumFileSize, &failure) : readWholeFile(path, maximumFileSize, &failure);
    if (!read) {
        // The result has no signature, and adopt() turns it away: a file that is gone is no
        // malformed file, and a rescan takes it out of the tree.
        if (failure == ReadFailure::missing)
            return parsed;
        // Even when the signature cannot be read a default one is set, because adopt() would
        // otherwise drop the result and the problem with it.
        parsed.signature = signatureOf(path).value_or(FileSignature{});
        parsed.problem = readFailureReason(failure, maximumFileSize);
        return parsed;
    }
    parsed.signature = read->signature;
    try {
        // Remembered bounds go along only when they were taken from this very version and are a
        // real span. Those of other contents would be wrong, and those set by kindOf() say
        // nothing.
        const bool spanKnown = known && known->hasKnownSpan() && known->signature == read->signature;
        parsed.item = std::make_shared<const ItemFile>(
            parseItemFile(read->contents, spanKnown ? std::optional(known->bounds) : std::nullopt));
    } catch (const MalformedItemFile& error) {
        // A malformed file is a result to keep, not an error to pass on; with the problem stored,
        // adopt() accepts no further result for that version.
        parsed.problem = QString::fromUtf8(error.what());
    }
    return parsed;
}

void StoreTree::rememberParsed(CachedFile& file) {
    if (!file.item)
        return;
    // Replaces an entry that kindOf() made with an unknown span by one with the bounds from
    // parsing.
    const IndexEntry entry{file.signature, file.item->kind, file.item->bounds};
    file.known = entry;
    const auto found = index_.constFind(file.id);
    // An equal entry leaves the flag alone, so reading unchanged files again does not cause the
    // index to be written.
    if (found == index_.cend() || !(*found == entry)) {
        index_.insert(file.id, entry);
        indexChanged_ = true;
    }
}

// Looks up by plain names, without parsing an id, and so also reaches files whose names an id
// cannot express.
CachedFile* StoreTree::file(const FileKey& key) {
    auto account = accounts_.find(key.account);
    if (account == accounts_.end())
        return nullptr;
    auto calendar = account->second.calendars.find(key.calendar);
    if (calendar == account->second.calendars.end())
        return nullptr;
    auto found = calendar->second.files.find(key.file);
    return found == calendar->second.files.end() ? nullptr : &found->second;
}

// Puts a parsed result into the tree. `seen` is the signature the caller knew the file by, and the
// returned cache is the one made for the adopted item, or null when nothing was adopted or the
// file has a problem.
std::shared_ptr<EventWindowCache> StoreTree::adopt(const FileKey& key, const FileSignature& seen, ParsedItem parsed) {
    CachedFile* file = this->file(key);
    // The tree may have moved on since the file was handed out for reading: it may be gone,
    // changed, or already filled by another read. The result is dropped then, so that it cannot
    // replace newer state.
    if (!file || file->signature != seen || file->item || file->problem || !parsed.signature)
        return nullptr;
    // As numbers, -1 for none: g++ takes an optional enum here for uninitialised.
    const int kindBefore = file->known ? static_cast<int>(file->known->kind) : -1;
    // The file may have changed between `seen` and the read. Taking the signature of what was read
    // keeps it matched to the item, and the next rescan finds no difference.
    file->signature = *parsed.signature;
    file->item = std::move(parsed.item);
    file->problem = std::move(parsed.problem);
    if (file->problem)
        qCWarning(storeLog) << "skipping" << file->id << ":" << *file->problem;
    if (file->item) {
        file->windows = std::make_shared<EventWindowCache>();
        rememberParsed(*file);
    }
    // The kinds of a folder are looked at again only when parsing told something new.
    const int kindAfter = file->item ? static_cast<int>(file->item->kind) : -1;
    std::shared_ptr<EventWindowCache> windows = file->windows;
    if (kindAfter != kindBefore) {
        CachedCalendar& owner = accounts_.at(key.account).calendars.at(key.calendar);
        if (owner.kindsFromFiles)
            updateKinds(owner);
    }
    return windows;
}

void StoreTree::skipUnexpandable(const FileKey& key, const ItemFile* expanded, const QString& reason) {
    CachedFile* file = this->file(key);
    // Comparing the pointers shows whether the tree still holds the item that failed to expand. If
    // it was replaced meanwhile, the failure says nothing about the new one.
    if (!file || !file->item || file->item.get() != expanded)
        return;
    file->item.reset();
    file->windows.reset();
    // The remembered entry may stay: kindOf() asks for a problem first, so the file no longer
    // counts for its folder's kinds.
    file->problem = reason;
    qCWarning(storeLog) << "skipping" << file->id << ":" << reason;
    CachedCalendar& owner = accounts_.at(key.account).calendars.at(key.calendar);
    if (owner.kindsFromFiles)
        updateKinds(owner);
}

// Checks one file against the disk without listing its folder. True means that what was read from
// it has been thrown away and it must be parsed again.
bool StoreTree::revalidate(CachedFile& file) {
    const auto signature = signatureOf(file.path);
    if (signature && *signature == file.signature)
        return false;
    // For a file that is gone the old signature stays, but the item is dropped all the same, so
    // that no stale contents are served.
    if (signature)
        file.signature = *signature;
    file.item.reset();
    file.problem.reset();
    file.windows.reset();
    file.known = indexed(file.id, file.signature);
    return true;
}

// Enters the outcome of the store's own write at once, without waiting for a rescan. With the new
// signature recorded, a later look at the folder finds the file unchanged and keeps the item.
void StoreTree::recordWrite(const QString& calendarId, const QString& fileName,
                            const FileSignature& signature, std::shared_ptr<const ItemFile> item) {
    CachedCalendar* owner = calendar(calendarId);
    if (!owner)
        return;
    CachedFile& file = owner->files[fileName];
    // operator[] has just made an empty entry if the file is new; the empty path shows that, and
    // the id and path are filled in.
    if (file.path.isEmpty()) {
        file.id = calendarId + u'/' + StoreIdentifier::encodeName(fileName);
        file.path = child(owner->path, fileName);
    }
    file.signature = signature;
    file.item = std::move(item);
    file.problem.reset();
    // The old entry belongs to the contents before the write. rememberParsed() sets a new one when
    // there is an item; without one the kind is found again by kindOf().
    file.known.reset();
    file.windows = file.item ? std::make_shared<EventWindowCache>() : nullptr;
    rememberParsed(file);
    if (owner->kindsFromFiles)
        updateKinds(*owner);
}

void StoreTree::recordRemoval(const QString& calendarId, const QString& fileName) {
    CachedCalendar* owner = calendar(calendarId);
    if (!owner)
        return;
    if (const auto found = owner->files.find(fileName); found != owner->files.end()) {
        forgetFile(found->second);
        owner->files.erase(found);
    }
    // Losing a file can change what the folder takes: when the last reminder goes, it is back to
    // events only.
    if (owner->kindsFromFiles)
        updateKinds(*owner);
}

// Names are joined as they stand on disk, not encoded, so the result is for showing and is not an
// id.
std::vector<MalformedFile> StoreTree::knownMalformedFiles() const {
    std::vector<MalformedFile> found;
    for (const auto& [accountName, account] : accounts_)
        for (const auto& [calendarName, calendar] : account.calendars)
            for (const auto& [fileName, file] : calendar.files)
                if (file.problem)
                    found.push_back({accountName + u'/' + calendarName + u'/' + fileName, *file.problem});
    return found;
}

std::optional<IndexEntries> StoreTree::takeChangedIndex() {
    if (!indexChanged_ || indexPath_.isEmpty())
        return std::nullopt;
    // The index is handed out once for a round of changes; after that the answer is none until
    // something changes again. Without an index path there is nowhere to write it, so it is not
    // given at all.
    indexChanged_ = false;
    return index_;
}

QStringList StoreTree::watchedPaths() const {
    QStringList paths{root_};
    for (const auto& [accountName, account] : accounts_) {
        // The path of the root's own account is the root, which already heads the list.
        if (accountName != StoreIdentifier::rootAccountName())
            paths.append(account.path);
        for (const auto& [calendarName, calendar] : account.calendars)
            paths.append(calendar.path);
    }
    return paths;
}

// Leaves the list empty, so a path noted once is handed out once.
QStringList StoreTree::takeNewPaths() { return std::exchange(newPaths_, {}); }

} // namespace orvo::platform::calendarstore
