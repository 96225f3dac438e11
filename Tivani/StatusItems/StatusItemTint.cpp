/*
 * Picks the panel's text colour from the desktop's name, or from the palette for other desktops,
 * and fills a mask's covered pixels with a colour.
 */
#include "Tivani/StatusItems/StatusItemTint.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace orvo::app::StatusItemTint {

QColor panelTextColor(const QString& currentDesktop) {
    // The variable may list several names: "ubuntu:GNOME" gives two, and the second one matches.
    const auto desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0)
            return Qt::white;
    }
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor panelTextColor() {
    return panelTextColor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

QImage painted(const QImage& mask, const QColor& color) {
    QImage image = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn scales the fill by the alpha already in the image, so empty pixels stay empty and
    // soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units: an image 48 pixels wide at a pixel ratio of 2 is filled
    // as 24.
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    return image;
}

} // namespace orvo::app::StatusItemTint
