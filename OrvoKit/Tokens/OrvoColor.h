#pragma once

#include <QColor>
#include <QtGlobal>

namespace orvo::kit {

class OrvoColor {
public:
    OrvoColor() = delete;

    // An sRGB colour from 0xRRGGBB; bits above the lowest 24 are ignored.
    static QColor fromHex(quint32 hex, double opacity = 1.0);
    // An sRGB grey of the given white level.
    static QColor white(double level, double opacity = 1.0);
};

} // namespace orvo::kit
