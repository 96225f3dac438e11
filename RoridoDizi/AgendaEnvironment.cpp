/*
 * Wires the agenda core together without doing agenda work itself. One constructor starts from a
 * local source and an optional sign-in and has makeMicrosoft build the Graph client, the services
 * on top of it and the Microsoft source; the other takes sources and a Microsoft side that are
 * already built. Both fill the fields first and finish by creating the store over the collected
 * source list, so a source has to be in that list before the store is made.
 */
#include "RoridoDizi/AgendaEnvironment.h"

#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftGraphTokenProvider.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"
#include "RoridoDizi/Microsoft/Photos/GraphPersonPhotoFetcher.h"
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/foundation/Calendar.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace orvo::core {
namespace {

constexpr double joinURLPollDelaySeconds = 1.5;
constexpr GraphDeltaSyncIntervals deltaIntervals{20, 60, 600};

// The user's current calendar, read afresh at every use, and the environment's clock.
class SystemDates final : public DateProviding {
public:
    explicit SystemDates(AgendaEnvironment::Clock clock) : clock_(std::move(clock)) {}
    platform::Calendar calendar() const override { return platform::Calendar::current(); }
    // An empty clock would throw std::bad_function_call here, so whoever passes one must pass
    // something callable; the default is platform::Date::now.
    platform::Date now() const override { return clock_(); }

private:
    AgendaEnvironment::Clock clock_;
};

} // namespace

GraphClientOptions AgendaEnvironment::graphOptions() {
    GraphClientOptions options;
    options.baseURL = MicrosoftConfig::graphBaseURL();
    options.maxRetryDelaySeconds = 10;
    options.timeout = std::chrono::milliseconds(30'000);
    return options;
}

AgendaEnvironment::Microsoft AgendaEnvironment::makeMicrosoft(std::shared_ptr<MicrosoftAuth> auth,
                                                              QNetworkAccessManager* session,
                                                              std::optional<QString> deltaDirectory,
                                                              Clock clock,
                                                              DisabledCalendars disabledCalendars,
                                                              GraphClientOptions graph) {
    Microsoft microsoft;
    // Copied, not moved: auth is used again for the token provider and is given up only to the
    // source at the end.
    microsoft.auth = auth;
    // The token provider is handed a plain pointer rather than a shared one. The reference in
    // microsoft.auth keeps the sign-in alive here, so keep it beside any graphClient that outlives
    // this struct.
    microsoft.graphClient = std::make_shared<GraphClient>(
        session, std::make_shared<MicrosoftGraphTokenProvider>(auth.get()), std::move(graph));
    microsoft.calendarService = std::make_shared<GraphCalendarService>(
        microsoft.graphClient, joinURLPollDelaySeconds, std::make_shared<SystemDates>(clock));
    // Only an absent directory selects the default; an empty string counts as given. The argument
    // of value_or is evaluated either way, so defaultDirectory() runs even when its result is not
    // used.
    const QString directory = deltaDirectory.value_or(GraphDeltaStore::defaultDirectory());
    auto deltaStore =
        std::make_shared<GraphDeltaStore>(directory, GraphDeltaStore::primaryFileName);
    // The calendar is read once, at this point, whereas SystemDates reads it again at each use.
    auto deltaSync =
        std::make_shared<GraphDeltaSync>(microsoft.graphClient, std::move(deltaStore), clock,
                                         platform::Calendar::current(), deltaIntervals);
    microsoft.meetingTimes = std::make_shared<GraphMeetingTimesService>(microsoft.graphClient);
    microsoft.photoFetcher = std::make_shared<GraphPersonPhotoFetcher>(microsoft.graphClient);
    // Last use of auth, clock and disabledCalendars, hence the moves. The delta sync is not a
    // field of the struct; it is handed to the source alone.
    microsoft.source =
        MicrosoftSource::make(std::move(auth), microsoft.calendarService, std::move(deltaSync),
                              std::move(clock), std::move(disabledCalendars));
    return microsoft;
}

AgendaEnvironment::AgendaEnvironment(std::shared_ptr<CalendarSource> eventKit,
                                     std::shared_ptr<MicrosoftAuth> microsoftAuth,
                                     QNetworkAccessManager* session,
                                     std::optional<QString> deltaDirectory,
                                     DisabledCalendars disabledCalendars, GraphClientOptions graph)
    : eventKit_(std::move(eventKit)) {
    if (microsoftAuth) {
        // The clock is fixed to the real one here. To run on another clock, call makeMicrosoft
        // directly and pass its result to the other constructor.
        microsoft_ =
            makeMicrosoft(std::move(microsoftAuth), session, std::move(deltaDirectory),
                          &platform::Date::now, std::move(disabledCalendars), std::move(graph));
    }
    // The local source comes before the Microsoft one. Either may be missing, and with neither the
    // store is made over an empty list.
    std::vector<std::shared_ptr<CalendarSource>> sources;
    if (eventKit_)
        sources.push_back(eventKit_);
    if (microsoft_)
        sources.push_back(microsoft_->source);
    store_ = std::make_shared<AgendaStore>(sources);
}

AgendaEnvironment::AgendaEnvironment(std::vector<std::shared_ptr<CalendarSource>> sources,
                                     std::optional<Microsoft> microsoft)
    : microsoft_(std::move(microsoft)) {
    // The first source of the local kind wins if there are several; null entries are passed over.
    const auto local = std::find_if(sources.begin(), sources.end(), [](const auto& source) {
        return source && source->kind() == CalendarSourceKind::eventKit;
    });
    if (local != sources.end())
        eventKit_ = *local;
    if (microsoft_ && microsoft_->source) {
        // Held as the base type so that std::find compares like pointers, by identity. A list {a,
        // own} stays as it is, while {a} becomes {a, own}; without the search the same source
        // would be listed twice.
        const std::shared_ptr<CalendarSource> own = microsoft_->source;
        if (std::find(sources.begin(), sources.end(), own) == sources.end())
            sources.push_back(own);
    }
    store_ = std::make_shared<AgendaStore>(sources);
}

// Members are destroyed in reverse order of declaration, so the store lets go of its sources
// before eventKit_ and microsoft_ do.
AgendaEnvironment::~AgendaEnvironment() = default;

} // namespace orvo::core
