#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/AccessConsent.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/ComponentWriter.h"
#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/ItemValues.h"
#include "platform/calendarstore/ReminderSeries.h"
#include "platform/calendarstore/SeriesEditor.h"
#include "platform/calendarstore/StoreIdentifier.h"
#include "platform/calendarstore/StoreTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(storeLog, "orvo.calendarstore")

const QString applicationFolder = QStringLiteral("com.mavelin.orvo.agenda");

QString text(const char16_t* portuguese, const char16_t* english) {
    return CalendarStoreError::localized(QString::fromUtf16(portuguese), QString::fromUtf16(english));
}

[[noreturn]] void throwNotFound(const char16_t* portuguese, const char16_t* english) {
    throw CalendarStoreError(CalendarStoreError::Kind::notFound, text(portuguese, english));
}

bool isWanted(const std::optional<std::vector<QString>>& ids, const QString& id) {
    return !ids || std::find(ids->begin(), ids->end(), id) != ids->end();
}

bool mayHoldWindow(const ItemFile& file, Date from, Date to) {
    return static_cast<double>(file.bounds.high) >= std::floor(from.secondsSince1970()) &&
           static_cast<double>(file.bounds.low) <= std::ceil(to.secondsSince1970());
}

// A file whose rules cannot be expanded within the budget is skipped from now on, and
// reported with the other malformed files, until it changes.
void skipUnexpandable(CachedFile& file, const ExpansionBudgetExceeded& error) {
    file.item.reset();
    file.problem = QString::fromUtf8(error.what());
    qCWarning(storeLog) << "skipping" << file.id << ":" << *file.problem;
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
    std::optional<QString> accountEmail;
};

// A file read for a change: its contents as parsed now, checked against the value's revision.
struct ReadForWrite {
    ItemDocument document;
    FileSignature signature;
};

} // namespace

struct CalendarStore::Private {
    CalendarStore* store;
    Options options;
    AccessConsent consent;

    mutable std::mutex mutex;
    mutable StoreTree tree;
    mutable bool externalChangeSeen = false;

    std::mutex writeMutex;

    QFileSystemWatcher* watcher = nullptr;
    QTimer* debounce = nullptr;
    QSet<QString> watched;
    bool ownChangePending = false;

    Private(CalendarStore* owner, Options given)
        : store(owner),
          options(std::move(given)),
          consent(options.consentPath.isEmpty() ? defaultConsentPath() : options.consentPath),
          tree(options.rootPath.isEmpty() ? defaultRootPath() : options.rootPath, options.maximumFileSize) {}

    TimeZone floatingZone() const { return options.floatingTimeZone.value_or(TimeZone::current()); }
    Date now() const { return options.clock ? options.clock() : Date::now(); }

    bool hasAccess(EntityType type) const { return consent.status(type) == AuthorizationStatus::fullAccess; }

    void requireAccess(EntityType type) const {
        if (!hasAccess(type))
            throw CalendarStoreError(CalendarStoreError::Kind::accessDenied, {});
    }

    // Under the lock: brings the picture of the tree up to date with what the watcher saw.
    void refresh() const {
        if (tree.hasPendingChanges() && tree.rescanChanged())
            externalChangeSeen = true;
    }

    // A single item asked for by id is looked at on disk first, so that it is current even
    // before the watcher's notice of a change has arrived.
    std::shared_ptr<const ItemFile> itemForLookup(CachedFile& file) const {
        if (tree.revalidate(file))
            externalChangeSeen = true;
        return tree.itemOf(file);
    }

    ItemContext contextFor(const QString& itemId, const CachedCalendar& calendar, const CachedAccount& account) const {
        return ItemContext{itemId, &calendar.info, account.info.email, floatingZone()};
    }

    template <typename Visit>
    void forEachCalendar(EntityType type, const std::optional<std::vector<QString>>& ids, Visit&& visit) const {
        for (const auto& [accountName, account] : tree.accounts())
            for (const auto& [calendarName, calendar] : account.calendars)
                if (calendar.info.allows(type) && isWanted(ids, calendar.info.id))
                    visit(account, const_cast<CachedCalendar&>(calendar));
    }

