#pragma once

#include <QColor>
#include <QPalette>

namespace orvo::kit {

// A colour with a dark and a light variant, chosen when drawing from the palette the
// widget is drawn with, so it follows every change of appearance by itself.
class OrvoAdaptiveColor {
public:
    OrvoAdaptiveColor(QColor dark, QColor light)
        : dark_(std::move(dark)), light_(std::move(light)) {}
    static OrvoAdaptiveColor fromHex(quint32 darkHex, quint32 lightHex);

    const QColor& dark() const { return dark_; }
    const QColor& light() const { return light_; }
    QColor resolve(bool isDark) const { return isDark ? dark_ : light_; }
    QColor resolve(const QPalette& palette) const { return resolve(isDark(palette)); }

    // A palette is dark when its window colour is.
    static bool isDark(const QPalette& palette);

    friend bool operator==(const OrvoAdaptiveColor&, const OrvoAdaptiveColor&) = default;

private:
    QColor dark_;
    QColor light_;
};

} // namespace orvo::kit
