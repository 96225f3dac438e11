/*
 * Holds the palette of the settings controls as pairs of a dark and a light colour, which the
 * painting code resolves against its widget's palette. Each pair is built on the first call and
 * then shared, so the returned references stay valid while the program runs.
 */
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

namespace orvo::kit {

namespace {

// The dark colour comes first. Both parameters have the same type, so a swapped pair would still
// compile.
OrvoAdaptiveColor pair(QColor dark, QColor light) {
    return {std::move(dark), std::move(light)};
}

} // namespace

const OrvoAdaptiveColor& OrvoSettingsMetrics::textPrimary() {
    static const auto color = pair(OrvoColor::white(238.0 / 255), OrvoColor::white(0, 0.85));
    return color;
}

const OrvoAdaptiveColor& OrvoSettingsMetrics::textSecondary() {
    static const auto color = pair(OrvoColor::white(191.0 / 255), OrvoColor::white(0, 0.55));
    return color;
}

const OrvoAdaptiveColor& OrvoSettingsMetrics::textTertiary() {
    static const auto color = pair(OrvoColor::white(153.0 / 255), OrvoColor::white(0, 0.4));
    return color;
}

const OrvoAdaptiveColor& OrvoSettingsMetrics::neutralButtonFill() {
    static const auto color = pair(OrvoColor::white(1, 0.14), OrvoColor::white(0, 0.1));
    return color;
}

const OrvoAdaptiveColor& OrvoSettingsMetrics::pickerPillFill() {
    static const auto color = pair(OrvoColor::white(1, 0.05), OrvoColor::white(0, 0.1));
    return color;
}

// The fill of the section card, painted beneath its rows.
const OrvoAdaptiveColor& OrvoSettingsMetrics::rowColor() {
    static const auto color = pair(OrvoColor::white(1, 0.08), OrvoColor::white(1, 0.75));
    return color;
}

// Used both for the card's outline and for the separators, so the two change together.
const OrvoAdaptiveColor& OrvoSettingsMetrics::rowBorder() {
    static const auto color = pair(OrvoColor::white(0.8, 0.12), OrvoColor::white(0, 0.15));
    return color;
}

const OrvoAdaptiveColor& OrvoSettingsMetrics::switchOffTrack() {
    static const auto color = pair(OrvoColor::white(1, 0.22), OrvoColor::white(0, 0.14));
    return color;
}

// Returned by value, so a caller may alter its copy.
QFont OrvoSettingsMetrics::sectionTitleFont() {
    return OrvoThemeFont::system(13, QFont::Medium);
}

} // namespace orvo::kit
