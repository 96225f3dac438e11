/*
 * Runs the placed widgets: it keeps their records, a timeline for each distinct content and, if
 * asked, a window for each record. Widgets with the same content share a timeline, which is
 * counted by attach() and detach() and found by a key derived from the record. Data flows from the
 * snapshot file through a timeline to redraw(), which draws every window with that key. User
 * actions change the record first, then the window and timeline, and end in a save. Changes in the
 * snapshot folder lead back to a reload of all timelines.
 */
#include "widget/WidgetHost.h"

#include "widget/AgendaLayout.h"
#include "widget/CalendarEntities.h"
#include "widget/RemindersLayout.h"
#include "widget/TimelineProviders.h"
#include "widget/WidgetWindow.h"

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/foundation/DamagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>

namespace orvo::widget {
namespace {

// How long a moved widget must rest before its position is written.
constexpr int saveDelayMs = 500;

// Looks the stored ids up in the current snapshot. No value stands for "no filter", which is why
// both an unset and an empty choice end there.
template <typename Entity, typename Query>
std::optional<std::vector<Entity>>
resolvedChoice(const WidgetConfiguration& configuration,
               const std::optional<core::AgendaSnapshot>& stored) {
    if (!configuration.ids || configuration.ids->isEmpty())
        return std::nullopt;
    std::vector<Entity> found = Query::entities(
        std::vector<QString>(configuration.ids->begin(), configuration.ids->end()), stored);
    // Calendars that are gone drop out; none left means every calendar again.
    if (found.empty())
        return std::nullopt;
    return found;
}

} // namespace

WidgetHost::WidgetHost(WidgetHostOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)),
      source_(options_.snapshotPath, options_.fallback) {
    // Filled in once here, so that the drawing code can call it without checking.
    if (!options_.colors)
        options_.colors = [] { return WidgetColors::forScheme(kit::OrvoColorScheme::light); };
    // A single shot that each new change starts again: a burst of file events ends in one reload
    // after the last of them.
    reloadTimer_.setSingleShot(true);
    reloadTimer_.setInterval(reloadDebounceMs);
    connect(&reloadTimer_, &QTimer::timeout, this, [this] {
        for (auto& [key, shared] : timelines_)
            shared.timeline->reload();
        // Repeated after each reload, because the event may have been the creation of the folder
        // that was missing until now.
        watchFolder();
        Q_EMIT reloaded();
    });
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &WidgetHost::save);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { scheduleReload(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { scheduleReload(); });
    watchFolder();

    std::optional<std::vector<WidgetRecord>> stored = WidgetRecords::read(options_.recordsPath);
    // A damaged file would swallow every widget added from now on: it goes aside and a new
    // one starts. One that cannot be moved is never written over.
    if (!stored && platform::setAsideDamagedFile(options_.recordsPath))
        stored.emplace();
    // An unreadable file that could not be set aside leaves the list empty and the flag off.
    // save() checks that flag, so widgets added in this run work but are not written.
    if (stored)
        records_ = std::move(*stored);
    else
        recordsReadable_ = false;
    // Runs after the whole list is in place, since attach() ends in a redraw that looks for
    // windows through `records_`.
    for (const WidgetRecord& record : records_)
        attach(record);
    // Skipped when the records could not be read: an empty list would then wrongly say that no
    // widget is placed.
    if (options_.keepAtLogin && recordsReadable_)
        options_.keepAtLogin(!records_.empty());
}

// The order matters: first the workers finish, then a pending position is written, and last the
// windows go. The timelines' providers hold a plain pointer to `source_`, so none may still run
// when the members are destroyed.
WidgetHost::~WidgetHost() {
    // Providers still running on a worker read this host's snapshot source.
    QThreadPool::globalInstance()->waitForDone();
    if (saveTimer_.isActive())
        save();
    // The windows have no parent to delete them. A guarded pointer whose window is already gone is
    // null, and deleting that does nothing.
    for (const QPointer<WidgetWindow>& window : windows_)
        delete window.data();
}

