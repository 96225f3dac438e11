#pragma once

#include "platform/webservice/WebServiceClient.h"
#include "tests/fakes/FakeGraphServer.h"

namespace orvo::test {

// A web-service client's options for the fake TLS server: its address, trusting its
// certificate alone.
inline platform::WebServiceOptions fakeServerOptions(const FakeGraphServer& server,
                                                     qint64 maxResponseBytes = 1024 * 1024) {
    platform::WebServiceOptions options{server.baseURL(), "OrvoCalendar/1.0 (test)",
                                        maxResponseBytes};
    options.sslConfiguration = server.clientConfiguration();
    return options;
}

} // namespace orvo::test
