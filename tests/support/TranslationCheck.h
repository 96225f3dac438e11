#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

namespace orvo::test {

// Why a translated text cannot be shown as it stands, or an empty string when it can.
// A stand-in word is never shown; a translation identical to the English, where the English has
// letters, is English left in place, unless the words are the same in both languages (brand
// names, "OK", "URL").
inline QString translationProblem(const QString& translated, const QString& english) {
    static const QStringList placeholderWords{QStringLiteral("Rovore")};
    static const QStringList sameInBothLanguages{
        QStringLiteral("OK"),        QStringLiteral("URL"),
        QStringLiteral("Teams"),     QStringLiteral("Microsoft 365"),
        QStringLiteral("Outlook"),   QStringLiteral("Zoom"),
        QStringLiteral("Universal"), QStringLiteral("Links"),
    };
    for (const QString& word : placeholderWords) {
        if (translated.contains(word, Qt::CaseInsensitive))
            return QStringLiteral("holds the stand-in word ") + word;
    }
    const bool hasLetters =
        std::any_of(english.begin(), english.end(), [](QChar c) { return c.isLetter(); });
    if (hasLetters && translated == english && !sameInBothLanguages.contains(english))
        return QStringLiteral("is the English text left untranslated");
    return {};
}

} // namespace orvo::test
