/*
 * Parses the token endpoint's answers and derives from them the token set to keep or the error to
 * show. On success, fromJson reads the members and tokens() merges them with the previous set, so
 * that what a refresh leaves out is carried over. On refusal, TokenErrorResponse reads the OAuth
 * pair and mapTokenError picks the kind of error from its text.
 */
#include "RoridoDizi/Microsoft/Auth/TokenResponse.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TextTrimming.h"

namespace orvo::core {
namespace {

const QStringList& consentMarkers() {
    static const QStringList markers = {
        QStringLiteral("consent_required"), QStringLiteral("AADSTS65001"),
        QStringLiteral("AADSTS90094"),      QStringLiteral("AADSTS90095"),
        QStringLiteral("admin approval"),   QStringLiteral("admin_consent"),
    };
    return markers;
}

// "https://graph.microsoft.com/Calendars.ReadWrite" → "Calendars.ReadWrite".
QString bareScope(const QString& scope) {
    // Skipping empty parts keeps a trailing slash from giving an empty name. A scope of nothing
    // but slashes comes back unchanged.
    const QStringList parts = scope.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? scope : parts.last();
}

QStringList grantedScopes(const std::optional<QString>& scope) {
    QStringList names;
    // Absent, empty and blank scope text all give an empty list, which tokens() takes as an answer
    // without scopes.
    for (const QString& piece : scope.value_or(QString()).split(u' ', Qt::SkipEmptyParts))
        names.append(bareScope(piece));
    return names;
}

} // namespace

TokenResponse TokenResponse::fromJson(const QByteArray& body) {
    namespace json = platform::json;
    const QJsonObject object = json::parseObject(body, maxBodySize);
    TokenResponse response;
    response.accessToken = json::requiredMember<QString>(object, u"access_token");
    response.refreshToken = json::optionalMember<QString>(object, u"refresh_token");
    response.expiresIn = json::requiredMember<qint64>(object, u"expires_in");
    response.scope = json::optionalMember<QString>(object, u"scope");
    response.idToken = json::optionalMember<QString>(object, u"id_token");
    return response;
}

MicrosoftTokens TokenResponse::tokens(const std::optional<MicrosoftTokens>& previous,
                                      platform::Date now) const {
    MicrosoftTokens tokens;
    tokens.accessToken = accessToken;
    QStringList scopes = grantedScopes(scope);
    if (!scopes.isEmpty()) {
        // Added without looking for duplicates: "openid User.Read" becomes openid, User.Read,
        // offline_access, openid, profile.
        scopes << QStringLiteral("offline_access") << QStringLiteral("openid")
               << QStringLiteral("profile");
        tokens.scopes = scopes;
    } else {
        tokens.scopes = previous ? previous->scopes : MicrosoftConfig::baseScopes();
    }
    // A first sign-in that grants no refresh token leaves it absent.
    tokens.refreshToken = refreshToken ? refreshToken
                          : previous   ? previous->refreshToken
                                       : std::nullopt;
    tokens.expiresAt = now.addingSeconds(static_cast<double>(expiresIn));
    return tokens;
}

std::optional<TokenErrorResponse> TokenErrorResponse::fromJson(const QByteArray& body) {
    namespace json = platform::json;
    try {
        const QJsonObject object = json::parseObject(body, TokenResponse::maxBodySize);
        return TokenErrorResponse{json::requiredMember<QString>(object, u"error"),
                                  json::optionalMember<QString>(object, u"error_description")};
    } catch (const platform::JsonError&) {
        // Malformed, oversized and mistyped bodies all end here, and the caller falls back to the
        // HTTP status.
        return std::nullopt;
    }
}

MicrosoftAuthError mapTokenError(const QString& code, const QString& description) {
    // Consent is tested before the code itself, so an "access_denied" whose description mentions
    // AADSTS65001 is reported as a consent problem, not as a cancellation.
    for (const QString& marker : consentMarkers()) {
        if (code.contains(marker, Qt::CaseInsensitive) ||
            description.contains(marker, Qt::CaseInsensitive))
            return MicrosoftAuthError::consentRequired(firstLine(description));
    }
    if (code == QLatin1String("access_denied"))
        return MicrosoftAuthError::cancelled();
    return MicrosoftAuthError::server(code + QStringLiteral(": ") + firstLine(description));
}

QString firstLine(const QString& text) {
    const auto& newlines = platform::CharacterSet::newlines();
    // Walks by code point, so a surrogate pair is judged as one character and never cut in half. "
    // Denied \nTrace" gives "Denied", and text that starts with a line break gives an empty
    // string.
    qsizetype end = 0;
    while (end < text.size()) {
        const auto step = platform::codePointAt(text, end);
        if (newlines.contains(step.codePoint))
            break;
        end += step.length;
    }
    static const auto spacesAndTabs = platform::CharacterSet::fromCharacters(QStringLiteral(" \t"));
    return platform::trimming(text.left(end), spacesAndTabs);
}

} // namespace orvo::core
