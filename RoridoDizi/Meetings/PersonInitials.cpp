/*
 * Derives an avatar's initials and colour index from a person's details. For initials,
 * sourceText() picks the name or address, words() splits it, words that begin with a symbol are
 * dropped, and the first character of the first and last remaining words is upper-cased. The
 * colour is computed separately by hashing whatever text the caller passes, so the caller must
 * pass the same text for the same person.
 */
#include "RoridoDizi/Meetings/PersonInitials.h"

#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TextTrimming.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <utility>

namespace orvo::core {

using namespace Qt::StringLiterals;

namespace {

// Changing either constant would change the colours people already have.
constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// The text the initials come from: the name itself when it is one, else the local part of
// the address (or of whatever was given) with its separators turned into blanks.
QString sourceText(const std::optional<QString>& name, const std::optional<QString>& email) {
    if (name) {
        const QString trimmedName =
            platform::trimming(*name, platform::CharacterSet::whitespaces());
        if (!trimmedName.isEmpty() && !trimmedName.contains(u'@'))
            return trimmedName;
    }
    // Reached when the name is absent, blank or contains "@". The address is preferred, and the
    // name stands in just when no address is given.
    const QString raw = email.value_or(name.value_or(QString()));
    // Skipping empty parts lets text that starts with "@" still yield its first real part; with no
    // parts at all, value(0) gives an empty string.
    const QString localPart = raw.split(u'@', Qt::SkipEmptyParts).value(0);
    static const platform::CharacterSet separators =
        platform::CharacterSet::fromCharacters(u"._-+"_s);
    // "ana.maria_silva" becomes "ana maria silva", which ends up as "AS".
    return replacingOccurrences(localPart, separators, u" "_s);
}

// Words split at every White_Space character, line breaks included.
QStringList words(const QString& text) {
    const platform::CharacterSet& spaces = platform::CharacterSet::whitespacesAndNewlines();
    QStringList words;
    QString word;
    for (qsizetype index = 0; index < text.size();) {
        const platform::CodePointStep step = platform::codePointAt(text, index);
        if (spaces.contains(step.codePoint)) {
            // The exchange hands over the finished word and leaves an empty one to collect the
            // next. Runs of spaces add no empty words, which beginsWithLetterOrNumber() relies on
            // when it reads position 0.
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(QStringView(text).sliced(index, step.length));
        }
        index += step.length;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Letters and numerals of every script count; punctuation, symbols and emoji do not.
bool beginsWithLetterOrNumber(const QString& word) {
    const auto codePoint = static_cast<UChar32>(platform::codePointAt(word, 0).codePoint);
    return u_hasBinaryProperty(codePoint, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Takes a whole grapheme cluster, so a letter keeps its combining accents and a surrogate pair is
// not split.
QString firstCharacter(const QString& word) {
    return word.first(platform::firstGraphemeClusterLength(word));
}

} // namespace

QString PersonInitials::initials(const std::optional<QString>& name,
                                 const std::optional<QString>& email) {
    QStringList usable = words(sourceText(name, email));
    // Filtering comes before choosing first and last, so in "Ana Silva (Sales)" the bracketed word
    // is dropped and the result is "AS".
    usable.removeIf([](const QString& word) { return !beginsWithLetterOrNumber(word); });
    if (usable.isEmpty())
        return u"?"_s;
    QString letters = firstCharacter(usable.first());
    // A single word gives one initial; without this test it would be repeated.
    if (usable.size() > 1)
        letters += firstCharacter(usable.last());
    return platform::uppercased(letters);
}

int PersonInitials::colorIndex(const QString& text, int paletteCount) {
    // Also guards the remainder below against division by zero.
    if (paletteCount <= 0)
        return 0;
    std::uint64_t hash = kFnvOffsetBasis;
    // Lower-casing first gives the same colour to spellings that differ just in case.
    for (const char byte : platform::lowercased(text).toUtf8()) {
        // Where char is signed, a byte above 127 would otherwise sign-extend and disturb the upper
        // bits of the hash.
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    // Taking the remainder while still unsigned gives 0 to paletteCount - 1, which fits an int and
    // is never negative.
    return static_cast<int>(hash % static_cast<std::uint64_t>(paletteCount));
}

} // namespace orvo::core
