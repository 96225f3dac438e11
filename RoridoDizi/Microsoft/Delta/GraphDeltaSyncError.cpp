/*
 * Builds the error for a delta chain that broke off: the kind picks a Portuguese and English
 * message pair for L10n, the result becomes the Error text at construction, and the kind is kept
 * beside it for callers to compare.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSyncError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString describe(GraphDeltaSyncError::Kind kind) {
    switch (kind) {
    case GraphDeltaSyncError::Kind::unexpectedLink:
        return L10n::text(
            QStringLiteral("O Microsoft Graph indicou um endereço fora do serviço."),
            QStringLiteral("Microsoft Graph pointed to an address outside the service."));
    case GraphDeltaSyncError::Kind::missingDeltaLink:
        return L10n::text(QStringLiteral("O Microsoft Graph não terminou a lista de alterações."),
                          QStringLiteral("Microsoft Graph did not finish the list of changes."));
    case GraphDeltaSyncError::Kind::pageLimitReached:
        return L10n::text(QStringLiteral("O Microsoft Graph mandou páginas demais de alterações."),
                          QStringLiteral("Microsoft Graph sent too many pages of changes."));
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new kind has no message.
    return {};
}

} // namespace

GraphDeltaSyncError::GraphDeltaSyncError(Kind kind) : Error(describe(kind)), kind_(kind) {}

} // namespace orvo::core
