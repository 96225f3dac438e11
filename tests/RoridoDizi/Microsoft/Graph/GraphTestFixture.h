#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeGraphServer.h"
#include "tests/fakes/FakeGraphTokenProvider.h"

#include "tests/platform/foundation/CalendarTestSupport.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <chrono>
#include <memory>
#include <vector>

namespace orvo::test {

// A Graph client wired to the fake server, a fake sign-in and a sleep that only records how
// long it was asked to wait.
class GraphTestFixture {
public:
    GraphTestFixture() {
        network.setProxy(QNetworkProxy::NoProxy);
        client = std::make_shared<core::GraphClient>(&network, tokens, options());
    }

    core::GraphClientOptions options() {
        core::GraphClientOptions options;
        options.baseURL = server.baseURL();
        options.sslConfiguration = server.clientConfiguration();
        options.sleep = [this](std::chrono::milliseconds duration) -> QCoro::Task<void> {
            sleeps.push_back(duration);
            co_return;
        };
        return options;
    }

    FakeGraphServer server;
    QNetworkAccessManager network;
    std::shared_ptr<FakeGraphTokenProvider> tokens = std::make_shared<FakeGraphTokenProvider>();
    std::vector<std::chrono::milliseconds> sleeps;
    std::shared_ptr<core::GraphClient> client;
};

// The calendar service over that client. The user's calendar is Gregorian with weeks from
// Monday, in the zone given; "now" is 2024-05-01 12:00 UTC.
class GraphServiceFixture : public GraphTestFixture {
public:
    explicit GraphServiceFixture(const char* userZone = "UTC")
        : dates(std::make_shared<FixedDateProvider>(gregorian(userZone).withFirstWeekday(2),
                                                    utc(2024, 5, 1, 12))),
          service(std::make_shared<core::GraphCalendarService>(client, 1.5, dates)) {}

    std::shared_ptr<FixedDateProvider> dates;
    std::shared_ptr<core::GraphCalendarService> service;
};

// A Graph event as JSON, with the fields the tests look at.
inline QJsonObject eventJson(const QString& id,
                             const QString& start = QStringLiteral("2024-05-01T09:00:00.0000000"),
                             const QString& end = QStringLiteral("2024-05-01T10:00:00.0000000")) {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("start"), QJsonObject{{QStringLiteral("dateTime"), start},
                                              {QStringLiteral("timeZone"), QStringLiteral("UTC")}}},
        {QStringLiteral("end"), QJsonObject{{QStringLiteral("dateTime"), end},
                                            {QStringLiteral("timeZone"), QStringLiteral("UTC")}}}};
}

} // namespace orvo::test
