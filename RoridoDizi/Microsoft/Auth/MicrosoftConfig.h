#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftSettings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace orvo::core {

// Where and as whom the system talks to Microsoft: the Graph service root, the identity
// platform's endpoints for the chosen tenant, the client id and the scopes.
//
// Nothing is cached: the client id and tenant are read from the settings at every access, so
// a change on the accounts page takes effect at the next sign-in or token request. A build
// may ship a client id (the ORVO_MICROSOFT_CLIENT_ID build option) for users who enter none;
// none is shipped by default, and without either the Microsoft side stays unconfigured.
class MicrosoftConfig {
public:
    static inline const QString clientIdKey = QStringLiteral("orvo.microsoft.clientId");
    static inline const QString tenantKey = QStringLiteral("orvo.microsoft.tenant");
    static inline const QString defaultTenant = QStringLiteral("organizations");

    static inline const QString onlineMeetingsScope = QStringLiteral("OnlineMeetings.ReadWrite");
    static inline const QString sharedCalendarsReadScope = QStringLiteral("Calendars.Read.Shared");
    static inline const QString usersReadBasicScope = QStringLiteral("User.ReadBasic.All");

    // "openid", "profile", "offline_access", "User.Read", "Calendars.ReadWrite", "People.Read".
    static const QStringList& baseScopes();
    // https://graph.microsoft.com/v1.0
    static const QUrl& graphBaseURL();
    // The public identity platform: https://login.microsoftonline.com
    static const QUrl& identityPlatformRoot();

    // The redirect to register for the client id: the browser comes back to a loopback
    // address whose port changes at every sign-in, which the identity platform accepts for
    // "http://127.0.0.1" redirects.
    static inline const QString redirectURIForRegistration =
        QStringLiteral("http://127.0.0.1/auth");

    // The client id this build ships with; none unless the build option gave one.
    static std::optional<QString> shippedClientId();

    // `loginRoot` replaces the identity platform's address, and `fallbackClientId` the
    // shipped client id; only tests give others.
    explicit MicrosoftConfig(std::shared_ptr<MicrosoftSettings> settings,
                             QUrl loginRoot = identityPlatformRoot(),
                             std::optional<QString> fallbackClientId = shippedClientId());

    // The stored client id, trimmed; else the shipped one, as it is; none when both are
    // missing or empty (a stored one of blanks only counts as missing).
    std::optional<QString> clientId() const;
    // Stored unchanged (the accounts page trims first); none removes the key.
    void setClientId(const std::optional<QString>& clientId);

    // The stored tenant, trimmed; "organizations" when there is none or it is blank.
    QString tenant() const;
    void setTenant(const QString& tenant);

    bool isConfigured() const { return clientId().has_value(); }

    // The tenant is sent as one path segment: "/", "?", "#" and ";" are percent-encoded.
    QUrl loginURL(const QString& tenant, const QString& endpoint) const;
    QUrl authorizeURL() const { return loginURL(tenant(), QStringLiteral("authorize")); }
    QUrl tokenURL() const { return loginURL(tenant(), QStringLiteral("token")); }

private:
    std::shared_ptr<MicrosoftSettings> settings_;
    QUrl loginRoot_;
    std::optional<QString> fallbackClientId_;
};

} // namespace orvo::core
