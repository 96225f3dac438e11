#pragma once

#include "platform/foundation/Locale.h"

#include <QString>

#include <compare>

namespace orvo::platform {

struct CollationOptions {
    // Letter case makes no difference ("Work" and "work" compare equal); accents still do.
    bool caseInsensitive = false;

    friend bool operator==(const CollationOptions&, const CollationOptions&) = default;
};

// The order in which the locale's readers expect the texts sorted ("č" after "c" in Czech,
// beside it in Portuguese). Canonically equivalent texts compare equal.
std::weak_ordering localizedCompare(const QString& a, const QString& b, const Locale& locale,
                                    CollationOptions options = {});

// A stable, locale-independent order for identifiers: Unicode code point order of the
// texts in normalisation form C, so that "é" typed either way sorts the same.
std::strong_ordering codePointCompare(const QString& a, const QString& b);

} // namespace orvo::platform
