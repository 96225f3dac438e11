#pragma once

#include <QFont>

namespace orvo::kit {

// The theme's fonts: the desktop's interface font at fixed sizes (logical pixels, the unit
// every kit length is given in) and weights.
class OrvoThemeFont {
public:
    OrvoThemeFont() = delete;

    static QFont title();
    static QFont instruction();
    static QFont button();
    static QFont rowTitle();
    static QFont grantLabel();
    static QFont passwordCaption();
    static QFont passwordPlaceholder();
    static QFont rowDetail();

    // The interface font at a size and weight; the one place kit fonts are made.
    static QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);
};

} // namespace orvo::kit