// Null for an unknown id, for a host without windows and for a window that has been deleted.
WidgetWindow* WidgetHost::window(const QString& id) const {
    return windows_.value(id).data();
}

// Empty both for an unknown id and for a timeline that has no entry yet.
std::optional<AgendaEntry> WidgetHost::entryOf(const QString& id) const {
    for (const WidgetRecord& record : records_) {
        if (record.id == id) {
            const auto found = timelines_.find(timelineKey(record));
            return found == timelines_.end() ? std::nullopt : found->second.timeline->current();
        }
    }
    return std::nullopt;
}

// Two records with equal keys show the same content, so everything the provider reads from a
// record must be part of it. Sorting and removing duplicates make the ids {b, a, b} and {a, b}
// give the same ending, "1|a\nb". Reminders ignore the all-day setting and always use 1, so it
// cannot split them. Size and position are left out because they do not change the data.
QString WidgetHost::timelineKey(const WidgetRecord& record) {
    QStringList ids = record.configuration.ids.value_or(QStringList{});
    ids.sort();
    ids.removeDuplicates();
    const bool allDay = record.kind == WidgetKind::reminders || record.configuration.allDayEvents;
    return rawValue(record.kind) + u'|' + (allDay ? u'1' : u'0') + u'|' + ids.join(u'\n');
}

// The returned function may run on a worker, so it holds copies of the record's values and, of the
// host, just the pointer to the source. It reads the stored snapshot and the calendar anew on each
// call, so a reload sees the latest ids and time zone.
WidgetTimeline::Provide WidgetHost::provideFor(const WidgetRecord& record) const {
    const WidgetSnapshotSource* source = &source_;
    return [source, kind = record.kind, configuration = record.configuration,
            calendarOf = options_.calendar](platform::Date now) {
        const platform::Calendar calendar = calendarOf();
        const std::optional<core::AgendaSnapshot> stored = source->stored();
        if (kind == WidgetKind::agenda) {
            AgendaWidgetIntent intent;
            intent.calendars =
                resolvedChoice<CalendarOptionEntity, EventCalendarQuery>(configuration, stored);
            intent.allDayEvents = configuration.allDayEvents;
            return AgendaProvider(*source).timeline(intent, now, calendar);
        }
        RemindersWidgetIntent intent;
        intent.lists = resolvedChoice<ReminderListEntity, ReminderListQuery>(configuration, stored);
        const Timeline<RemindersEntry> reminders =
            RemindersProvider(*source).timeline(intent, now, calendar);
        // Timelines carry agenda entries for both kinds, so reminders are repacked here and
        // unpacked again in drawing().
        WidgetTimeline::Entries entries;
        entries.reloadAfter = reminders.reloadAfter;
        for (const RemindersEntry& entry : reminders.entries)
            entries.entries.push_back({entry.date, entry.snapshot, false});
        return entries;
    };
}

// The record must already be in `records_` with its new values, as redraw() finds its window
// through that list. Each call adds one user and needs one detach() with a record that gives the
// same key.
void WidgetHost::attach(const WidgetRecord& record) {
    const QString key = timelineKey(record);
    // Creates an empty slot for a new key; an existing one is joined as it is, without another
    // read.
    Shared& shared = timelines_[key];
    if (!shared.timeline) {
        shared.timeline =
            std::make_unique<WidgetTimeline>(provideFor(record), *options_.clock, options_.runner);
        // Connected before the first reload, so that an entry delivered during it is not missed.
        connect(shared.timeline.get(), &WidgetTimeline::entryChanged, this,
                [this, key] { redraw(key); });
        shared.timeline->reload();
    }
    ++shared.users;
    if (options_.showWindows)
        showWindow(record);
    // A widget joining a running timeline gets no change signal of its own, so it is drawn here.
    redraw(key);
}

