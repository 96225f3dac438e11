/*
 * Builds the error's sentence in Portuguese or English when the error is made and passes it to the
 * base class. The chosen language is handed on as a parameter, so the message and the stored
 * payload cannot differ even if the setting changes later.
 */
#include "RoridoDizi/Sources/CalendarSourceError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString describe(CalendarSourceError::Kind kind, bool portuguese, const QString& payload) {
    // Both sentences are built before one is picked.
    const auto text = [portuguese](const QString& pt, const QString& en) {
        return portuguese ? pt : en;
    };
    switch (kind) {
    case CalendarSourceError::Kind::unsupported:
        return text(QStringLiteral("Esta conta não permite ") + payload + u'.',
                    QStringLiteral("This account does not support ") + payload + u'.');
    case CalendarSourceError::Kind::notFound:
        return text(QStringLiteral("Não encontrei ") + payload + u'.',
                    QStringLiteral("Could not find ") + payload + u'.');
    case CalendarSourceError::Kind::readOnly:
        return text(QStringLiteral("O calendário ") + payload +
                        QStringLiteral(" não aceita alterações."),
                    QStringLiteral("The calendar ") + payload +
                        QStringLiteral(" does not accept changes."));
    }
    // Not reached for the three kinds above; any other value would show the bare payload.
    return payload;
}

} // namespace

// The language is chosen once, so the sentence and its payload come from the same one.
CalendarSourceError::CalendarSourceError(Kind kind, const QString& portuguese,
                                         const QString& english)
    : CalendarSourceError(kind, portuguese, english, L10n::isPortuguese()) {}

// Both wordings are kept beside the chosen one because equality compares them: the same error made
// under either language setting compares equal.
CalendarSourceError::CalendarSourceError(Kind kind, const QString& portuguese,
                                         const QString& english, bool inPortuguese)
    : Error(describe(kind, inPortuguese, inPortuguese ? portuguese : english)), kind_(kind),
      portuguese_(portuguese), english_(english), payload_(inPortuguese ? portuguese : english) {}

} // namespace orvo::core
