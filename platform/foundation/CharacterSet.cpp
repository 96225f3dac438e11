/*
 * Builds immutable sets of code points and steps through UTF-16 text one code point at a time.
 * Both builders fill a private ICU set, freeze it and only then hand it to a CharacterSet, so
 * copies can share it without locking. fromCharacters gets its code points from codePointAt, while
 * codePointBefore does the same walk backwards.
 */
#include "platform/foundation/CharacterSet.h"

#include "platform/foundation/IcuText.h"

#include <unicode/uniset.h>

namespace orvo::platform {

CharacterSet CharacterSet::fromIcuPattern(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto set = std::make_unique<icu::UnicodeSet>(icu::UnicodeString(pattern), status);
    // The patterns are fixed in this file; one that ICU refuses is a broken build.
    Q_ASSERT(U_SUCCESS(status));
    // Where asserts are compiled out, a refused pattern ends up as an empty set that contains
    // nothing.
    if (U_FAILURE(status))
        set = std::make_unique<icu::UnicodeSet>();
    set->freeze();
    return CharacterSet(std::move(set));
}

const CharacterSet& CharacterSet::whitespaces() {
    // Built on the first call and kept for the life of the program; C++ makes this initialisation
    // thread-safe.
    static const CharacterSet set = fromIcuPattern(u"[\\p{Zs}\\u0009]");
    return set;
}

const CharacterSet& CharacterSet::newlines() {
    static const CharacterSet set = fromIcuPattern(u"[\\u000A-\\u000D\\u0085\\u2028\\u2029]");
    return set;
}

const CharacterSet& CharacterSet::whitespacesAndNewlines() {
    static const CharacterSet set =
        fromIcuPattern(u"[\\p{Zs}\\u0009\\u000A-\\u000D\\u0085\\u2028\\u2029]");
    return set;
}

CharacterSet CharacterSet::fromCharacters(const QString& characters) {
    auto set = std::make_unique<icu::UnicodeSet>();
    for (qsizetype index = 0; index < characters.size();) {
        const CodePointStep step = codePointAt(characters, index);
        set->add(static_cast<UChar32>(step.codePoint));
        index += step.length;
    }
    // Freezing comes last because a frozen set ignores further additions.
    set->freeze();
    return CharacterSet(std::move(set));
}

bool CharacterSet::contains(char32_t codePoint) const {
    return set_->contains(static_cast<UChar32>(codePoint));
}

CodePointStep codePointAt(QStringView text, qsizetype index) {
    // The index must lie inside the text; an empty text has no valid index.
    const QChar first = text[index];
    // D83D followed by DE00 gives U+1F600 with length 2; D83D at the end of the text gives U+D83D
    // with length 1.
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text[index + 1]), 2};
    return {first.unicode(), 1};
}

CodePointStep codePointBefore(QStringView text, qsizetype end) {
    // `end` must be at least 1 and at most the text's size.
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], last), 2};
    return {last.unicode(), 1};
}

} // namespace orvo::platform
