/*
 * Resolves the client id, the tenant and the endpoint addresses from the settings at each call.
 * The client id falls back to the one given at construction, the tenant to the default. loginURL()
 * joins login root, encoded tenant and endpoint, and authorizeURL() and tokenURL() go through it.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"

#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/PercentEncoding.h"

namespace orvo::core {
namespace {

QString encodedTenant(const QString& tenant) {
    // The path's characters without "/" and without ";" (which the path set already lacks),
    // so a tenant can never add a segment, a query or a fragment.
    const auto encoded =
        platform::addingPercentEncoding(tenant, platform::UrlAllowedCharacters::pathSegment);
    // When the encoding yields no value, the default tenant fills the path segment.
    return encoded.value_or(MicrosoftConfig::defaultTenant);
}

} // namespace

const QStringList& MicrosoftConfig::baseScopes() {
    // offline_access makes the identity platform issue a refresh token; without it a session could
    // not be renewed silently.
    static const QStringList scopes = {
        QStringLiteral("openid"),
        QStringLiteral("profile"),
        QStringLiteral("offline_access"),
        QStringLiteral("User.Read"),
        QStringLiteral("Calendars.ReadWrite"),
        QStringLiteral("People.Read"),
    };
    return scopes;
}

const QUrl& MicrosoftConfig::graphBaseURL() {
    static const QUrl url(QStringLiteral("https://graph.microsoft.com/v1.0"));
    return url;
}

const QUrl& MicrosoftConfig::identityPlatformRoot() {
    static const QUrl url(QStringLiteral("https://login.microsoftonline.com"));
    return url;
}

std::optional<QString> MicrosoftConfig::shippedClientId() {
#ifdef ORVO_MICROSOFT_CLIENT_ID
    return notEmpty(QStringLiteral(ORVO_MICROSOFT_CLIENT_ID));
#else
    return std::nullopt;
#endif
}

MicrosoftConfig::MicrosoftConfig(std::shared_ptr<MicrosoftSettings> settings, QUrl loginRoot,
                                 std::optional<QString> fallbackClientId)
    : settings_(std::move(settings)), loginRoot_(std::move(loginRoot)),
      fallbackClientId_(std::move(fallbackClientId)) {}

std::optional<QString> MicrosoftConfig::clientId() const {
    if (const auto stored = settings_->text(clientIdKey)) {
        // With "  abc " stored the result is "abc"; with blanks only, trimming leaves nothing and
        // the fallback below is tried.
        if (auto entered = notEmpty(trimmed(*stored)))
            return entered;
    }
    if (fallbackClientId_)
        return notEmpty(*fallbackClientId_);
    return std::nullopt;
}

void MicrosoftConfig::setClientId(const std::optional<QString>& clientId) {
    settings_->setText(clientIdKey, clientId);
}

QString MicrosoftConfig::tenant() const {
    const QString stored = trimmed(settings_->text(tenantKey).value_or(QString()));
    return stored.isEmpty() ? defaultTenant : stored;
}

void MicrosoftConfig::setTenant(const QString& tenant) {
    settings_->setText(tenantKey, tenant);
}

QUrl MicrosoftConfig::loginURL(const QString& tenant, const QString& endpoint) const {
    const QString root = loginRoot_.toString(QUrl::StripTrailingSlash);
    const QUrl url(root + u'/' + encodedTenant(tenant) + QStringLiteral("/oauth2/v2.0/") + endpoint,
                   QUrl::StrictMode);
    // StrictMode makes QUrl reject a malformed address; the default tenant then takes the place of
    // the given one.
    if (url.isValid())
        return url;
    return QUrl(root + u'/' + defaultTenant + QStringLiteral("/oauth2/v2.0/") + endpoint);
}

} // namespace orvo::core
