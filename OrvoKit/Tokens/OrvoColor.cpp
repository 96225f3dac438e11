/*
 * Converts packed hex values and grey levels to QColor, and decides whether a palette counts as
 * dark.
 */
#include "OrvoKit/Tokens/OrvoColor.h"

#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

namespace orvo::kit {

QColor OrvoColor::fromHex(quint32 hex, double opacity) {
    const auto component = [hex](int shift) {
        // For 0x3499FF, shift 16 leaves 0x34, which is 52, and 52 / 255 is about 0.204.
        return static_cast<float>((hex >> shift) & 0xFFu) / 255.0f;
    };
    return QColor::fromRgbF(component(16), component(8), component(0), static_cast<float>(opacity));
}

QColor OrvoColor::white(double level, double opacity) {
    const auto value = static_cast<float>(level);
    return QColor::fromRgbF(value, value, value, static_cast<float>(opacity));
}

OrvoAdaptiveColor OrvoAdaptiveColor::fromHex(quint32 darkHex, quint32 lightHex) {
    return {OrvoColor::fromHex(darkHex), OrvoColor::fromHex(lightHex)};
}

bool OrvoAdaptiveColor::isDark(const QPalette& palette) {
    // Lightness is the HSL one: 0x1E1E1E gives about 0.12 and is dark, while exactly 0.5 counts as
    // light.
    return palette.color(QPalette::Window).lightnessF() < 0.5f;
}

} // namespace orvo::kit
