#pragma once

#include "OrvoKit/Desktop/OrvoColorScheme.h"

#include <QColor>
#include <QString>

namespace orvo::widget {

// The widgets' colours: two fixed ones, snapshot colour texts, and the surface and text
// colours of the desktop's light or dark look.
class WidgetTheme {
public:
    WidgetTheme() = delete;

    static QColor accent() { return QColor(52, 153, 255); }
    static QColor green() { return QColor(48, 209, 88); }
    // "#RRGGBB" (number signs at either end ignored, letters in either case, a leading sign
    // counted as one of the six); accent for anything else.
    static QColor color(const QString& hex);
};

// The colours that follow the look, resolved when a drawing is made.
struct WidgetColors {
    QColor background;
    QColor primary;
    QColor secondary;
    QColor red;
    QColor orange;
    QColor divider;
    QColor white = Qt::white;

    static WidgetColors forScheme(kit::OrvoColorScheme scheme);
};

} // namespace orvo::widget
