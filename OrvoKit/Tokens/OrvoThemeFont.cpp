/*
 * Derives each theme font from the application's font by replacing its size and weight, so family
 * and other traits stay the desktop's.
 */
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QGuiApplication>

namespace orvo::kit {

QFont OrvoThemeFont::system(int pixelSize, QFont::Weight weight) {
    // Read at each call: a later change of the application font reaches fonts made afterwards, not
    // those already handed out.
    QFont font = QGuiApplication::font();
    // Replaces any point size the font carried.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont OrvoThemeFont::title() {
    return system(26, QFont::Bold);
}
QFont OrvoThemeFont::instruction() {
    return system(15, QFont::Medium);
}
QFont OrvoThemeFont::button() {
    return system(13, QFont::Medium);
}
QFont OrvoThemeFont::rowTitle() {
    return system(13, QFont::Medium);
}
QFont OrvoThemeFont::grantLabel() {
    return system(12, QFont::DemiBold);
}
QFont OrvoThemeFont::passwordCaption() {
    return system(12, QFont::Medium);
}
QFont OrvoThemeFont::passwordPlaceholder() {
    return system(12, QFont::Normal);
}
QFont OrvoThemeFont::rowDetail() {
    return system(11, QFont::Normal);
}

} // namespace orvo::kit
