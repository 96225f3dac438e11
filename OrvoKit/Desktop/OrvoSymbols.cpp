#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace orvo::kit {

namespace {

QString resourcePath(const QString& name) {
    // Names are the kit's own words; anything else never reaches the resource system.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    if (!valid.match(name).hasMatch())
        return {};
    return QStringLiteral(":/orvo/symbols/") + name + QStringLiteral(".svg");
}

} // namespace

bool OrvoSymbols::contains(const QString& name) {
    const QString path = resourcePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

QPixmap OrvoSymbols::pixmap(const QString& name, QSize logicalSize, const QColor& color,
                            qreal devicePixelRatio) {
    if (!contains(name) || logicalSize.isEmpty())
        return {};
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid())
        return {};
    QImage image(logicalSize * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logicalSize)));
        // The symbols are drawn in black; the drawn pixels take the asked colour instead.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(logicalSize)), color);
    }
    return QPixmap::fromImage(image);
}

QIcon OrvoSymbols::icon(const QString& name, const QColor& color) {
    if (!contains(name))
        return {};
    QIcon icon;
    for (const int side : {16, 20, 24, 32, 48}) {
        icon.addPixmap(pixmap(name, QSize(side, side), color), QIcon::Normal);
        icon.addPixmap(pixmap(name, QSize(side, side), color, 2.0), QIcon::Normal);
    }
    return icon;
}

} // namespace orvo::kit
