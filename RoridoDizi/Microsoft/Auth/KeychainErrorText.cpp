/*
 * Puts a keyring error into a sentence for the user: the operation and the reason are joined once,
 * set into both language versions of the text, and L10n picks one.
 */
#include "RoridoDizi/Microsoft/Auth/KeychainErrorText.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString reasonText(platform::KeychainError::Reason reason) {
    using Reason = platform::KeychainError::Reason;
    switch (reason) {
    case Reason::locked:
        return L10n::text(QStringLiteral("bloqueado"), QStringLiteral("locked"));
    case Reason::unavailable:
        return L10n::text(QStringLiteral("indisponível"), QStringLiteral("unavailable"));
    case Reason::refused:
        return L10n::text(QStringLiteral("recusado"), QStringLiteral("refused"));
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets the
    // compiler warn when a new reason has no case.
    return {};
}

} // namespace

QString keychainErrorDescription(const platform::KeychainError& error) {
    // The operation's raw value reads the same in both languages; only the reason is translated.
    const QString details = platform::KeychainError::rawValue(error.operation()) +
                            QStringLiteral(", ") + reasonText(error.reason());
    return L10n::text(QStringLiteral("O chaveiro do sistema recusou guardar o login (") + details +
                          QStringLiteral(")."),
                      QStringLiteral("The system keyring refused to store the sign-in (") +
                          details + QStringLiteral(")."));
}

} // namespace orvo::core
