#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace orvo::test {

// A self-signed certificate for 127.0.0.1 and localhost, made afresh for the test run. Only a
// client that is told to trust it (and nothing else) accepts the fake Graph server.
struct GraphTestCertificate {
    QSslCertificate certificate;
    QSslKey privateKey;

    // Made once per process: key generation is the slow part of a TLS fixture.
    static const GraphTestCertificate& shared();

    // What a fake server presents: this certificate and its key.
    QSslConfiguration serverConfiguration() const;
    // What the test's client uses: this certificate as the only one it trusts.
    QSslConfiguration clientConfiguration() const;
};

} // namespace orvo::test
