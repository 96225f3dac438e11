#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Store/CalendarSource.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace orvo::core {

class AgendaStore;
class GraphCalendarService;
class GraphMeetingTimesService;
class GraphPersonPhotoFetcher;
class MicrosoftAuth;
class MicrosoftSource;

// The agenda core as the application builds it once at start-up: the local calendar source,
// the Microsoft side (sign-in, Graph client and services, the Microsoft source) and the one
// store over both. Its fields never change: the Microsoft source follows later sign-ins and
// sign-outs itself. Main thread only.
class AgendaEnvironment {
public:
    using Clock = std::function<platform::Date()>;
    using DisabledCalendars = std::function<std::vector<CalendarID>()>;

    // Everything that talks to Microsoft 365, sharing one Graph client.
    struct Microsoft {
        std::shared_ptr<MicrosoftAuth> auth;
        std::shared_ptr<GraphClient> graphClient;
        std::shared_ptr<GraphCalendarService> calendarService;
        std::shared_ptr<GraphMeetingTimesService> meetingTimes;
        std::shared_ptr<GraphPersonPhotoFetcher> photoFetcher;
        std::shared_ptr<MicrosoftSource> source;
    };

    // The shipped Graph settings: the service root of the Microsoft settings, waits after a
    // throttling answer of at most 10 s, and a transfer time-out on every request, so that
    // no request (and no refresh waiting on one) can hang for good.
    static GraphClientOptions graphOptions();

    // For the application. The Microsoft side is built whenever a sign-in is given, signed
    // in or not; the delta state goes to `deltaDirectory`, or to the application-support
    // folder when none is given. `graph` is for tests that talk to a stand-in server.
    AgendaEnvironment(std::shared_ptr<CalendarSource> eventKit,
                      std::shared_ptr<MicrosoftAuth> microsoftAuth, QNetworkAccessManager* session,
                      std::optional<QString> deltaDirectory, DisabledCalendars disabledCalendars,
                      GraphClientOptions graph = graphOptions());
    // Over given sources; the Microsoft source is added at the end unless it is among them.
    AgendaEnvironment(std::vector<std::shared_ptr<CalendarSource>> sources,
                      std::optional<Microsoft> microsoft);
    ~AgendaEnvironment();
    AgendaEnvironment(const AgendaEnvironment&) = delete;
    AgendaEnvironment& operator=(const AgendaEnvironment&) = delete;

    static Microsoft makeMicrosoft(std::shared_ptr<MicrosoftAuth> auth,
                                   QNetworkAccessManager* session,
                                   std::optional<QString> deltaDirectory,
                                   Clock clock = &platform::Date::now,
                                   DisabledCalendars disabledCalendars = {},
                                   GraphClientOptions graph = graphOptions());

    const std::optional<Microsoft>& microsoft() const { return microsoft_; }
    // The local calendar source; none in demonstration mode.
    const std::shared_ptr<CalendarSource>& eventKit() const { return eventKit_; }
    const std::shared_ptr<AgendaStore>& store() const { return store_; }

private:
    std::optional<Microsoft> microsoft_;
    std::shared_ptr<CalendarSource> eventKit_;
    std::shared_ptr<AgendaStore> store_;
};

} // namespace orvo::core
