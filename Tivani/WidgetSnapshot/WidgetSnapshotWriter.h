#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Dates/SystemChangeNotifying.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/WidgetSnapshot/WidgetTimelineReloading.h"

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

// Keeps the widget snapshot current: the file in the group container that the widget
// program reads, and the reduced copy for the companion product. Every change of calendar
// data, of the day, of the time zone or of the switched-off calendars, and a quarter-hourly
// tick, leads (one second after the last of a burst) to one refresh: load through the
// calendar service, build, write. Only a changed group file reloads the widgets.
//
// Main thread only; the building and writing run on the work scheduler, with their own copy
// of what they need, and only the newest refresh's snapshot is written. Failures are
// dropped: the previous files stay as they were.
class WidgetSnapshotWriter : public std::enable_shared_from_this<WidgetSnapshotWriter> {
public:
    static constexpr std::chrono::seconds debounceDelay{1};
    static constexpr std::chrono::seconds tickPeriod{900};

    struct Collaborators {
        std::shared_ptr<CalendarServiceProviding> calendarService;
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        LocalStorageProvider* localStorage = nullptr;
        // None: that copy is not written (the demo has neither).
        std::optional<QString> url;
        std::optional<QString> sharedURL;
        std::shared_ptr<WidgetTimelineReloading> reloadTimelines;
        std::shared_ptr<const SystemChangeNotifying> notifications;
        // The user's calendar at the moment of a refresh.
        std::function<platform::Calendar()> calendar = [] { return platform::Calendar::current(); };
        // A calendar colour's text. Default: its own sRGB value, "#3499FF" for a named one.
        core::AgendaSnapshot::ColorHexRule colorHex;
        // An entry's meeting link. Default: the meeting link of its URL, place or notes.
        core::AgendaSnapshot::MeetingURLRule meetingURL;
        // Where snapshots are built and written. Default: the worker threads.
        platform::rx::ImmediateSchedulerPtr workScheduler;
    };

    static std::shared_ptr<WidgetSnapshotWriter> make(Collaborators collaborators);

    // Subscribes to the triggers; the debounce, the tick and the refreshes run on `scheduler`
    // and read the time from it. Call once.
    void start(platform::rx::SchedulerPtr scheduler);
    // One refresh for the instant, in the calendar's days. A load still in flight is
    // abandoned first and never writes.
    void refresh(platform::Date now, const platform::Calendar& calendar);

    static core::AgendaSnapshot
    snapshot(const std::vector<core::EventModel>& from,
             const std::vector<core::CalendarModel>& calendars,
             const QSet<QString>& reminderLists, bool remindersAvailable,
             core::AgendaSnapshot::Window window, platform::Date generatedAt,
             const core::AgendaSnapshot::ColorHexRule& colorHex,
             const core::AgendaSnapshot::MeetingURLRule& meetingURL);
    // Owner read and write only; a failure is ignored.
    static void restrictToOwner(const QString& path);

    static QString defaultColorHex(const core::CalendarColor& color);
    static std::optional<QUrl> defaultMeetingURL(const core::EventModel& entry);

private:
    explicit WidgetSnapshotWriter(Collaborators collaborators);

    struct Loaded {
        std::vector<core::CalendarModel> enabled;
        std::vector<core::EventModel> entries;
        std::optional<QSet<QString>> reminderLists;
    };
    platform::rx::Disposable load(QSet<QString> disabled, platform::Date from, platform::Date to,
                                  std::function<void(Loaded)> done);
    struct Building;
    void build(Loaded loaded, core::AgendaSnapshot::Window window, platform::Date now);
    static void write(const core::AgendaSnapshot& snapshot, const Collaborators& outputs);

    Collaborators collaborators_;
    platform::rx::DisposeBag disposeBag_;
    platform::rx::Disposable loadDisposable_;
    platform::rx::Disposable buildDisposable_;
    // Tells a load's answer from that of a newer one.
    std::uint64_t loadGeneration_ = 0;
    std::shared_ptr<Building> building_;
};

} // namespace orvo::app
