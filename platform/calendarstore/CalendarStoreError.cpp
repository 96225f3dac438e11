/*
 * Turns a kind of store failure and its detail into a sentence in Portuguese or English. The
 * constructors ask for the user's language, pick the detail that goes with it and let one switch
 * over the kind put that detail into the sentence. The English sentence is built a second time and
 * stored beside the message, so both texts are fixed when the error is created and later changes
 * of language don't alter them.
 */
#include "platform/calendarstore/CalendarStoreError.h"

#include "platform/foundation/Locale.h"

namespace orvo::platform::calendarstore {
namespace {

// Compares only the start of the first language, so "pt", "pt-BR" and "pt-PT" all count. An empty
// list counts as English.
bool isPortuguese() {
    const QStringList languages = Locale::preferredLanguages();
    const QString first = languages.isEmpty() ? QStringLiteral("en") : languages.first();
    return first.startsWith(QLatin1String("pt"));
}

// The language is a parameter, not looked up here, so that the constructor can also get the
// English sentence for a Portuguese user.
QString messageFor(CalendarStoreError::Kind kind, const QString& detail, bool portuguese) {
    using Kind = CalendarStoreError::Kind;
    const auto text = [portuguese](const char16_t* inPortuguese, const char16_t* inEnglish) {
        return QString::fromUtf16(portuguese ? inPortuguese : inEnglish);
    };
    switch (kind) {
    // The one sentence without a %1: the detail is left out of the text and stays available
    // through detail().
    case Kind::accessDenied:
        return text(u"O acesso aos calendários não foi concedido.",
                    u"Access to the calendars has not been granted.");
    case Kind::notFound:
        return text(u"Não encontrei %1.", u"Could not find %1.").arg(detail);
    case Kind::invalidId:
        return text(u"“%1” não identifica nada no calendário.",
                    u"“%1” does not name anything in the calendar store.")
            .arg(detail);
    case Kind::readOnly:
        return text(u"O calendário %1 não aceita alterações.",
                    u"The calendar %1 does not accept changes.")
            .arg(detail);
    case Kind::changedOnDisk:
        return text(u"%1 foi alterado por outro programa; recarregue antes de salvar.",
                    u"%1 was changed by another program; reload it before saving.")
            .arg(detail);
    case Kind::unsafeToRewrite:
        return text(u"%1 contém dados que se perderiam ao salvar; o arquivo não foi alterado.",
                    u"%1 holds data that saving would lose; the file was left unchanged.")
            .arg(detail);
    case Kind::invalidItem:
        return text(u"O item não pode ser salvo: %1.", u"The item cannot be saved: %1.")
            .arg(detail);
    case Kind::unsupported:
        return text(u"O calendário não permite %1.", u"The calendar store does not support %1.")
            .arg(detail);
    case Kind::fileSystem:
        return text(u"Erro ao acessar o arquivo do calendário: %1",
                    u"Could not access the calendar file: %1")
            .arg(detail);
    }
    // The switch has no default, so a compiler can warn when a new kind lacks a sentence; a value
    // outside the enumeration falls through to the bare detail.
    return detail;
}

} // namespace

CalendarStoreError::CalendarStoreError(Kind kind, const QString& detail)
    : CalendarStoreError(kind, detail, detail) {}

CalendarStoreError::CalendarStoreError(Kind kind, const QString& portugueseDetail,
                                       const QString& englishDetail)
    : Error(isPortuguese() ? messageFor(kind, portugueseDetail, true)
                           : messageFor(kind, englishDetail, false)),
      kind_(kind), detail_(isPortuguese() ? portugueseDetail : englishDetail),
      englishMessage_(messageFor(kind, englishDetail, false)) {}

QString CalendarStoreError::localized(const QString& portuguese, const QString& english) {
    return isPortuguese() ? portuguese : english;
}

} // namespace orvo::platform::calendarstore
