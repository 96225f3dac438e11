#pragma once

#include <QColor>
#include <QFont>

// Small helpers the agenda window's painted views share.
namespace orvo::app::AgendaPainting {

// The font at a size in pixels and a weight: the views lay out in logical pixels.
inline QFont pixelFont(QFont font, int size, QFont::Weight weight) {
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// The colour with its own opacity scaled by `alpha`.
inline QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}
inline QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(static_cast<double>(color.alphaF()) * alpha));
    return color;
}

} // namespace orvo::app::AgendaPainting
