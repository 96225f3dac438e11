#pragma once

#include "platform/foundation/Locale.h"

#include <QString>

namespace orvo::platform {

struct FoldingOptions {
    bool caseInsensitive = false;
    bool diacriticInsensitive = false;

    friend bool operator==(const FoldingOptions&, const FoldingOptions&) = default;
};

// The text with the chosen differences folded away, for comparing typed words with known
// ones: "Zítra" and "zitra" fold alike with both options. Case folds by the full Unicode
// rules, Turkish and Azeri dotted and dotless i by their own; diacritics are the
// non-spacing marks of the canonical decomposition. The result is in NFC.
QString folding(const QString& text, FoldingOptions options, const Locale& locale = Locale());

// The text without non-spacing marks after canonical decomposition, recomposed: "Dvořák"
// gives "Dvorak". Letters without a decomposition ("ø", "ł") stay as they are.
QString removingDiacritics(const QString& text);

// The text in Unicode normalisation form C.
QString precomposed(const QString& text);

} // namespace orvo::platform
