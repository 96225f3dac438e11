/*
 * Converts a mode to and from its stored text through the raw value table declared with the enum,
 * and gives its label in Portuguese or English.
 */
#include "Tivani/Agenda/AgendaMode.h"

#include "RoridoDizi/L10n.h"

namespace orvo::app {

QString rawValue(AgendaMode mode) {
    return kit::rawValue(mode);
}

std::optional<AgendaMode> agendaModeFromRaw(const QString& raw) {
    return kit::fromRaw<AgendaMode>(raw);
}

QString title(AgendaMode mode) {
    using core::L10n;
    switch (mode) {
    case AgendaMode::day:
        return L10n::text(QStringLiteral("Dia"), QStringLiteral("Day"));
    case AgendaMode::week:
        return L10n::text(QStringLiteral("Semana"), QStringLiteral("Week"));
    case AgendaMode::month:
        return L10n::text(QStringLiteral("Mês"), QStringLiteral("Month"));
    case AgendaMode::year:
        return L10n::text(QStringLiteral("Ano"), QStringLiteral("Year"));
    case AgendaMode::list:
        return L10n::text(QStringLiteral("Lista"), QStringLiteral("List"));
    }
    // Reached when a number outside the enumerators was cast to the type; the label is then a null
    // string.
    return {};
}

} // namespace orvo::app
