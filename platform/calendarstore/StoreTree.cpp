#include "platform/calendarstore/StoreTree.h"

#include "platform/calendarstore/EventAvailability.h"
#include "platform/calendarstore/StoreIdentifier.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(storeLog, "orvo.calendarstore")

bool isItemFileName(const QString& name) {
    return name.endsWith(QLatin1String(".ics")) && StoreIdentifier::isAcceptableName(name);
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

} // namespace

StoreTree::StoreTree(QString root, std::int64_t maximumFileSize)
    : root_(QDir::cleanPath(std::move(root))), maximumFileSize_(maximumFileSize) {}

void StoreTree::scanAll() {
    accounts_.clear();
    dirty_.clear();
    noteNewPath(root_);
    rescanRoot();
}

StoreCalendar StoreTree::readCalendarInfo(const QString& accountId, const QString& name,
                                          const QString& path) const {
    StoreCalendar info;
    info.accountId = accountId;
    info.id = accountId + u'/' + StoreIdentifier::encodeName(name);
    info.title = readSmallTextFile(child(path, QStringLiteral("displayname"))).value_or(name);
    if (info.title.isEmpty())
        info.title = name;
    info.color = readColor(child(path, QStringLiteral("color")));
    if (auto components = readSmallTextFile(child(path, QStringLiteral("components")))) {
        const QStringList tokens = tokensOf(*components);
        info.allowsEvents = tokens.contains(QLatin1String("vevent"));
        info.allowsReminders = tokens.contains(QLatin1String("vtodo"));
    }
    info.isSubscribed = readFlag(child(path, QStringLiteral("subscribed")));
    info.allowsContentModifications = !readFlag(child(path, QStringLiteral("readonly")));
    info.supportedAvailabilities = readAvailabilities(child(path, QStringLiteral("availability")));
    return info;
}

Account StoreTree::readAccountInfo(const QString& name, const QString& path) const {
    Account info;
    info.id = StoreIdentifier::encodeName(name);
    info.title = readSmallTextFile(child(path, QStringLiteral("displayname"))).value_or(name);
    if (info.title.isEmpty())
        info.title = name;
    if (auto type = readSmallTextFile(child(path, QStringLiteral("type"))))
        info.type = accountTypeFromRaw(type->toLower()).value_or(AccountType::local);
    if (auto email = readSmallTextFile(child(path, QStringLiteral("email"))); email && !email->isEmpty())
        info.email = *email;
    return info;
}

CachedAccount StoreTree::loadAccount(const QString& name) {
    CachedAccount account;
    account.path = child(root_, name);
    account.info = readAccountInfo(name, account.path);
    noteNewPath(account.path);
    rescanAccount(account);
    return account;
}

CachedCalendar StoreTree::loadCalendar(const CachedAccount& account, const QString& name) {
    CachedCalendar calendar;
    calendar.path = child(account.path, name);
    calendar.info = readCalendarInfo(account.info.id, name, calendar.path);
    noteNewPath(calendar.path);
    rescanCalendar(calendar);
    return calendar;
}

bool StoreTree::rescanRoot() {
    bool changed = false;
    std::map<QString, bool> present;
    for (const DirectoryEntry& entry : listDirectory(root_)) {
        if (!entry.isDirectory) {
            noteNewPath(child(root_, entry.name));
            continue;
        }
        if (!StoreIdentifier::isAcceptableName(entry.name))
            continue;
        present[entry.name] = true;
        if (!accounts_.count(entry.name)) {
            accounts_.emplace(entry.name, loadAccount(entry.name));
            changed = true;
        }
    }
    for (auto it = accounts_.begin(); it != accounts_.end();) {
        if (present.count(it->first)) {
            ++it;
        } else {
            it = accounts_.erase(it);
            changed = true;
        }
    }
    // The files at the root name the default calendars; any change to them counts.
    return changed || dirty_.contains(root_);
}

bool StoreTree::rescanAccount(CachedAccount& account) {
    bool changed = false;
    const QString name = QFileInfo(account.path).fileName();
    Account info = readAccountInfo(name, account.path);
    if (!(info == account.info)) {
        account.info = std::move(info);
        changed = true;
    }
    std::map<QString, bool> present;
    for (const DirectoryEntry& entry : listDirectory(account.path)) {
        if (!entry.isDirectory) {
            noteNewPath(child(account.path, entry.name));
            continue;
        }
        if (!StoreIdentifier::isAcceptableName(entry.name))
            continue;
        present[entry.name] = true;
        if (!account.calendars.count(entry.name)) {
            account.calendars.emplace(entry.name, loadCalendar(account, entry.name));
            changed = true;
        }
    }
    for (auto it = account.calendars.begin(); it != account.calendars.end();) {
        if (present.count(it->first)) {
            ++it;
        } else {
            it = account.calendars.erase(it);
            changed = true;
        }
    }
    return changed;
}

