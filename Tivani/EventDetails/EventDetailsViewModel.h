#pragma once

#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventActionServices.h"
#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/EventDetails/MapPermission.h"
#include "Tivani/EventDetails/ThumbnailProviding.h"
#include "Tivani/Services/Weather.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orvo::app {

class BrowserPickerViewModel;
class BrowserRegistry;
class ClipboardProviding;
class EventSettings;
class GeocodeServiceProviding;
class LocalStorageProvider;
class WeatherServiceProviding;

// Where a list, row or details popover was opened from.
enum class EventDetailsSource { calendar, menubar };

enum class CopyLinkState { copy, copied };

// The forecast for an event and whether it is all-day.
struct EventWeather {
    Weather weather;
    bool isAllDay = false;
};

// The services the details act and look things up through, beyond those of the menus.
struct EventDetailsServices {
    EventActionServices actions;
    GeocodeServiceProviding* geocoder = nullptr;
    WeatherServiceProviding* weatherService = nullptr;
    ClipboardProviding* clipboard = nullptr;
    std::vector<std::shared_ptr<ThumbnailProviding>> thumbnailProviders;
    // Opens a map of a point; none: the desktop's handler for geo: links, else the point's
    // page on the map site.
    std::function<void(core::Coordinates)> openMap;
    // The store's attachments folder; empty: no local attachment opens.
    QString attachmentsFolder;
    // Hands a checked local attachment to the desktop; none: the desktop's handler.
    std::function<bool(const QString&)> openFile;
    // The browsers the link row offers for the event's calendar; none: no choice is offered.
    const BrowserRegistry* browsers = nullptr;
};

// The details popover's model: every text it shows, whether a map, thumbnail and Skip are
// offered, the place and forecast look-ups, and its buttons' actions. Made once per opening
// from a copy of the event. Main thread only.
class EventDetailsViewModel : public std::enable_shared_from_this<EventDetailsViewModel> {
public:
    // `isShowing` hears true when the popover has been shown and false when it closed;
    // `callback` hears every action, after `close` completed.
    static std::shared_ptr<EventDetailsViewModel>
    make(EventDetailsSource source, const core::EventModel& event, EventDetailsServices services,
         const EventSettings& settings, const LocalStorageProvider* preferences,
         platform::rx::Observer<bool> isShowing,
         platform::rx::Observer<ContextCallbackAction> callback,
         platform::rx::SchedulerPtr scheduler);
    ~EventDetailsViewModel();

    core::EventType type() const { return event_.type; }
    core::EventStatus status() const { return event_.status(); }
    const QString& title() const { return event_.title; }
    const QString& duration() const { return duration_; }
    // The link as found, for web links only; empty for a link rewritten to an application.
    const QString& url() const { return url_; }
    const QString& location() const { return location_; }
    const std::optional<QString>& notes() const { return notes_; }
    const std::optional<QString>& meetingInfo() const { return meetingInfo_; }
    const std::vector<core::Participant>& participants() const { return participants_; }
    const std::optional<EventLink>& link() const { return link_; }
    bool showSkip() const { return showSkip_; }
    std::chrono::milliseconds optimisticLoadTime() const;
    const std::vector<core::Attachment>& attachments() const { return event_.attachments; }
    bool canShowMap() const { return canShowMap_; }
    bool canShowThumbnail() const { return canShowThumbnail_; }
    const core::EventModel& event() const { return event_; }
    const EventSettings& settings() const { return settings_; }
    // The browser the calendar's web links open in, chosen in the link row; none without a
    // list of browsers or without preferences to keep the choice in.
    const std::shared_ptr<BrowserPickerViewModel>& browserPickerViewModel() const {
        return browserPicker_;
    }

    // At most one value each, replayed to every subscriber.
    platform::rx::Observable<core::Coordinates> coordinates() const;
    platform::rx::Observable<EventWeather> weather() const;
    platform::rx::Observable<bool> isInProgress() const { return isInProgress_; }
    // Completes when the popover must close.
    platform::rx::Observable<platform::rx::Unit> close() const;
    platform::rx::Observable<CopyLinkState> copyLinkState() const { return copyLinkState_; }
    platform::rx::Observer<bool> isShowingObserver() const { return isShowing_; }

    void copyLinkTapped();
    void linkTapped();
    void openTapped();
    void skipTapped();
    void openAttachment(const core::Attachment& attachment);
    void openMaps(core::Coordinates coordinates);
    // A link clicked in the notes: opened like the event's own link, only for allowed schemes.
    void openNoteLink(const QUrl& url);

    std::shared_ptr<ContextMenuViewModel> makeContextMenuViewModel();
    // Where links open; the share menu's mail falls back to it. May be absent.
    WorkspaceServiceProviding* workspace() const { return services_.actions.workspace; }
    // None when no provider handles the link.
    std::optional<QCoro::Task<std::optional<QImage>>> fetchThumbnail();

    // The participants in the order the details list them: the organiser, the user, then by
    // answer and name.
    static std::vector<core::Participant> sorted(std::vector<core::Participant> participants);

private:
    EventDetailsViewModel(EventDetailsSource source, const core::EventModel& event,
                          EventDetailsServices services, const EventSettings& settings,
                          const LocalStorageProvider* preferences,
                          platform::rx::Observer<bool> isShowing,
                          platform::rx::Observer<ContextCallbackAction> callback,
                          platform::rx::SchedulerPtr scheduler);

    void start();
    QString makeDuration(bool forceLocalTimeZone) const;
    platform::rx::Observable<bool> makeIsInProgress() const;
    // Closes the details and tells the owner what ran: an event's action or a reminder's.
    void report(std::variant<EventAction, ReminderAction> action);
    QCoro::Task<void> lookUpPlace(std::weak_ptr<EventDetailsViewModel> weak);
    std::shared_ptr<ThumbnailProviding> thumbnailProvider() const;

    core::EventModel event_;
    EventDetailsServices services_;
    const EventSettings& settings_;
    const LocalStorageProvider* preferences_;
    platform::rx::Observer<bool> isShowing_;
    platform::rx::Observer<ContextCallbackAction> creatorCallback_;
    platform::rx::SchedulerPtr scheduler_;

    QString duration_;
    QString url_;
    QString location_;
    std::optional<QString> notes_;
    std::optional<QString> meetingInfo_;
    std::vector<core::Participant> participants_;
    std::optional<EventLink> link_;
    bool showSkip_ = false;
    bool canShowMap_ = false;
    bool canShowThumbnail_ = false;
    std::shared_ptr<BrowserPickerViewModel> browserPicker_;

    platform::rx::ReplaySubject<core::Coordinates> coordinates_;
    platform::rx::ReplaySubject<EventWeather> weather_;
    platform::rx::ReplaySubject<platform::rx::Unit> close_;
    bool closed_ = false;
    platform::rx::Observable<bool> isInProgress_;
    platform::rx::Observable<CopyLinkState> copyLinkState_;
    platform::rx::Observer<CopyLinkState> copyLinkInput_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
