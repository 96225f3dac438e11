#pragma once

#include <QColor>
#include <QPalette>

namespace orvo::app {

// The few named colours of the event screens: the answer colours, the accent and the label
// shades, taken from the palette so that they follow light and dark.
class SystemColors {
public:
    SystemColors() = delete;

    static QColor green() { return QColor(0x34, 0xC7, 0x59); }
    static QColor orange() { return QColor(0xFF, 0x95, 0x00); }
    static QColor red() { return QColor(0xFF, 0x3B, 0x30); }
    static QColor gray() { return QColor(0x8E, 0x8E, 0x93); }
    static QColor controlAccent(const QPalette& palette);
    static QColor label(const QPalette& palette) { return palette.color(QPalette::WindowText); }
    static QColor secondaryLabel(const QPalette& palette) {
        return withAlpha(label(palette), 0.55);
    }
    static QColor tertiaryLabel(const QPalette& palette) { return withAlpha(label(palette), 0.26); }

private:
    static QColor withAlpha(QColor color, double alpha) {
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    }
};

} // namespace orvo::app
