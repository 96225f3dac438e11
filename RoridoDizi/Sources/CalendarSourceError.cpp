#include "RoridoDizi/Sources/CalendarSourceError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString describe(CalendarSourceError::Kind kind, const QString& payload) {
    switch (kind) {
    case CalendarSourceError::Kind::unsupported:
        return L10n::text(QStringLiteral("Esta conta não permite ") + payload + u'.',
                          QStringLiteral("This account does not support ") + payload + u'.');
    case CalendarSourceError::Kind::notFound:
        return L10n::text(QStringLiteral("Não encontrei ") + payload + u'.',
                          QStringLiteral("Could not find ") + payload + u'.');
    case CalendarSourceError::Kind::readOnly:
        return L10n::text(QStringLiteral("O calendário ") + payload +
                              QStringLiteral(" não aceita alterações."),
                          QStringLiteral("The calendar ") + payload +
                              QStringLiteral(" does not accept changes."));
    }
    return payload;
}

} // namespace

CalendarSourceError::CalendarSourceError(Kind kind, const QString& payload)
    : Error(describe(kind, payload)), kind_(kind), payload_(payload) {}

} // namespace orvo::core
