/*
 * Converts the theme's accent to opaque RGB and shares that one colour; later theme changes do not
 * reach it.
 */
#include "Tivani/Agenda/OrvoBlue.h"

#include "OrvoKit/Tokens/OrvoTheme.h"

namespace orvo::app {

const QColor& orvoBlue() {
    static const QColor color = [] {
        QColor accent = kit::OrvoTheme::accent().toRgb();
        accent.setAlphaF(1.0);
        return accent;
    }();
    return color;
}

} // namespace orvo::app
