/*
 * Takes the accent colour for a palette straight from the shared theme.
 */
#include "Tivani/EventDetails/SystemColors.h"

#include "OrvoKit/Tokens/OrvoTheme.h"

namespace orvo::app {

QColor SystemColors::controlAccent(const QPalette& palette) {
    return kit::OrvoTheme::controlAccent(palette);
}

} // namespace orvo::app
