/*
 * Keeps the widgets' snapshot file current. start merges the triggers and debounces them into
 * calls of refresh, which picks the time range and has load fetch the calendars, entries and
 * reminder lists. build then makes the snapshot on a worker, and write stores it and asks the
 * widgets to reload. Each refresh that finds a range takes a new generation number; the load's
 * answer and the worker both compare theirs with the latest, so overtaken work ends early.
 */
#include "Tivani/WidgetSnapshot/WidgetSnapshotWriter.h"

#include "Tivani/Agenda/WorkerScheduler.h"
#include "Tivani/WidgetSnapshot/DBusWidgetTimelineReloader.h"

#include "RoridoDizi/Meetings/MeetingService.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Error.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Interval.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Skip.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace orvo::app {
namespace {

using platform::rx::Disposable;
using platform::rx::Observable;
using platform::rx::Unit;

// One load: the calendar list first, then the reminder lists and the entries side by side.
// Its subscriptions end together when the load is abandoned.
struct LoadInFlight final : platform::rx::Disposer {
    platform::rx::CompositeDisposable subscriptions;
    std::vector<core::CalendarModel> enabled;
    // Stays empty when the fetch fails, so such a load never completes.
    std::optional<std::vector<core::EventModel>> entries;
    // The outer optional tells whether the reminder fetch has answered, the inner one whether it
    // succeeded. An empty set inside both is a success with no lists.
    std::optional<std::optional<QSet<QString>>> reminderLists;

    void dispose() override { subscriptions.dispose(); }
};

} // namespace

// Shared by the writer and its builds on the worker threads, so that a build outlives the
// writer safely, and an older build never writes over a newer one.
struct WidgetSnapshotWriter::Building {
    // Held across the last generation check and the file writes, so two builds never write at
    // once.
    std::mutex writing;
    std::atomic<std::uint64_t> newest{0};
};

// Shared ownership is required: start and refresh use weak_from_this, which is empty for an object
// no shared_ptr owns, and then no trigger or answer would have any effect.
std::shared_ptr<WidgetSnapshotWriter> WidgetSnapshotWriter::make(Collaborators collaborators) {
    return std::shared_ptr<WidgetSnapshotWriter>(new WidgetSnapshotWriter(std::move(collaborators)));
}

// These four have fallbacks. calendarService, localStorage and calendar are used later without a
// check, so the caller must set them, while notifications and sharedURL may stay empty.
WidgetSnapshotWriter::WidgetSnapshotWriter(Collaborators collaborators)
    : collaborators_(std::move(collaborators)), building_(std::make_shared<Building>()) {
    if (!collaborators_.workScheduler)
        collaborators_.workScheduler = WorkerScheduler::instance();
    if (!collaborators_.reloadTimelines)
        collaborators_.reloadTimelines = std::make_shared<DBusWidgetTimelineReloader>();
    if (!collaborators_.colorHex)
        collaborators_.colorHex = defaultColorHex;
    if (!collaborators_.meetingURL)
        collaborators_.meetingURL = defaultMeetingURL;
}

void WidgetSnapshotWriter::start(platform::rx::SchedulerPtr scheduler) {
    using namespace platform::rx;
    // just asks for a first snapshot without waiting for a change. It passes through the debounce
    // like the rest, so the first refresh comes one debounceDelay after start, or later if more
    // triggers keep arriving.
    std::vector<Observable<Unit>> triggers{
        just(Unit{}),
        collaborators_.calendarService->dataChangeObservable(),
        // The first value is the current one, not a change.
        collaborators_.localStorage->disabledCalendars.observable() | skip(1) | mapTo(Unit{}),
        interval(tickPeriod, scheduler) | mapTo(Unit{}),
    };
    if (collaborators_.notifications) {
        triggers.push_back(collaborators_.notifications->calendarDayChanged());
        triggers.push_back(collaborators_.notifications->systemTimeZoneDidChange());
    }
    // The writer owns disposeBag_, so a strong capture would keep the writer alive through its own
    // subscription.
    std::weak_ptr<WidgetSnapshotWriter> weak = weak_from_this();
    disposeBag_.insert((merge(std::move(triggers)) | debounce(debounceDelay, scheduler))
                           .subscribe([weak, scheduler](const Unit&) {
                               if (auto self = weak.lock())
                                   self->refresh(scheduler->now(), self->collaborators_.calendar());
                           }));
}