bool StoreTree::rescanCalendar(CachedCalendar& calendar) {
    bool changed = false;
    const QString name = QFileInfo(calendar.path).fileName();
    StoreCalendar info = readCalendarInfo(calendar.info.accountId, name, calendar.path);
    if (!(info == calendar.info)) {
        calendar.info = std::move(info);
        changed = true;
    }
    std::map<QString, bool> present;
    for (const DirectoryEntry& entry : listDirectory(calendar.path)) {
        if (entry.isDirectory)
            continue;
        const QString path = child(calendar.path, entry.name);
        if (!isItemFileName(entry.name)) {
            noteNewPath(path);
            continue;
        }
        present[entry.name] = true;
        auto found = calendar.files.find(entry.name);
        if (found == calendar.files.end()) {
            CachedFile file;
            file.id = calendar.info.id + u'/' + StoreIdentifier::encodeName(entry.name);
            file.path = path;
            file.signature = entry.signature;
            calendar.files.emplace(entry.name, std::move(file));
            noteNewPath(path);
            changed = true;
        } else if (found->second.signature != entry.signature) {
            found->second.signature = entry.signature;
            found->second.item.reset();
            found->second.problem.reset();
            changed = true;
        }
    }
    for (auto it = calendar.files.begin(); it != calendar.files.end();) {
        if (present.count(it->first)) {
            ++it;
        } else {
            it = calendar.files.erase(it);
            changed = true;
        }
    }
    return changed;
}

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

bool StoreTree::rescanChanged() {
    bool changed = false;
    const QSet<QString> dirty = dirty_;
    for (const QString& folder : dirty) {
        if (folder == root_) {
            changed = rescanRoot() || changed;
            continue;
        }
        if (!folder.startsWith(root_ + u'/'))
            continue;
        const QStringList names = folder.mid(root_.size() + 1).split(u'/');
        auto account = accounts_.find(names.first());
        if (account == accounts_.end()) {
            dirty_.insert(root_);
            changed = rescanRoot() || changed;
            continue;
        }
        if (names.size() == 1) {
            changed = rescanAccount(account->second) || changed;
        } else if (names.size() == 2) {
            auto calendar = account->second.calendars.find(names.at(1));
            if (calendar == account->second.calendars.end())
                changed = rescanAccount(account->second) || changed;
            else
                changed = rescanCalendar(calendar->second) || changed;
        }
    }
    dirty_.clear();
    return changed;
}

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
    CachedCalendar* owner = calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
    if (!owner)
        return nullptr;
    auto found = owner->files.find(names->at(2));
    return found == owner->files.end() ? nullptr : &found->second;
}

std::shared_ptr<const ItemFile> StoreTree::itemOf(CachedFile& file) {
    if (file.item || file.problem)
        return file.item;
    ReadFailure failure = ReadFailure::missing;
    auto read = readWholeFile(file.path, maximumFileSize_, &failure);
    if (!read) {
        if (failure == ReadFailure::tooLarge)
            file.problem = QStringLiteral("the file is larger than %1 bytes").arg(maximumFileSize_);
        else if (failure == ReadFailure::unreadable)
            file.problem = QStringLiteral("the file cannot be read");
        if (file.problem)
            qCWarning(storeLog) << "skipping" << file.id << ":" << *file.problem;
        return nullptr;
    }
    file.signature = read->signature;
    try {
        file.item = std::make_shared<const ItemFile>(parseItemFile(read->contents));
    } catch (const MalformedItemFile& error) {
        file.problem = QString::fromUtf8(error.what());
        qCWarning(storeLog) << "skipping" << file.id << ":" << *file.problem;
    }
    return file.item;
}

bool StoreTree::revalidate(CachedFile& file) {
    const auto signature = signatureOf(file.path);
    if (signature && *signature == file.signature)
        return false;
    if (signature)
        file.signature = *signature;
    file.item.reset();
    file.problem.reset();
    return true;
}

void StoreTree::recordWrite(const QString& calendarId, const QString& fileName,
                            const FileSignature& signature, std::shared_ptr<const ItemFile> item) {
    CachedCalendar* owner = calendar(calendarId);
    if (!owner)
        return;
    CachedFile& file = owner->files[fileName];
    if (file.path.isEmpty()) {
        file.id = calendarId + u'/' + StoreIdentifier::encodeName(fileName);
        file.path = child(owner->path, fileName);
        noteNewPath(file.path);
    }
    file.signature = signature;
    file.item = std::move(item);
    file.problem.reset();
}

void StoreTree::recordRemoval(const QString& calendarId, const QString& fileName) {
    if (CachedCalendar* owner = calendar(calendarId))
        owner->files.erase(fileName);
}

std::vector<MalformedFile> StoreTree::malformedFiles() {
    std::vector<MalformedFile> found;
    for (auto& [accountName, account] : accounts_)
        for (auto& [calendarName, calendar] : account.calendars)
            for (auto& [fileName, file] : calendar.files) {
                itemOf(file);
                if (file.problem)
                    found.push_back({accountName + u'/' + calendarName + u'/' + fileName, *file.problem});
            }
    return found;
}

QStringList StoreTree::watchedPaths() const {
    QStringList paths{root_};
    for (const auto& [accountName, account] : accounts_) {
        paths.append(account.path);
        for (const auto& [calendarName, calendar] : account.calendars) {
            paths.append(calendar.path);
            for (const auto& [fileName, file] : calendar.files)
                paths.append(file.path);
        }
    }
    return paths;
}

QStringList StoreTree::takeNewPaths() { return std::exchange(newPaths_, {}); }

} // namespace orvo::platform::calendarstore
