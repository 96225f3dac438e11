#pragma once

#include <QString>
#include <QStringList>

namespace orvo::platform {

// A locale named by its identifier ("pt_BR", "en-US", "cs"). A value: it holds only the
// identifier, and the ICU objects built from it are cached where they are used.
class Locale {
public:
    Locale() = default;
    explicit Locale(QString identifier) : identifier_(std::move(identifier)) {}

    // The locale of the user's formats (LC_ALL, LC_TIME, LANG), "en_US_POSIX" for C/POSIX.
    static Locale current();
    // A locale whose formats never change with user settings: fixed-format parsing.
    static Locale posix() { return Locale(QStringLiteral("en_US_POSIX")); }

    // The user's preferred languages, most preferred first, as BCP 47 tags ("pt-BR"),
    // read anew on every call from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    static QStringList preferredLanguages();

    const QString& identifier() const { return identifier_; }
    bool isEmpty() const { return identifier_.isEmpty(); }
    // ICU's canonical form ("pt_BR"), as ICU APIs take it.
    QByteArray icuName() const;
    // "pt" for "pt_BR"; empty for an empty locale.
    QString languageCode() const;
    QString regionCode() const;

    friend bool operator==(const Locale&, const Locale&) = default;

private:
    QString identifier_;
};

} // namespace orvo::platform
