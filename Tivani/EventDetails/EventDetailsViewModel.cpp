/*
 * Works out what the details popover displays for one event and handles the actions taken there.
 * The constructor computes the fixed values once, in an order that matters, and start() then
 * begins the work that outlasts it: resetting the copy button and looking up the place and
 * forecast. Changing parts reach the view as observables. Skipping and the options menu both go
 * through report(), which ends the close stream before it tells the creator, while links, maps and
 * attachments go straight to the services.
 */
#include "Tivani/EventDetails/EventDetailsViewModel.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/Dates/DateIntervalFormatter.h"
#include "Tivani/EventList/EventDuration.h"
#include "Tivani/EventDetails/AttachmentOpening.h"
#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "Tivani/EventDetails/MapLinks.h"
#include "Tivani/EventDetails/NotesMeetingInfo.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/GeocodeServiceProviding.h"
#include "Tivani/Services/WeatherServiceProviding.h"
#include "Tivani/Settings/BrowserPickerViewModel.h"
#include "Tivani/Settings/EventSettings.h"

#include "platform/rx/Concat.h"
#include "platform/rx/CurrentThreadScheduler.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/Empty.h"
#include "platform/rx/Filter.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Map.h"
#include "platform/rx/Pipe.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/Timer.h"

#include <algorithm>
#include <cmath>

