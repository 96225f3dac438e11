#pragma once

#include "platform/foundation/Locale.h"

#include <QString>

namespace orvo::platform {

// Upper case by the full Unicode mappings ("ß" becomes "SS"), with the locale's own rules
// where it has them (Turkish "i" becomes "İ"). An empty locale uses the root rules.
QString uppercased(const QString& text, const Locale& locale = Locale());

// Lower case by the full Unicode mappings ("İ" becomes "i" and a combining dot, a final "Σ"
// becomes "ς"), with the locale's own rules where it has them. An empty locale uses the root
// rules, the same on every machine.
QString lowercased(const QString& text, const Locale& locale = Locale());

// The first user-perceived character upper-cased, the rest unchanged: "élan" gives "Élan"
// whether the "é" is one code point or two.
QString uppercasingFirstCharacter(const QString& text, const Locale& locale = Locale());

} // namespace orvo::platform
