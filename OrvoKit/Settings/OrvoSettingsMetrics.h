#pragma once

#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include <QFont>

namespace orvo::kit {

// The colours and sizes every settings control shares. Lengths are logical pixels.
class OrvoSettingsMetrics {
public:
    OrvoSettingsMetrics() = delete;

    static const OrvoAdaptiveColor& textPrimary();
    static const OrvoAdaptiveColor& textSecondary();
    static const OrvoAdaptiveColor& textTertiary();
    static const OrvoAdaptiveColor& neutralButtonFill();
    static const OrvoAdaptiveColor& pickerPillFill();
    static const OrvoAdaptiveColor& rowColor();
    static const OrvoAdaptiveColor& rowBorder();
    // The track of a switch that is off.
    static const OrvoAdaptiveColor& switchOffTrack();

    static constexpr int rowHeight = 44;
    static constexpr double rowRadius = 16;
    static constexpr int rowBorderWidth = 1;
    static constexpr int rowSpacing = 12;
    static constexpr int rowHorizontalInset = 14;
    static constexpr int sectionTitleHorizontalInset = 10;
    static constexpr int contentHorizontalPadding = 16;
    static constexpr int pageMaxWidth = 640;

    static QFont sectionTitleFont();
};

} // namespace orvo::kit