// Takes the record as it was when attached, since the key is worked out from it again. The
// timeline goes with its last user.
void WidgetHost::detach(const WidgetRecord& record) {
    const auto found = timelines_.find(timelineKey(record));
    if (found != timelines_.end() && --found->second.users <= 0)
        timelines_.erase(found);
}

void WidgetHost::showWindow(const WidgetRecord& record) {
    // A reference into the map, so the new window is stored by the assignment below.
    QPointer<WidgetWindow>& window = windows_[record.id];
    if (!window) {
        // The host's until its widget is removed or the host goes.
        window = new WidgetWindow(record);
        connect(window, &WidgetWindow::agendaRequested, this, [this] {
            if (options_.opener)
                options_.opener->openAgenda();
        });
        connect(window, &WidgetWindow::linkActivated, this, [this](const QUrl& url) {
            // The drawing only carries allowed links; checked again at the door.
            if (const std::optional<QUrl> allowed = core::AgendaSnapshot::allowedMeetingURL(url);
                allowed && options_.openLink)
                options_.openLink(*allowed);
        });
        connect(window, &WidgetWindow::editRequested, this, &WidgetHost::editRequested);
        connect(window, &WidgetWindow::addRequested, this, &WidgetHost::addRequested);
        connect(window, &WidgetWindow::removeRequested, this, &WidgetHost::remove);
        connect(window, &WidgetWindow::familyRequested, this, &WidgetHost::setFamily);
        connect(window, &WidgetWindow::moved, this, &WidgetHost::setPosition);
    } else {
        // The window stays and takes over the changed record, for instance after a new
        // configuration.
        window->setRecord(record);
    }
}

WidgetDrawing WidgetHost::drawing(const WidgetRecord& record, const AgendaEntry& entry) const {
    const platform::Calendar calendar = options_.calendar();
    if (record.kind == WidgetKind::agenda)
        return AgendaLayout::make(record.family, entry, calendar, options_.colors());
    return RemindersLayout::make(record.family, RemindersEntry{entry.date, entry.snapshot},
                                 calendar, options_.colors());
}

// Covers all windows on this timeline, each at its own size. A host without windows draws nothing.
void WidgetHost::redraw(const QString& key) {
    const auto found = timelines_.find(key);
    if (found == timelines_.end())
        return;
    const std::optional<AgendaEntry> entry = found->second.timeline->current();
    for (const WidgetRecord& record : records_) {
        WidgetWindow* shown = window(record.id);
        if (!shown || timelineKey(record) != key)
            continue;
        // Until the first entry arrives the widget shows its empty state, never a blank.
        shown->setDrawing(
            drawing(record, entry.value_or(AgendaEntry{options_.clock->now(), nullptr, false})));
        // Shown once it has a drawing, so a new window never appears without content.
        if (!shown->isVisible())
            shown->show();
    }
}

void WidgetHost::redrawAll() {
    for (const auto& [key, shared] : timelines_)
        redraw(key);
}

// Returns the new widget's id, or an empty one when the maximum is reached.
QString WidgetHost::add(WidgetKind kind, WidgetFamily family) {
    if (records_.size() >= WidgetRecords::maxWidgets)
        return {};
    WidgetRecord record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.kind = kind;
    record.family = family;
    // A new widget lands where no other stands, a step apart from the last one, on the same
    // screen; the first keeps the default place.
    if (!records_.empty()) {
        record.screen = records_.back().screen;
        record.position = freePosition(record.screen);
    }
    // The place was chosen before this line, while the last record was still the previous widget.
    // From here on the new one counts as taken.
    records_.push_back(record);
    attach(record);
    save();
    return record.id;
}

// Needs at least one record. It starts at the last widget's place, which is taken by that widget
// itself, and moves diagonally: with widgets at (40, 40) and (64, 64), the last being the second,
// the next one lands at (88, 88).
QPoint WidgetHost::freePosition(const QString& screen) const {
    const QPoint step(24, 24);
    const auto taken = [this](QPoint spot) {
        return std::any_of(records_.begin(), records_.end(), [&](const WidgetRecord& each) {
            return each.position.value_or(WidgetWindow::defaultPosition(each.screen)) == spot;
        });
    };
    const WidgetRecord& last = records_.back();
    QPoint spot = last.position.value_or(WidgetWindow::defaultPosition(screen));
    // At most one step per widget there can be, so the search always ends.
    for (std::size_t tries = 0; taken(spot) && tries <= records_.size(); ++tries)
        spot += step;
    return spot;
}