void WidgetSnapshotWriter::refresh(platform::Date now, const platform::Calendar& calendar) {
    // Without a window nothing is touched: a load or build already under way carries on.
    const std::optional<core::AgendaSnapshot::FetchWindow> window =
        core::AgendaSnapshot::fetchWindow(now, calendar);
    if (!window)
        return;
    const QStringList disabledList = collaborators_.localStorage->disabledCalendars.value();
    QSet<QString> disabled(disabledList.begin(), disabledList.end());
    loadDisposable_ = Disposable();
    const std::uint64_t generation = ++loadGeneration_;
    // Set before the new data is in, to stop older builds early: with build 4 on a worker, newest
    // becomes 5 and build 4 drops its result unless it has already passed its last check.
    building_->newest = generation;
    std::weak_ptr<WidgetSnapshotWriter> weak = weak_from_this();
    const core::AgendaSnapshot::Window days{window->eventsStart, window->eventsEnd};
    Disposable started = load(std::move(disabled), window->fetchStart, window->fetchEnd,
                              [weak, generation, days, now](Loaded loaded) {
                                  auto self = weak.lock();
                                  // An answer for generation 4 is dropped once loadGeneration_ is
                                  // 5.
                                  if (!self || self->loadGeneration_ != generation)
                                      return;
                                  self->build(std::move(loaded), days, now);
                              });
    // A refresh started from within this load's own answer keeps its newer load.
    if (loadGeneration_ == generation)
        loadDisposable_ = std::move(started);
}

// Calls done when both the entries and the reminder answer are in, whichever comes first. The
// returned Disposable holds the state. The callbacks hold it weakly, since the state owns their
// subscriptions and a strong capture would be a cycle; once the state is gone, a late callback
// does nothing.
Disposable WidgetSnapshotWriter::load(QSet<QString> disabled, platform::Date from,
                                      platform::Date to, std::function<void(Loaded)> done) {
    auto state = std::make_shared<LoadInFlight>();
    std::weak_ptr<LoadInFlight> weak = state;
    const std::shared_ptr<CalendarServiceProviding> service = collaborators_.calendarService;
    const auto finishIfComplete = [weak, done] {
        auto alive = weak.lock();
        if (!alive || !alive->entries || !alive->reminderLists)
            return;
        done(Loaded{alive->enabled, *alive->entries, *alive->reminderLists});
    };
    state->subscriptions.add(service->calendars().subscribe(
        [weak, service, disabled, from, to, finishIfComplete](
            const std::vector<core::CalendarModel>& calendars) {
            auto alive = weak.lock();
            if (!alive)
                return;
            // Models and ids stay in step: with calendars A, B and C and B disabled, both lists
            // hold A and C.
            QStringList ids;
            for (const core::CalendarModel& calendar : calendars) {
                if (disabled.contains(calendar.id))
                    continue;
                alive->enabled.push_back(calendar);
                ids.push_back(calendar.id);
            }
            alive->subscriptions.add(service->calendars(CalendarEntityType::reminder)
                                         .subscribe(
                                             [weak, finishIfComplete](
                                                 const std::vector<core::CalendarModel>& lists) {
                                                 if (auto inner = weak.lock()) {
                                                     QSet<QString> listIds;
                                                     for (const auto& list : lists)
                                                         listIds.insert(list.id);
                                                     inner->reminderLists = std::move(listIds);
                                                 }
                                                 finishIfComplete();
                                             },
                                             // Reminder lists unknown: built without reminders.
                                             [weak, finishIfComplete](const std::exception_ptr&) {
                                                 // emplace fills the outer optional and leaves the
                                                 // inner one empty. Assigning std::nullopt would
                                                 // clear the outer one instead, and finishIfComplete
                                                 // would go on waiting.
                                                 if (auto inner = weak.lock())
                                                     inner->reminderLists.emplace(std::nullopt);
                                                 finishIfComplete();
                                             }));
            alive->subscriptions.add(service->events(from, to, ids).subscribe(
                [weak, finishIfComplete](const std::vector<core::EventModel>& entries) {
                    if (auto inner = weak.lock())
                        inner->entries = entries;
                    finishIfComplete();
                },
                // Nothing is built; the next trigger tries again.
                [](const std::exception_ptr&) {}));
        },
        [](const std::exception_ptr&) {}));
    return Disposable(state);
}

