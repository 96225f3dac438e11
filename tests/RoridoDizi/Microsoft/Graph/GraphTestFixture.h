#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "tests/fakes/FakeGraphServer.h"
#include "tests/fakes/FakeGraphTokenProvider.h"

#include <QCoro/QCoroTask>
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

} // namespace orvo::test
