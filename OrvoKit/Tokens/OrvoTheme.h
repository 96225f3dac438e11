#pragma once

#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include <QColor>
#include <QPalette>

namespace orvo::kit {

// The kit's theme colours. All are fixed but `lively` and `alert`, which follow the
// appearance, and `controlAccent`, which is the desktop's accent as the palette carries it.
class OrvoTheme {
public:
    OrvoTheme() = delete;

    static constexpr quint32 accentHex = 0x3499FF;

    static QColor accent();
    static QColor accentPale();
    static QColor accentBright();
    static QColor accentDeep();
    static QColor controlAccent(const QPalette& palette);
    static QColor panel();
    static QColor surface();
    static QColor surfaceRaised();
    static QColor textPrimary();
    static QColor textSecondary();
    static QColor textDetail();
    static QColor placeholder();
    static QColor statusGranted();
    static QColor statusDenied();
    static const OrvoAdaptiveColor& lively();
    static const OrvoAdaptiveColor& alert();
    // The desktop's orange, used for the mascot's waiting and surprised moods.
    static QColor orange();

    // A straight line from white (t ≤ 0) to the accent (t ≥ 1).
    static QColor whiteToAccent(double t);
};

} // namespace orvo::kit