    // Watching, change notices.
    void startWatching();
    void watch(const QStringList& paths);
    void pathChanged(const QString& path);
    void scheduleNotice();
    void announceOwnChange();
    void deliverNotice();

    // Writes.
    WriteTarget targetOfItem(const QString& id) const;
    WriteTarget targetOfCalendar(const QString& id) const;
    ReadForWrite readForWrite(const WriteTarget& target, const CalendarItem& value, const QString& name) const;
    void recordWritten(const WriteTarget& target, const QString& fileName, const FileSignature& signature,
                       const QByteArray& contents);
    WriteContext writeContext(const StoreCalendar& calendar) const {
        WriteContext context;
        context.floatingZone = floatingZone();
        context.calendar = &calendar;
        context.now = now();
        return context;
    }
};

void CalendarStore::Private::startWatching() {
    watcher = new QFileSystemWatcher(store);
    debounce = new QTimer(store);
    debounce->setSingleShot(true);
    debounce->setInterval(options.changeDebounce);
    QObject::connect(debounce, &QTimer::timeout, store, [this] { deliverNotice(); });
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, store,
                     [this](const QString& path) { pathChanged(path); });
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, store,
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
    if (!watcher)
        return;
    QStringList wanted;
    for (const QString& path : paths)
        if (!watched.contains(path) && QFileInfo::exists(path))
            wanted.append(path);
    wanted.removeDuplicates();
    if (wanted.isEmpty())
        return;
    // Paths refused because they are watched already, or because the system's limit on
    // watches is reached, are not tried again until they change.
    watcher->addPaths(wanted);
    for (const QString& path : wanted)
        watched.insert(path);
}

void CalendarStore::Private::pathChanged(const QString& path) {
    {
        std::lock_guard lock(mutex);
        tree.markChanged(path);
    }
    // The watcher drops a file it saw replaced or removed; it is watched again after the
    // rescan if it is still there (adding a path still watched is refused harmlessly).
    watched.remove(path);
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

void CalendarStore::Private::deliverNotice() {
    bool changed = false;
    QStringList newPaths;
    QStringList rewatch;
    {
        std::lock_guard lock(mutex);
        refresh();
        changed = std::exchange(externalChangeSeen, false) || std::exchange(ownChangePending, false);
        newPaths = tree.takeNewPaths();
        if (watcher)
            rewatch = tree.watchedPaths();
    }
    watch(newPaths + rewatch);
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
    return WriteTarget{file->path, names->at(2), calendar->info, account.info.email};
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
    return WriteTarget{calendar->path, {}, calendar->info, account.info.email};
}

ReadForWrite CalendarStore::Private::readForWrite(const WriteTarget& target, const CalendarItem& value,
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
                                           const FileSignature& signature, const QByteArray& contents) {
    std::shared_ptr<const ItemFile> item;
    try {
        item = std::make_shared<const ItemFile>(parseItemFile(contents));
    } catch (const MalformedItemFile& error) {
        qCWarning(storeLog) << "a file just written does not read back:" << error.what();
    }
    std::lock_guard lock(mutex);
    tree.recordWrite(target.calendar.id, fileName, signature, std::move(item));
}

CalendarStore::CalendarStore(Options options, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, std::move(options))) {
    try {
        makeDirectory(d->tree.root());
    } catch (const CalendarStoreError& error) {
        qCWarning(storeLog) << "cannot create the calendar folder:" << error.message();
    }
    {
        std::lock_guard lock(d->mutex);
        d->tree.scanAll();
    }
    if (d->options.watchForChanges)
        d->startWatching();
}

CalendarStore::~CalendarStore() = default;

QString CalendarStore::defaultRootPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + applicationFolder +
           QLatin1String("/calendars");
}

QString CalendarStore::defaultConsentPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + applicationFolder +
           QLatin1String("/calendar-access.json");
}

QString CalendarStore::rootPath() const { return d->tree.root(); }

AuthorizationStatus CalendarStore::authorizationStatus(EntityType type) const { return d->consent.status(type); }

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

