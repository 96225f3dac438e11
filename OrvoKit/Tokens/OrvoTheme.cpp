/*
 * Turns the raw palette numbers into the colours that widgets draw with. The fixed ones are built
 * anew at each call, while the two adaptive ones are shared pairs that the caller resolves against
 * a palette. The remaining ones come from the widget's palette, from the calendar colours or from
 * a calculation.
 */
#include "OrvoKit/Tokens/OrvoTheme.h"

#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoPalette.h"
#include "RoridoDizi/Calendars/CalendarColor.h"

#include <algorithm>

namespace orvo::kit {

QColor OrvoTheme::accent() {
    return OrvoColor::fromHex(OrvoPalette::azul);
}
QColor OrvoTheme::accentPale() {
    return OrvoColor::fromHex(OrvoPalette::azulPalido);
}
QColor OrvoTheme::accentBright() {
    return OrvoColor::fromHex(OrvoPalette::azulClaro);
}
QColor OrvoTheme::accentDeep() {
    return OrvoColor::fromHex(OrvoPalette::azulFundo);
}
// Follows the palette passed in, so a stored result goes stale when that palette changes.
QColor OrvoTheme::controlAccent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}
QColor OrvoTheme::panel() {
    return OrvoColor::fromHex(OrvoPalette::painel);
}
QColor OrvoTheme::surface() {
    return OrvoColor::fromHex(OrvoPalette::superficie);
}
QColor OrvoTheme::surfaceRaised() {
    return OrvoColor::fromHex(OrvoPalette::superficieElevada);
}
QColor OrvoTheme::textPrimary() {
    return OrvoColor::fromHex(OrvoPalette::tintaPainel);
}
QColor OrvoTheme::textSecondary() {
    return OrvoColor::fromHex(OrvoPalette::mudoPainel);
}
QColor OrvoTheme::textDetail() {
    return OrvoColor::fromHex(OrvoPalette::detalhePainel);
}
QColor OrvoTheme::placeholder() {
    return OrvoColor::fromHex(OrvoPalette::marcadorPainel);
}
QColor OrvoTheme::statusGranted() {
    return OrvoColor::fromHex(OrvoPalette::vivo);
}
QColor OrvoTheme::statusDenied() {
    return OrvoColor::fromHex(OrvoPalette::negado);
}
// Takes the dark variant whatever the current appearance is.
QColor OrvoTheme::orange() {
    const auto value = core::CalendarColor::namedValue(core::CalendarColor::Named::systemOrange,
                                                       core::CalendarColor::Appearance::dark);
    return QColor::fromRgbF(static_cast<float>(value.red), static_cast<float>(value.green),
                            static_cast<float>(value.blue), static_cast<float>(value.alpha));
}

// Created on first use and kept for the life of the program, so the reference may be held. The
// dark value comes first in fromHex; swapped arguments would still compile.
const OrvoAdaptiveColor& OrvoTheme::lively() {
    static const OrvoAdaptiveColor color =
        OrvoAdaptiveColor::fromHex(OrvoPalette::vivo, OrvoPalette::vivoSobreBranco);
    return color;
}

// Here too the dark variant goes first, although its name sorts after the light one.
const OrvoAdaptiveColor& OrvoTheme::alert() {
    static const OrvoAdaptiveColor color =
        OrvoAdaptiveColor::fromHex(OrvoPalette::alertaEscuro, OrvoPalette::alertaClaro);
    return color;
}

// The factors are the distances from white to 0x3499FF: red is 1 - 52/255, about 0.796, green is 1
// - 153/255 = 0.4, and blue stays at 1. For t = 0.5 this gives red about 0.602 and green 0.8.
// Values outside 0 to 1 are clamped to the nearer end.
QColor OrvoTheme::whiteToAccent(double t) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(1.0 - 0.7960784313725491 * clamped),
                            static_cast<float>(1.0 - 0.4 * clamped), 1.0f, 1.0f);
}

} // namespace orvo::kit
