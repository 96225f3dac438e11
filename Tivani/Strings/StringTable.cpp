/*
 * Finds interface texts by key in a sorted table and puts arguments into those that take them. The
 * process's language is settled at first use, and the text and format functions all look up with
 * it. For them a key the table lacks becomes an empty text, and a doubled percent sign in the
 * table's text becomes a single one.
 */
#include "Tivani/Strings/StringTable.h"

#include "Tivani/Preferences/PreferredLocalizations.h"

#include "platform/foundation/Locale.h"

#include <algorithm>

namespace orvo::app {
namespace {

QString withSinglePercents(QString text) {
    return text.replace(QLatin1String("%%"), QLatin1String("%"));
}

} // namespace

StringTable::Language StringTable::languageFor(const QStringList& preferredLanguages) {
    const QStringList chosen =
        preferredLocalizations(applicationLocalizations(), preferredLanguages);
    // The prefix takes "pt" and "pt-BR" alike; an empty result means English.
    return !chosen.isEmpty() && chosen.first().startsWith(QLatin1String("pt")) ? Language::pt
                                                                               : Language::en;
}

StringTable::Language StringTable::language() {
    static const Language chosen = languageFor(platform::Locale::preferredLanguages());
    return chosen;
}

platform::Locale StringTable::locale() {
    const platform::Locale current = platform::Locale::current();
    const bool portuguese = language() == Language::pt;
    // Only the language is compared, so with Portuguese texts a user's pt_PT stays, while with
    // English texts de_DE becomes en_US.
    if (current.languageCode() == (portuguese ? QLatin1String("pt") : QLatin1String("en")))
        return current;
    return platform::Locale(portuguese ? QStringLiteral("pt_BR") : QStringLiteral("en_US"));
}

std::optional<QString> StringTable::lookup(QStringView key, Language language) {
    const Entry* begin = entries();
    const Entry* end = begin + entryCount();
    const QByteArray wanted = key.toUtf8();
    // The binary search needs the entries in ascending byte order of their keys; an entry out of
    // place may not be found. It stops at the first key not below the wanted one, which can be a
    // different key, hence the equality test after it.
    const Entry* found =
        std::lower_bound(begin, end, wanted, [](const Entry& entry, const QByteArray& k) {
            return qstrcmp(entry.key, k.constData()) < 0;
        });
    if (found == end || qstrcmp(found->key, wanted.constData()) != 0)
        return std::nullopt;
    const char* text = language == Language::pt && found->pt ? found->pt : found->en;
    return QString::fromUtf8(text);
}

QString StringTable::text(const char* key) {
    return withSinglePercents(lookup(QString::fromLatin1(key), language()).value_or(QString()));
}

QString StringTable::format(const char* key, const QString& argument) {
    QString pattern = lookup(QString::fromLatin1(key), language()).value_or(QString());
    const qsizetype at = pattern.indexOf(QLatin1String("%@"));
    // Without a placeholder the argument is left out.
    if (at < 0)
        return withSinglePercents(pattern);
    // The pattern is cut before its percents are made single, so "%%" inside the argument stays
    // doubled.
    return withSinglePercents(pattern.left(at)) + argument +
           withSinglePercents(pattern.mid(at + 2));
}

QString StringTable::format(const char* key, const QString& first, const QString& second) {
    // Percents are made single first, so that an argument's own text is left as it is.
    const QString pattern =
        withSinglePercents(lookup(QString::fromLatin1(key), language()).value_or(QString()));
    QString text;
    // One pass over the pattern, never over what was inserted: a first argument of "%2$@" comes
    // out as those four characters. Placeholders may come in either order or repeat.
    for (qsizetype at = 0; at < pattern.size();) {
        if (pattern.mid(at, 4) == QLatin1String("%1$@")) {
            text += first;
            at += 4;
        } else if (pattern.mid(at, 4) == QLatin1String("%2$@")) {
            text += second;
            at += 4;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

} // namespace orvo::app
