#pragma once

#include "platform/foundation/Locale.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace orvo::app {

// The application's table of interface texts: one entry per key, in English and in
// Portuguese. The language is chosen once per process, from the user's preferred languages
// (Portuguese when the first one the application knows is Portuguese). `Strings` reads it.
class StringTable {
public:
    enum class Language { en, pt };

    struct Entry {
        const char* key;
        const char* en;
        // Null: this entry has no translation and the English text is shown.
        const char* pt;
    };

    StringTable() = delete;

    static Language language();
    // The locale whose words (units, relative dates) go into this process's texts: the user's
    // own when it speaks the texts' language, otherwise a locale of that language, so that a
    // sentence never mixes two languages.
    static platform::Locale locale();
    static Language languageFor(const QStringList& preferredLanguages);

    // The text of the key in the language, its English text when the language lacks it,
    // and none for a key the table does not hold.
    static std::optional<QString> lookup(QStringView key, Language language);
    // With the process's language; a doubled percent sign comes out single.
    static QString text(const char* key);
    // With the argument in place of the one "%@".
    static QString format(const char* key, const QString& argument);
    // With the arguments in place of "%1$@" and "%2$@", wherever the language puts them.
    static QString format(const char* key, const QString& first, const QString& second);

    // The text of a formatting function's argument.
    static QString describe(const QString& argument) { return argument; }
    static QString describe(const char* argument) { return QString::fromUtf8(argument); }
    static QString describe(qint64 argument) { return QString::number(argument); }
    static QString describe(int argument) { return QString::number(argument); }
    static QString describe(double argument) { return QString::number(argument); }

    static const Entry* entries();
    static int entryCount();
};

} // namespace orvo::app
