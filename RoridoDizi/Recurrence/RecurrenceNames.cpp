// The language choice and the fixed names that recurrence texts are built from. The names
// of weekdays and months come from the locale and live with the sentence.
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {

platform::Locale EventRecurrence::appLocale() {
    return platform::Locale(L10n::isPortuguese() ? QStringLiteral("pt_BR")
                                                 : QStringLiteral("en_US"));
}

bool EventRecurrence::isPortuguese(const platform::Locale& locale) {
    return locale.languageCode() == u"pt";
}

QString EventRecurrence::ordinalName(int ordinal, bool pt) {
    switch (ordinal) {
    case 1:
        return pt ? QStringLiteral("a primeira") : QStringLiteral("first");
    case 2:
        return pt ? QStringLiteral("a segunda") : QStringLiteral("second");
    case 3:
        return pt ? QStringLiteral("a terceira") : QStringLiteral("third");
    case 4:
        return pt ? QStringLiteral("a quarta") : QStringLiteral("fourth");
    default:
        return pt ? QStringLiteral("a última") : QStringLiteral("last");
    }
}

QString EventRecurrence::list(const QStringList& texts, bool pt) {
    if (texts.size() < 2)
        return texts.isEmpty() ? QString() : texts.first();
    const QString head = texts.mid(0, texts.size() - 1).join(QStringLiteral(", "));
    return head + (pt ? QStringLiteral(" e ") : QStringLiteral(" and ")) + texts.last();
}

} // namespace orvo::core