namespace orvo::app {
namespace {

namespace rx = platform::rx;
using core::Participant;

// Whole seconds from now to `date`, rounded up.
std::int64_t secondsUntil(platform::Date date, const core::DateProviding& dates) {
    // Rounding up makes a timer fire up to a second late, not early: 59.2 seconds left gives 60,
    // and a date 0.5 seconds past gives 0, which valueAfter() takes as reached.
    return static_cast<std::int64_t>(
        std::ceil(date.secondsSince1970() - dates.now().secondsSince1970()));
}

// For a moment already reached the result completes without a value, so a concat moves straight on
// to its next part.
rx::Observable<bool> valueAfter(std::int64_t seconds, bool value, rx::SchedulerPtr scheduler) {
    if (seconds < 1)
        return rx::empty<bool>();
    return rx::timer(std::chrono::seconds(seconds), std::move(scheduler)) |
           rx::map([value](std::int64_t) { return value; });
}

MapPermission mapPermission(const EventSettings& settings,
                            const LocalStorageProvider* preferences) {
    MapPermission permission;
    // A setting that has yielded no value counts as map off.
    permission.showMap = (settings.showMap() | rx::lastValue()).value_or(false);
    if (preferences) {
        permission.blacklistItems = preferences->showMapBlacklistItems.value();
        permission.blacklistRegex = preferences->showMapBlacklistRegex.value();
    }
    return permission;
}

} // namespace

// Construction and start() are separate because weak_from_this() yields nothing until a shared_ptr
// owns the model; called from the constructor, the place look-up would find no model and end at
// once.
std::shared_ptr<EventDetailsViewModel>
EventDetailsViewModel::make(EventDetailsSource source, const core::EventModel& event,
                            EventDetailsServices services, const EventSettings& settings,
                            const LocalStorageProvider* preferences, rx::Observer<bool> isShowing,
                            rx::Observer<ContextCallbackAction> callback,
                            rx::SchedulerPtr scheduler) {
    std::shared_ptr<EventDetailsViewModel> model(
        new EventDetailsViewModel(source, event, std::move(services), settings, preferences,
                                  std::move(isShowing), std::move(callback), std::move(scheduler)));
    model->start();
    return model;
}

// The order of steps counts: the URL and the thumbnail check need link_, and the map permission
// needs location_. Settings are read once here, so the duration text and the map decision stay as
// they were when the model was made.
EventDetailsViewModel::EventDetailsViewModel(
    EventDetailsSource source, const core::EventModel& event, EventDetailsServices services,
    const EventSettings& settings, const LocalStorageProvider* preferences,
    rx::Observer<bool> isShowing, rx::Observer<ContextCallbackAction> callback,
    rx::SchedulerPtr scheduler)
    : event_(event), services_(std::move(services)), settings_(settings), preferences_(preferences),
      isShowing_(std::move(isShowing)), creatorCallback_(std::move(callback)),
      scheduler_(std::move(scheduler)) {
    // Kept where opening a link reads it, so a choice made here opens the next link.
    if (services_.browsers && services_.actions.preferences) {
        browserPicker_ = std::make_shared<BrowserPickerViewModel>(
            event_.calendar.id, *services_.browsers, *services_.actions.preferences,
            BrowserPickerSource::event);
    }
    link_ = detectLink(event_, *services_.actions.workspace);
    if (link_ && !event_.type.isBirthday()) {
        // Only web links and links without a scheme fill url_, the text that copyLinkTapped()
        // copies. A link with another scheme leaves it unset, yet linkTapped() still opens it.
        const QString scheme = link_->url.scheme();
        if (scheme.isEmpty() || scheme == u"http" || scheme == u"https")
            url_ = link_->original.toString(QUrl::FullyEncoded);
    }
    canShowThumbnail_ = thumbnailProvider() != nullptr;
    location_ = event_.location.value_or(QString());
    const NotesMeetingInfo split = NotesMeetingInfo::parse(event_.notes);
    notes_ = split.notes;
    meetingInfo_ = split.meetingInfo;
    participants_ = sorted(event_.participants);
    // Skipping is offered only when the details were opened from the menu bar, and not for
    // reminders or birthdays.
    showSkip_ = source == EventDetailsSource::menubar && event_.type.isEvent();
    duration_ = makeDuration((settings_.forceLocalTimeZone() | rx::lastValue()).value_or(false));
    canShowMap_ = mapPermission(settings_, preferences_).allows(location_);
    isInProgress_ = makeIsInProgress();

    auto copyState = rx::pipe(CopyLinkState::copy);
    copyLinkState_ = copyState.output;
    copyLinkInput_ = copyState.input;
}

EventDetailsViewModel::~EventDetailsViewModel() = default;

void EventDetailsViewModel::start() {
    auto input = copyLinkInput_;
    // Puts the button back 1.5 seconds after the last `copied`: values at 0 s and 1 s lead to one
    // reset at 2.5 s. The filter drops the `copy` this sends itself, so the reset doesn't trigger
    // another. The subscriber captures the input alone, which keeps the model from owning a
    // reference to itself.
    disposeBag_.insert(
        (copyLinkState_ |
         rx::filter([](CopyLinkState state) { return state == CopyLinkState::copied; }) |
         rx::debounce(std::chrono::milliseconds(1500), scheduler_))
            .subscribe([input](CopyLinkState) { input.onNext(CopyLinkState::copy); }));
    // Dropping the task doesn't cancel the coroutine, which runs on by itself. The forecast
    // depends on this check too: no map permission, no weather request.
    if (canShowMap_)
        static_cast<void>(lookUpPlace(weak_from_this()));
}

// The host waits this long before showing the popover, which gives the place look-up a short head
// start; without a map to show there is nothing to wait for.
std::chrono::milliseconds EventDetailsViewModel::optimisticLoadTime() const {
    return canShowMap_ && !location_.isEmpty() ? std::chrono::milliseconds(50)
                                               : std::chrono::milliseconds(0);
}

std::vector<Participant> EventDetailsViewModel::sorted(std::vector<Participant> participants) {
    std::stable_sort(participants.begin(), participants.end(),
                     [](const Participant& a, const Participant& b) {
                         // Each key decides only when the earlier ones tie: organizer first, then
                         // the current user, then the lower status value, then the name. Full ties
                         // keep the event's order.
                         if (a.isOrganizer != b.isOrganizer)
                             return a.isOrganizer;
                         if (a.isCurrentUser != b.isCurrentUser)
                             return a.isCurrentUser;
                         if (a.status != b.status)
                             return a.status < b.status;
                         return a.name < b.name;
                     });
    return participants;
}

QString EventDetailsViewModel::makeDuration(bool forceLocalTimeZone) const {
    const auto& dates = services_.actions.dateProvider;
    const platform::Calendar calendar = dates->calendar();
    DateIntervalFormatter formatter(calendar);
    formatter.setDateStyle(platform::DateStyle::long_);
    // All-day events are formatted from their plain dates, before any time zone is considered.
    if (event_.isAllDay) {
        formatter.setTimeStyle(platform::DateStyle::none);
        return formatter.string(event_.start, event_.end);
    }
    formatter.setTimeStyle(platform::DateStyle::short_);
    const std::optional<platform::TimeZone> zone = event_.durationTimeZone(forceLocalTimeZone);
    const core::DateRange range = event_.range(dates, zone);
    platform::Date end = event_.end;
    // A reminder is a single moment, so both ends coincide. In the other branch an event from
    // 22:00 to midnight gets 00:00 of its start day, an end earlier than its start, so this value
    // is fit for the text only. The start of day is taken in the range's zone, as another zone
    // could give another day.
    if (event_.type.isReminder()) {
        end = event_.start;
    } else if (range.isSingleDay() && range.endsMidnight()) {
        // Midnight on the start's day, so the text shows 00:00 without a second date.
        end = calendar.withTimeZone(range.timeZone()).startOfDay(event_.start);
    }
    return EventDuration::duration(event_.start, end, zone, formatter);
}

// An event starting in 600 s and ending in 2400 s gives false, true after 600 s, then false at its
// end. One already running starts with true, and one that is over gives just false.
rx::Observable<bool> EventDetailsViewModel::makeIsInProgress() const {
    const auto dates = services_.actions.dateProvider;
    const std::int64_t toStart = secondsUntil(event_.start, *dates);
    const std::int64_t toEnd = secondsUntil(event_.end, *dates);
    const platform::Date end = event_.end;
    const rx::SchedulerPtr scheduler = scheduler_;
    // Deferred so the wait is measured when the start timer has finished. In the example that
    // gives 1800 s; computed up front, 2400 s would be added to the first 600 s.
    rx::Observable<bool> ending = rx::deferred([dates, end, scheduler] {
        return valueAfter(secondsUntil(end, *dates), false, scheduler);
    });
    // Sharing with the latest value lets several subscribers use one set of timers and gives a
    // late one the current state.
    return rx::concat(valueAfter(toStart, true, scheduler), ending) |
           rx::startWith(toEnd > 0 && toStart < 1) | rx::share(rx::ShareReplay::latest);
}

rx::Observable<core::Coordinates> EventDetailsViewModel::coordinates() const {
    return coordinates_.asObservable();
}

rx::Observable<EventWeather> EventDetailsViewModel::weather() const {
    return weather_.asObservable();
}

rx::Observable<rx::Unit> EventDetailsViewModel::close() const {
    return close_.asObservable();
}

// Sends at most one place and one forecast, completing each stream either way while the model
// lives. The strong reference is released before each wait and taken again after it, so a pending
// request doesn't keep a closed popover's model alive; what the waits need is copied out first.
QCoro::Task<void> EventDetailsViewModel::lookUpPlace(std::weak_ptr<EventDetailsViewModel> weak) {
    auto self = weak.lock();
    if (!self)
        co_return;
    std::optional<core::Coordinates> place = self->event_.coordinates;
    const QString location = self->location_;
    GeocodeServiceProviding* geocoder = self->services_.geocoder;
    WeatherServiceProviding* weatherService = self->services_.weatherService;
    const platform::Date start = self->event_.start;
    const bool isAllDay = self->event_.isAllDay;
    // The model may go while a look-up waits; nothing further is asked for it then.
    self.reset();
    // Coordinates stored on the event win; the location text is geocoded only when they are
    // missing.
    if (!place && geocoder) {
        QCoro::Task<std::optional<core::Coordinates>> geocoding =
            geocoder->geocodeLocation(location);
        place = co_await std::move(geocoding);
    }
    self = weak.lock();
    // Without a place there can be no forecast, so both streams end and subscribers aren't left
    // waiting.
    if (!self || !place) {
        if (self) {
            self->coordinates_.onCompleted();
            self->weather_.onCompleted();
        }
        co_return;
    }
    // Published before the forecast is requested, so the map doesn't wait for the weather.
    self->coordinates_.onNext(*place);
    self->coordinates_.onCompleted();
    self.reset();
    std::optional<Weather> forecast;
    if (weatherService) {
        QCoro::Task<std::optional<Weather>> asking = weatherService->weather(*place, start, start);
        forecast = co_await std::move(asking);
    }
    self = weak.lock();
    if (!self)
        co_return;
    if (forecast)
        self->weather_.onNext(EventWeather{*forecast, isAllDay});
    self->weather_.onCompleted();
}

// The close stream signals by completing, without a value, and closed_ limits that to once. The
// creator still receives every action, each after the close signal.
void EventDetailsViewModel::report(std::variant<EventAction, ReminderAction> action) {
    if (!closed_) {
        closed_ = true;
        close_.onCompleted();
    }
    creatorCallback_.onNext(ContextCallbackAction{event_, std::move(action)});
}

void EventDetailsViewModel::copyLinkTapped() {
    if (services_.clipboard)
        services_.clipboard->setText(url_);
    copyLinkInput_.onNext(CopyLinkState::copied);
}

void EventDetailsViewModel::linkTapped() {
    if (link_)
        openLink(*link_, *services_.actions.workspace, services_.actions.preferences);
}

void EventDetailsViewModel::openTapped() {
    if (services_.actions.openEvent)
        services_.actions.openEvent(event_);
}

void EventDetailsViewModel::skipTapped() {
    report(EventAction::skip());
}

void EventDetailsViewModel::openAttachment(const core::Attachment& attachment) {
    AttachmentOpening(services_.attachmentsFolder, services_.openFile)
        .open(attachment, *services_.actions.workspace);
}

// The link is given the event's calendar id, as the browser picker is, and the same preferences,
// so a browser chosen for that calendar can apply to links in notes too.
void EventDetailsViewModel::openNoteLink(const QUrl& url) {
    openLink(EventLink{url, url, false, event_.calendar.id}, *services_.actions.workspace,
             services_.actions.preferences);
}

void EventDetailsViewModel::openMaps(core::Coordinates coordinates) {
    // A supplied handler takes over completely: popovers stay open and no URL is tried.
    if (services_.openMap) {
        services_.openMap(coordinates);
        return;
    }
    Popover::closeAll();
    WorkspaceServiceProviding& workspace = *services_.actions.workspace;
    const QUrl geo = geoUrl(coordinates);
    // The web map page is the fallback both when no application handles the geo URL and when
    // opening it fails.
    if (workspace.applicationFor(geo) && workspace.open(geo))
        return;
    workspace.open(mapPageUrl(coordinates));
}

std::shared_ptr<ContextMenuViewModel> EventDetailsViewModel::makeContextMenuViewModel() {
    std::weak_ptr<EventDetailsViewModel> weak = weak_from_this();
    // A weak reference, so a menu that outlives the details neither keeps the model alive nor
    // calls into a destroyed one. Only the action is passed on; report() pairs it with this
    // model's own event.
    auto forward =
        rx::Observer<ContextCallbackAction>::make([weak](const ContextCallbackAction& reported) {
            if (auto self = weak.lock())
                self->report(reported.action);
        });
    return ContextMenuFactory::makeViewModel(event_, services_.actions, ContextMenuSource::details,
                                             forward);
}

// The first provider in list order that accepts the link wins. canShowThumbnail_ and
// fetchThumbnail() both ask here, so they follow the same rule.
std::shared_ptr<ThumbnailProviding> EventDetailsViewModel::thumbnailProvider() const {
    if (!link_)
        return nullptr;
    for (const auto& provider : services_.thumbnailProviders) {
        if (provider->canFetchThumbnail(link_->url))
            return provider;
    }
    return nullptr;
}

std::optional<QCoro::Task<std::optional<QImage>>> EventDetailsViewModel::fetchThumbnail() {
    const std::shared_ptr<ThumbnailProviding> provider = thumbnailProvider();
    if (!provider)
        return std::nullopt;
    // A provider is found only when link_ is set, so the dereference holds. The outer optional
    // says whether a fetch began, the inner one whether it produced an image.
    return provider->fetchThumbnail(link_->url);
}

} // namespace orvo::app