QCoro::Task<AuthorizationStatus> CalendarStore::askForAccess(EntityType type,
                                                             AuthorizationStatus askedWhen) {
    if (!d->options.accessPrompt)
        co_return askedWhen;
    QPointer<CalendarStore> self(this);
    const AccessPrompt prompt = d->options.accessPrompt;
    const bool granted = co_await prompt(type);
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
        std::lock_guard lock(d->mutex);
        d->tree.markChanged(d->tree.root());
    }
    d->announceOwnChange();
    return StoreIdentifier::encodeName(name);
}

std::vector<Account> CalendarStore::accounts() const {
    if (!d->hasAccess(EntityType::event) && !d->hasAccess(EntityType::reminder))
        return {};
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<Account> result;
    for (const auto& [name, account] : d->tree.accounts())
        result.push_back(account.info);
    return result;
}

std::vector<StoreCalendar> CalendarStore::calendars(EntityType type) const {
    if (!d->hasAccess(type))
        return {};
    std::lock_guard lock(d->mutex);
    d->refresh();
    std::vector<StoreCalendar> result;
    d->forEachCalendar(type, std::nullopt,
                       [&](const CachedAccount&, CachedCalendar& calendar) { result.push_back(calendar.info); });
    return result;
}

std::optional<StoreCalendar> CalendarStore::calendar(const QString& id) const {
    std::lock_guard lock(d->mutex);
    d->refresh();
    const CachedCalendar* found = d->tree.calendar(id);
    if (!found)
        return std::nullopt;
    const bool visible = (found->info.allowsEvents && d->hasAccess(EntityType::event)) ||
                         (found->info.allowsReminders && d->hasAccess(EntityType::reminder));
    return visible ? std::optional(found->info) : std::nullopt;
}

std::optional<StoreCalendar> CalendarStore::defaultCalendar(EntityType type) const {
    if (!d->hasAccess(type))
        return std::nullopt;
    const QString fileName = type == EntityType::event ? QStringLiteral("default-event-calendar")
                                                       : QStringLiteral("default-reminder-calendar");
    const QString named = readSmallTextFile(d->tree.root() + u'/' + fileName).value_or(QString());
    std::lock_guard lock(d->mutex);
    d->refresh();
    const auto usable = [type](const StoreCalendar& calendar) {
        return calendar.allows(type) && calendar.allowsContentModifications;
    };
    if (const CachedCalendar* chosen = d->tree.calendar(named); chosen && usable(chosen->info))
        return chosen->info;
    std::optional<StoreCalendar> first;
    d->forEachCalendar(type, std::nullopt, [&](const CachedAccount&, CachedCalendar& calendar) {
        if (!first && usable(calendar.info))
            first = calendar.info;
    });
    return first;
}

std::vector<Event> CalendarStore::events(Date from, Date to,
                                         const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::event) || !(from < to))
        return {};
    const TimeZone floating = d->floatingZone();
    std::vector<Event> result;
    std::lock_guard lock(d->mutex);
    d->refresh();
    d->forEachCalendar(EntityType::event, calendarIds, [&](const CachedAccount& account, CachedCalendar& calendar) {
        for (auto& [name, file] : calendar.files) {
            if (file.item && !mayHoldWindow(*file.item, from, to))
                continue;
            const auto item = d->tree.itemOf(file);
            if (!item || item->kind != ItemComponent::Kind::event || !mayHoldWindow(*item, from, to))
                continue;
            const ItemContext context = d->contextFor(file.id, calendar, account);
            std::vector<Occurrence> occurrences;
            try {
                occurrences = occurrencesOverlapping(*item, from, to, floating);
            } catch (const ExpansionBudgetExceeded& error) {
                skipUnexpandable(file, error);
                continue;
            }
            for (const Occurrence& occurrence : occurrences)
                result.push_back(makeEvent(*item, occurrence, context));
        }
    });
    std::stable_sort(result.begin(), result.end(), [](const Event& a, const Event& b) {
        return a.start != b.start ? a.start < b.start : a.id < b.id;
    });
    return result;
}

