/*
 * Gives the Microsoft sign-in tests a real MicrosoftAuth wired to fakes, so they need no browser,
 * system keyring or real login server. The fixture owns the fakes and hands the same ones to every
 * MicrosoftAuth that makeAuth builds, so a second object finds what the first one stored, as after
 * a restart. A test queues the server's answers, calls the auth object, waits for the outcome and
 * then looks at what the fakes recorded.
 */
#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "tests/RoridoDizi/Microsoft/Auth/FakeWebAuthenticator.h"
#include "tests/fakes/FakeKeychain.h"
#include "tests/fakes/FakeTokenServer.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <ostream>

// Readable failures for the texts and errors compared below.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orvo::core {
// Must stay in the namespace of the error type, where the test library finds it by
// argument-dependent lookup.
inline void PrintTo(const MicrosoftAuthError& error, std::ostream* out) {
    *out << "MicrosoftAuthError(" << static_cast<int>(error.kind()) << ", \""
         << error.payload().toStdString() << "\")";
}
} // namespace orvo::core

namespace orvo::test {

class MapSettings : public core::MicrosoftSettings {
public:
    std::optional<QString> text(const QString& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    // An absent value removes the key, so text() then gives nothing rather than an empty string.
    void setText(const QString& key, const std::optional<QString>& value) override {
        if (value)
            values[key] = *value;
        else
            values.erase(key);
    }
    std::map<QString, QString> values;
};

// The two accounts differ in all three fields, so a mix-up of sessions shows in any comparison.
inline const core::MicrosoftAccount ana{
    QStringLiteral("Ana Lima"), QStringLiteral("ana@contoso.com"), QStringLiteral("tenant-1")};
inline const core::MicrosoftAccount bruno{
    QStringLiteral("Bruno Reis"), QStringLiteral("bruno@fabrikam.com"), QStringLiteral("tenant-2")};

inline QString idTokenFor(const core::MicrosoftAccount& account) {
    // The values go into the JSON unescaped, so they must hold no quote or backslash. An absent
    // tenant becomes an empty "tid".
    return makeIdToken(QStringLiteral(R"({"name":"%1","preferred_username":"%2","tid":"%3"})")
                           .arg(account.name, account.email, account.tenantId.value_or(QString()))
                           .toUtf8());
}

// The sign-in with its fakes: keyring, token server, sign-in window, settings, clock and a
// support folder.
class MicrosoftAuthFixture : public ::testing::Test {
protected:
    MicrosoftAuthFixture() {
        // Requests go straight to the fake server, whatever proxy the machine has set.
        network.setProxy(QNetworkProxy::NoProxy);
        settings->values[core::MicrosoftConfig::clientIdKey] = QStringLiteral("client-123");
    }

    // The result keeps a pointer to the fixture's network manager and a clock that reads the
    // fixture, so it must not outlive the fixture.
    std::unique_ptr<core::MicrosoftAuth> makeAuth() {
        core::MicrosoftAuth::Services services;
        services.store = keychain;
        services.network = &network;
        services.tlsConfiguration = server.clientConfiguration();
        services.pendingSignOutFile = pendingSignOutFile();
        services.webAuthenticator = web;
        services.config =
            std::make_shared<core::MicrosoftConfig>(settings, server.loginRoot(), std::nullopt);
        // Reads the member at each call, so a test moves time by assigning to `now`.
        services.now = [this] { return now; };
        return std::make_unique<core::MicrosoftAuth>(std::move(services));
    }

    // Signs `auth` in as `account` with a token set valid for an hour from now.
    void signIn(core::MicrosoftAuth& auth, const core::MicrosoftAccount& account,
                const QString& accessToken = QStringLiteral("access-1"),
                const QString& scope = QStringLiteral("openid profile offline_access User.Read "
                                                      "Calendars.ReadWrite People.Read")) {
        // Queued before the sign-in starts, so the answer is there when the code is exchanged.
        server.scriptTokens(accessToken, QStringLiteral("refresh-1"), 3600, scope,
                            idTokenFor(account));
        const auto outcome = waitForOutcome(auth.signIn());
        // A failure here leaves just this helper; the calling test goes on.
        ASSERT_FALSE(outcome.error) << "sign-in failed";
    }

    // The sign-out marker in a folder of the test's own.
    QString pendingSignOutFile() const {
        return support.filePath(QStringLiteral("microsoft-sign-out-pending"));
    }

    QTemporaryDir support;
    // A fixed start keeps the expiry sums independent of the real clock.
    platform::Date now = platform::Date::fromSecondsSince1970(1'700'000'000);
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<MapSettings> settings = std::make_shared<MapSettings>();
    std::shared_ptr<FakeWebAuthenticator> web = std::make_shared<FakeWebAuthenticator>();
    FakeTokenServer server;
    QNetworkAccessManager network;
};

// The MicrosoftAuthError in `error`, or none.
inline std::optional<core::MicrosoftAuthError> authError(const std::exception_ptr& error) {
    // An exception_ptr shows its type only when rethrown. Null and exceptions of other types both
    // give none, so a comparison with an expected error fails instead of the exception ending the
    // test.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const core::MicrosoftAuthError& caught) {
        return caught;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace orvo::test
