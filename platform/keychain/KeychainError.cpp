/*
 * Builds the message of a failed keyring call from its operation, reason and optional detail, and
 * keeps all three for callers.
 */
#include "platform/keychain/KeychainError.h"

namespace orvo::platform {
namespace {

QString describe(KeychainError::Operation operation, KeychainError::Reason reason,
                 const QString& detail) {
    // A store without a default keyring reads "keyring store failed: unavailable (no default
    // keyring)".
    QString text = QStringLiteral("keyring ") + KeychainError::rawValue(operation) +
                   QStringLiteral(" failed: ") + KeychainError::rawValue(reason);
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + u')';
    return text;
}

} // namespace

KeychainError::KeychainError(Operation operation, Reason reason, QString detail)
    : Error(describe(operation, reason, detail)), operation_(operation), reason_(reason),
      detail_(std::move(detail)) {}

QString KeychainError::rawValue(Operation operation) {
    switch (operation) {
    case Operation::read:
        return QStringLiteral("read");
    case Operation::store:
        return QStringLiteral("store");
    case Operation::remove:
        return QStringLiteral("delete");
    }
    // Reached only by a value outside the enumerators. Without a default label the compiler can
    // warn when a new one lacks its case.
    return {};
}

QString KeychainError::rawValue(Reason reason) {
    switch (reason) {
    case Reason::locked:
        return QStringLiteral("locked");
    case Reason::unavailable:
        return QStringLiteral("unavailable");
    case Reason::refused:
        return QStringLiteral("refused");
    }
    return {};
}

} // namespace orvo::platform