// A snapshot of many entries takes long to build: the interface thread never waits for it.
void WidgetSnapshotWriter::build(Loaded loaded, core::AgendaSnapshot::Window window,
                                 platform::Date now) {
    // Only what a build needs goes with it: the services stay on the interface thread.
    Collaborators outputs;
    outputs.url = collaborators_.url;
    outputs.sharedURL = collaborators_.sharedURL;
    outputs.reloadTimelines = collaborators_.reloadTimelines;
    outputs.colorHex = collaborators_.colorHex;
    outputs.meetingURL = collaborators_.meetingURL;
    buildDisposable_ = collaborators_.workScheduler->schedule(
        [loaded = std::move(loaded), window, now, outputs = std::move(outputs),
         building = building_, generation = loadGeneration_] {
            // A build overtaken while still queued ends here, before the costly part.
            if (building->newest != generation)
                return;
            // A failed reminder fetch gives an empty set and false; a user without reminder lists
            // gives an empty set and true.
            const core::AgendaSnapshot built = snapshot(
                loaded.entries, loaded.enabled, loaded.reminderLists.value_or(QSet<QString>()),
                loaded.reminderLists.has_value(), window, now, outputs.colorHex, outputs.meetingURL);
            // The second check catches a refresh that came while the snapshot was being made. If
            // build 4 is already writing when build 5 gets here, build 5 waits for the lock and
            // writes last, so the newer file stays.
            std::lock_guard lock(building->writing);
            if (building->newest == generation)
                write(built, outputs);
        });
}

// Runs on the worker and uses nothing but its arguments. The companion's copy is optional and its
// result changes nothing below; the reload depends on the widgets' file alone and comes last, so
// the widgets are told only once the new file is in place.
void WidgetSnapshotWriter::write(const core::AgendaSnapshot& built, const Collaborators& outputs) {
    namespace files = platform::calendarstore;
    if (outputs.sharedURL) {
        try {
            files::makeDirectory(QFileInfo(*outputs.sharedURL).absolutePath());
            if (built.forOrvoVelkar().write(outputs.sharedURL))
                restrictToOwner(*outputs.sharedURL);
        } catch (const Error&) {
            // The companion's copy failing must not keep the widgets' file from being written.
        }
    }
    bool wrote = false;
    try {
        wrote = built.write(outputs.url);
    } catch (const Error&) {
        return;
    }
    if (!wrote)
        return;
    restrictToOwner(*outputs.url);
    outputs.reloadTimelines->reloadAllTimelines();
}

core::AgendaSnapshot WidgetSnapshotWriter::snapshot(
    const std::vector<core::EventModel>& from, const std::vector<core::CalendarModel>& calendars,
    const QSet<QString>& reminderLists, bool remindersAvailable, core::AgendaSnapshot::Window window,
    platform::Date generatedAt, const core::AgendaSnapshot::ColorHexRule& colorHex,
    const core::AgendaSnapshot::MeetingURLRule& meetingURL) {
    return core::AgendaSnapshot::make(from, calendars, reminderLists, remindersAvailable, window,
                                      generatedAt, colorHex, meetingURL);
}

// Sets mode 0600 (0400 for reading plus 0200 for writing, owner alone). The temporary byte array
// from encodeName lives until chmod returns, so the pointer stays valid during the call.
void WidgetSnapshotWriter::restrictToOwner(const QString& path) {
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
}

QString WidgetSnapshotWriter::defaultColorHex(const core::CalendarColor& color) {
    return core::AgendaSnapshot::plainHex(color);
}

// A birthday gets no link, whatever its texts hold. For other entries the URL field is passed
// apart from the location and notes, and an empty result means no meeting link was found.
std::optional<QUrl> WidgetSnapshotWriter::defaultMeetingURL(const core::EventModel& entry) {
    if (entry.type.isBirthday())
        return std::nullopt;
    const std::optional<core::MeetingService::Link> link =
        core::MeetingService::link(entry.url, {entry.location, entry.notes});
    if (!link)
        return std::nullopt;
    return link->url;
}

} // namespace orvo::app
