/*
 * Turns a failure kind and its payload into the text shown to the user. One function does the
 * wording for both the constructor, which hands the text to the base class, and
 * errorDescription(), which builds it anew from the stored kind and payload.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString describe(MicrosoftAuthError::Kind kind, const QString& payload) {
    switch (kind) {
    // The payload follows the fixed advice after a blank line; an empty payload leaves the two
    // line breaks at the end of the text.
    case MicrosoftAuthError::Kind::consentRequired:
        return L10n::text(QStringLiteral("A empresa exige aprovação do administrador para este "
                                         "app. Use \"Abrir no Outlook\" enquanto isso."),
                          QStringLiteral("Your organization requires admin approval for this "
                                         "app. Use \"Open in Outlook\" meanwhile.")) +
               QStringLiteral("\n\n") + payload;
    case MicrosoftAuthError::Kind::server:
        return payload;
    case MicrosoftAuthError::Kind::notConfigured:
        return L10n::text(
            QStringLiteral("Falta o Client ID do Microsoft Entra. Abra Ajustes \u203A Contas."),
            QStringLiteral(
                "Missing the Microsoft Entra Client ID. Open Settings \u203A Accounts."));
    case MicrosoftAuthError::Kind::notSignedIn:
        return L10n::text(
            QStringLiteral("Entre na sua conta Microsoft 365 em Ajustes \u203A Contas."),
            QStringLiteral("Sign in to Microsoft 365 in Settings \u203A Accounts."));
    case MicrosoftAuthError::Kind::cancelled:
        return L10n::text(QStringLiteral("Login cancelado."), QStringLiteral("Sign-in cancelled."));
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return payload;
}

} // namespace

MicrosoftAuthError::MicrosoftAuthError(Kind kind, const QString& payload)
    : Error(describe(kind, payload)), kind_(kind), payload_(payload) {}

QString MicrosoftAuthError::errorDescription() const {
    return describe(kind_, payload_);
}

} // namespace orvo::core
