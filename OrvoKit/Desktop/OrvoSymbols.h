#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvo::kit {

// The kit's own line symbols ("globe", "checkmark", "arrow.up.right", …), drawn as SVG and
// bundled with the kit. A name the kit does not draw gives no image.
class OrvoSymbols {
public:
    OrvoSymbols() = delete;

    static bool contains(const QString& name);
    // The symbol in one colour (its alpha included) at a logical size; null when unknown.
    static QPixmap pixmap(const QString& name, QSize logicalSize, const QColor& color,
                          qreal devicePixelRatio = 1.0);
    // An icon that draws the symbol in the palette's text colour; null when unknown.
    static QIcon icon(const QString& name, const QColor& color);
};

} // namespace orvo::kit