std::optional<Event> CalendarStore::event(const QString& id) const {
    if (!d->hasAccess(EntityType::event) || !StoreIdentifier::parse(id, StoreIdentifier::Level::item))
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    d->refresh();
    CachedFile* file = d->tree.file(id);
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    CachedCalendar* calendar = d->tree.calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
    if (!file || !calendar || !calendar->info.allowsEvents)
        return std::nullopt;
    const auto item = d->itemForLookup(*file);
    if (!item)
        return std::nullopt;
    const auto occurrence = firstOccurrence(*item, d->floatingZone());
    if (!occurrence)
        return std::nullopt;
    return makeEvent(*item, *occurrence, d->contextFor(id, *calendar, d->tree.accounts().at(names->at(0))));
}

std::optional<Event> CalendarStore::event(const QString& id, Date occurrenceStart) const {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    if (!d->hasAccess(EntityType::event) || !names)
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    d->refresh();
    CachedFile* file = d->tree.file(id);
    CachedCalendar* calendar = d->tree.calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
    if (!file || !calendar || !calendar->info.allowsEvents)
        return std::nullopt;
    const auto item = d->itemForLookup(*file);
    if (!item)
        return std::nullopt;
    std::optional<Occurrence> occurrence;
    try {
        occurrence = occurrenceStartingAt(*item, occurrenceStart, d->floatingZone());
    } catch (const ExpansionBudgetExceeded& error) {
        skipUnexpandable(*file, error);
    }
    if (!occurrence)
        return std::nullopt;
    return makeEvent(*item, *occurrence, d->contextFor(id, *calendar, d->tree.accounts().at(names->at(0))));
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
        icalcomponent* component = addNewItemComponent(calendar.get(), ICAL_VEVENT_COMPONENT, uid, context);
        Event blank;
        blank.calendarId = desired.calendarId;
        blank.start = blank.end = Date::distantPast();
        AppliedChanges changes = applyEventChanges(component, desired, blank, context, true);
        changes.times = false;
        stampChange(component, changes, context);
        const QString fileName = uid + QLatin1String(".ics");
        const QByteArray contents = serializeComponent(calendar.get());
        const FileSignature signature =
            writeFileAtomically(target.path + u'/' + fileName, contents, std::nullopt, desired.title);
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
                  ItemContext{desired.id, &target.calendar, target.accountEmail, floating});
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
        const QByteArray contents = serializeComponent(outcome.newSeries.get());
        const QString folder = QFileInfo(target.path).absolutePath();
        const FileSignature signature =
            writeFileAtomically(folder + u'/' + fileName, contents, std::nullopt, desired.title);
        d->recordWritten(target, fileName, signature, contents);
        savedId = target.calendar.id + u'/' + StoreIdentifier::encodeName(fileName);
    }
    const QByteArray contents = serializeComponent(read.document.calendar.get());
    const FileSignature signature = writeFileAtomically(target.path, contents, read.signature, desired.title);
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
        std::lock_guard lock(d->mutex);
        d->tree.recordRemoval(target.calendar.id, target.fileName);
    } else {
        const QByteArray contents = serializeComponent(read.document.calendar.get());
        const FileSignature signature = writeFileAtomically(target.path, contents, read.signature, event.title);
        d->recordWritten(target, target.fileName, signature, contents);
    }
    d->announceOwnChange();
}

std::vector<Reminder> CalendarStore::incompleteReminders(std::optional<Date> dueFrom, std::optional<Date> dueTo,
                                                         const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::reminder))
        return {};
    const TimeZone floating = d->floatingZone();
    std::vector<std::pair<std::optional<Date>, Reminder>> found;
    std::lock_guard lock(d->mutex);
    d->refresh();
    d->forEachCalendar(EntityType::reminder, calendarIds, [&](const CachedAccount& account, CachedCalendar& calendar) {
        for (auto& [name, file] : calendar.files) {
            const auto item = d->tree.itemOf(file);
            if (!item || item->kind != ItemComponent::Kind::reminder || item->master->completed)
                continue;
            const std::optional<Date> due = dueInstant(*item->master, floating);
            if ((dueFrom || dueTo) && !due)
                continue;
            if ((dueFrom && *due < *dueFrom) || (dueTo && !(*due < *dueTo)))
                continue;
            found.emplace_back(due, makeReminder(*item, d->contextFor(file.id, calendar, account)));
        }
    });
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

