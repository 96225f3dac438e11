/*
 * Makes the error for a Teams meeting on a calendar that refuses it, with its message in
 * Portuguese and English.
 */
#include "RoridoDizi/Microsoft/Graph/GraphCalendarServiceError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

// The text does not depend on `kind`, so a second kind would carry this Teams message too.
GraphCalendarServiceError::GraphCalendarServiceError(Kind kind)
    : Error(L10n::text(QStringLiteral("Este calendário não permite reunião do Teams. Escolha o "
                                      "calendário principal do Microsoft 365."),
                       QStringLiteral("This calendar doesn't allow Teams meetings. Pick your main "
                                      "Microsoft 365 calendar."))),
      kind_(kind) {}

GraphCalendarServiceError GraphCalendarServiceError::teamsNotAllowed() {
    return GraphCalendarServiceError(Kind::teamsNotAllowed);
}

} // namespace orvo::core
