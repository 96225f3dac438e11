/*
 * Folds text in ICU strings: on request it is decomposed and stripped of marks, then case-folded,
 * and at the end it is composed in either case. A normalisation that fails in ICU hands its input
 * on unchanged, so callers get no sign of an error.
 */
#include "platform/foundation/TextFolding.h"

#include "platform/foundation/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orvo::platform {
namespace {

// The normaliser instances are ICU singletons, immutable and safe on every thread.
const icu::Normalizer2* normalizer(UNormalization2Mode mode) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getInstance(nullptr, "nfc", mode, status);
    return U_SUCCESS(status) ? instance : nullptr;
}

icu::UnicodeString normalized(const icu::UnicodeString& text, UNormalization2Mode mode) {
    const icu::Normalizer2* instance = normalizer(mode);
    if (!instance)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = instance->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

icu::UnicodeString withoutNonSpacingMarks(const icu::UnicodeString& decomposed) {
    icu::UnicodeString kept;
    for (int32_t index = 0; index < decomposed.length();) {
        // A code point above U+FFFF takes two code units. The index moves on by the code point's
        // own length, since a step of one would land inside the surrogate pair.
        const UChar32 codePoint = decomposed.char32At(index);
        if (u_charType(codePoint) != U_NON_SPACING_MARK)
            kept.append(codePoint);
        index += U16_LENGTH(codePoint);
    }
    return kept;
}

bool usesTurkicCaseFolding(const Locale& locale) {
    const QString language = locale.languageCode();
    return language == u"tr" || language == u"az";
}

} // namespace

QString folding(const QString& text, FoldingOptions options, const Locale& locale) {
    icu::UnicodeString folded = toIcu(text);
    // Diacritics go first: folding the case of "İ" would otherwise leave a combining dot.
    if (options.diacriticInsensitive)
        folded = withoutNonSpacingMarks(normalized(folded, UNORM2_DECOMPOSE));
    // Turkish and Azeri fold "I" to the dotless "ı", where the default folding gives "i".
    if (options.caseInsensitive)
        folded.foldCase(usesTurkicCaseFolding(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
                                                      : U_FOLD_CASE_DEFAULT);
    // Composition runs even with both options off, so "e" followed by a combining acute still
    // comes back as a single "é".
    return fromIcu(normalized(folded, UNORM2_COMPOSE));
}

QString removingDiacritics(const QString& text) {
    return folding(text, {.diacriticInsensitive = true});
}

QString precomposed(const QString& text) {
    return fromIcu(normalized(aliasIcu(text), UNORM2_COMPOSE));
}

} // namespace orvo::platform