void WidgetHost::remove(const QString& id) {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [&](const WidgetRecord& record) { return record.id == id; });
    if (found == records_.end())
        return;
    // A copy, because erasing destroys the element and detach() still needs its configuration.
    const WidgetRecord record = *found;
    records_.erase(found);
    // Later, not now: the removal may come from the window's own menu.
    if (QPointer<WidgetWindow> window = windows_.take(id))
        window->deleteLater();
    detach(record);
    save();
}

// The size is not part of the timeline key, so the same timeline goes on and the entry is just
// laid out again.
void WidgetHost::setFamily(const QString& id, WidgetFamily family) {
    WidgetRecord* record = find(id);
    if (!record || record->family == family)
        return;
    record->family = family;
    if (WidgetWindow* shown = window(id))
        shown->setRecord(*record);
    redraw(timelineKey(*record));
    save();
}

void WidgetHost::configure(const QString& id, const WidgetConfiguration& configuration) {
    WidgetRecord* record = find(id);
    if (!record || record->configuration == configuration)
        return;
    // The old values are kept because detach() must find the timeline the widget is leaving.
    const WidgetRecord before = *record;
    record->configuration = configuration;
    const WidgetRecord after = *record;
    // Joining before leaving keeps a shared timeline alive when the key stays the same, as it does
    // if the ids merely change order: its users go from 1 to 2 and back to 1. The other way round
    // it would be destroyed and read again.
    attach(after);
    detach(before);
    save();
}

void WidgetHost::setPosition(const QString& id, const QString& screen, const QPoint& position) {
    WidgetRecord* record = find(id);
    // A report of the same place changes nothing and does not start the save timer. A widget that
    // never had a position differs from any point, so its first report is stored.
    if (!record || (record->screen == screen && record->position == position))
        return;
    record->screen = screen;
    record->position = position;
    if (WidgetWindow* shown = window(id))
        shown->setRecord(*record);
    // A drag moves the window many times; the file is written once it rests.
    saveTimer_.start();
}

void WidgetHost::scheduleReload() {
    reloadTimer_.start();
}

void WidgetHost::save() {
    // This write includes whatever the timer was waiting for.
    saveTimer_.stop();
    if (!recordsReadable_)
        return;
    try {
        WidgetRecords::write(options_.recordsPath, records_);
    } catch (const platform::calendarstore::CalendarStoreError&) {
        // The widgets keep running; the next change tries again.
        return;
    }
    // Reached after a successful write, so starting at login follows what the file holds.
    if (options_.keepAtLogin)
        options_.keepAtLogin(!records_.empty());
}

void WidgetHost::watchFolder() {
    // Without a snapshot path there is no folder to watch, and reloads come from scheduleReload()
    // callers alone.
    if (!options_.snapshotPath)
        return;
    const QString folder = QFileInfo(*options_.snapshotPath).absolutePath();
    // The group folder may not exist until the application first writes; its parent is
    // watched until then.
    const QString watched = QFileInfo::exists(folder) ? folder : QFileInfo(folder).absolutePath();
    // Adds a path once, however often this runs. If the parent is missing too, nothing is watched
    // until a later call finds it.
    if (!watcher_.directories().contains(watched) && QFileInfo::exists(watched))
        watcher_.addPath(watched);
}

// The pointer leads into `records_` and is valid until a widget is added or removed; null means
// the id is unknown.
WidgetRecord* WidgetHost::find(const QString& id) {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [&](const WidgetRecord& record) { return record.id == id; });
    return found == records_.end() ? nullptr : &*found;
}

} // namespace orvo::widget
