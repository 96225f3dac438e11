/*
 * Turns the grid's colour roles into QColors once the appearance is known. resolved() picks a base
 * colour by role and then scales its opacity by the stored alpha; calendar colours pass through
 * calendarQColor(), which replaces the named accent with the kit's. hexOf() goes the other way,
 * from a QColor to text.
 */
#include "Tivani/MonthGrid/GridColor.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

namespace orvo::app {

namespace {

// Bands behind highlighted weekdays: a faint wash of the text colour.
const kit::OrvoAdaptiveColor& quaternaryText() {
    static const kit::OrvoAdaptiveColor color(kit::OrvoColor::white(1, 0.1),
                                              kit::OrvoColor::white(0, 0.08));
    return color;
}

QColor fromComponents(const core::CalendarColor::Srgb& value) {
    return QColor::fromRgbF(static_cast<float>(value.red), static_cast<float>(value.green),
                            static_cast<float>(value.blue), static_cast<float>(value.alpha));
}

} // namespace

GridColor GridColor::withAlpha(double alpha) const {
    GridColor copy = *this;
    // Calls accumulate: withAlpha(0.5) twice leaves 0.25.
    copy.alpha_ *= alpha;
    return copy;
}

QColor GridColor::resolved(const QPalette& palette) const {
    return resolved(kit::OrvoAdaptiveColor::isDark(palette));
}

QColor GridColor::resolved(bool isDark) const {
    QColor color;
    switch (role_) {
    case Role::clear:
        color = Qt::transparent;
        break;
    case Role::accent:
        color = kit::OrvoTheme::accent();
        break;
    case Role::secondaryLabel:
        color = kit::OrvoSettingsMetrics::textSecondary().resolve(isDark);
        break;
    case Role::tertiaryLabel:
        color = kit::OrvoSettingsMetrics::textTertiary().resolve(isDark);
        break;
    case Role::quaternaryLabel:
        color = quaternaryText().resolve(isDark);
        break;
    case Role::calendar:
        color = calendarQColor(calendarColor_, isDark);
        break;
    }
    // Scales the base colour's own opacity instead of overwriting it, so a base at 0.1 with alpha
    // 0.5 is painted at 0.05 and the clear role stays fully transparent.
    color.setAlphaF(static_cast<float>(static_cast<double>(color.alphaF()) * alpha_));
    return color;
}

QColor calendarQColor(const core::CalendarColor& color, bool isDark) {
    // Tested before the components are resolved, so that this one named colour follows the kit's
    // accent.
    if (color.namedColor() == core::CalendarColor::Named::controlAccent)
        return kit::OrvoTheme::accent();
    return fromComponents(color.resolved(isDark ? core::CalendarColor::Appearance::dark
                                                : core::CalendarColor::Appearance::light));
}

QString hexOf(const QColor& color) {
    if (!color.isValid())
        return *core::CalendarColor::fallback.hex();
    const QColor srgb = color.toRgb();
    // Opacity is not passed on: colours that differ only in alpha give the same text.
    return core::CalendarColor::hex(double(srgb.redF()), double(srgb.greenF()),
                                    double(srgb.blueF()));
}

} // namespace orvo::app