std::vector<Reminder> CalendarStore::completedReminders(std::optional<Date> completedFrom,
                                                        std::optional<Date> completedTo,
                                                        const std::optional<std::vector<QString>>& calendarIds) const {
    if (!d->hasAccess(EntityType::reminder))
        return {};
    std::vector<Reminder> result;
    std::lock_guard lock(d->mutex);
    d->refresh();
    d->forEachCalendar(EntityType::reminder, calendarIds, [&](const CachedAccount& account, CachedCalendar& calendar) {
        for (auto& [name, file] : calendar.files) {
            const auto item = d->tree.itemOf(file);
            if (!item || item->kind != ItemComponent::Kind::reminder || !item->master->completed)
                continue;
            const std::optional<Date> completed = item->master->completedAt;
            if ((completedFrom || completedTo) && !completed)
                continue;
            if ((completedFrom && *completed < *completedFrom) || (completedTo && !(*completed < *completedTo)))
                continue;
            result.push_back(makeReminder(*item, d->contextFor(file.id, calendar, account)));
        }
    });
    std::stable_sort(result.begin(), result.end(), [](const Reminder& a, const Reminder& b) {
        if (a.completionDate != b.completionDate)
            return a.completionDate && (!b.completionDate || *a.completionDate < *b.completionDate);
        return a.id < b.id;
    });
    return result;
}

std::optional<Reminder> CalendarStore::reminder(const QString& id) const {
    const auto names = StoreIdentifier::parse(id, StoreIdentifier::Level::item);
    if (!d->hasAccess(EntityType::reminder) || !names)
        return std::nullopt;
    std::lock_guard lock(d->mutex);
    d->refresh();
    CachedFile* file = d->tree.file(id);
    CachedCalendar* calendar = d->tree.calendar(StoreIdentifier::make({names->at(0), names->at(1)}));
    if (!file || !calendar || !calendar->info.allowsReminders)
        return std::nullopt;
    const auto item = d->itemForLookup(*file);
    if (!item || item->kind != ItemComponent::Kind::reminder)
        return std::nullopt;
    return makeReminder(*item, d->contextFor(id, *calendar, d->tree.accounts().at(names->at(0))));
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
        icalcomponent* component = addNewItemComponent(calendar.get(), ICAL_VTODO_COMPONENT, uid, context);
        Reminder blank;
        blank.calendarId = desired.calendarId;
        AppliedChanges changes = applyReminderChanges(component, desired, blank, context);
        if (!desired.isCompleted)
            icalcomponent_add_property(component, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        changes.times = false;
        stampChange(component, changes, context);
        const QString fileName = uid + QLatin1String(".ics");
        const QByteArray contents = serializeComponent(calendar.get());
        const FileSignature signature =
            writeFileAtomically(target.path + u'/' + fileName, contents, std::nullopt, desired.title);
        d->recordWritten(target, fileName, signature, contents);
        d->announceOwnChange();
        return target.calendar.id + u'/' + StoreIdentifier::encodeName(fileName);
    }
    const WriteTarget target = d->targetOfItem(desired.id);
    ReadForWrite read = d->readForWrite(target, desired, desired.title);
    if (read.document.file.kind != ItemComponent::Kind::reminder)
        throwNotFound(u"o lembrete", u"the reminder");
    const Reminder original = makeReminder(
        read.document.file, ItemContext{desired.id, &target.calendar, target.accountEmail, d->floatingZone()});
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
        const QByteArray contents = serializeComponent(completed->calendar.get());
        const QString folder = QFileInfo(target.path).absolutePath();
        d->recordWritten(
            target, fileName,
            writeFileAtomically(folder + u'/' + fileName, contents, std::nullopt, desired.title),
            contents);
    }
    if (!changes.any)
        return desired.id;
    stampChange(component, changes, context);
    const QByteArray contents = serializeComponent(read.document.calendar.get());
    const FileSignature signature = writeFileAtomically(target.path, contents, read.signature, desired.title);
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
    {
        std::lock_guard lock(d->mutex);
        d->tree.recordRemoval(target.calendar.id, target.fileName);
    }
    d->announceOwnChange();
}

std::vector<MalformedFile> CalendarStore::malformedFiles() const {
    std::lock_guard lock(d->mutex);
    d->refresh();
    return d->tree.malformedFiles();
}

} // namespace orvo::platform::calendarstore
