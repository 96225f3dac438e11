#pragma once

#include <QString>
#include <QStringList>

namespace orvo::core {

// Portuguese or English for the texts the system writes in code. The answer is computed
// anew on every call, so a change of the user's languages reaches every text built after it.
class L10n {
public:
    L10n() = delete;

    static bool isPortuguese();
    static QString text(const QString& pt, const QString& en) { return isPortuguese() ? pt : en; }

    // The rule itself, over a given list of preferred languages.
    static bool isPortuguese(const QStringList& preferredLanguages);
};

class Localizations {
public:
    Localizations() = delete;

    // "zh-Hans-CN" → "zh": the leading run of letters, lower-cased.
    static QString baseLanguageCode(const QString& identifier);
};

} // namespace orvo::core
