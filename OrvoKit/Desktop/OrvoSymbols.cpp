#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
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
    // Rendering a symbol is costly and a list draws the same few many times over.
    const QString key = QStringLiteral("orvo.symbol:%1:%2x%3:%4:%5")
                            .arg(name)
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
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
    const QPixmap made = QPixmap::fromImage(image);
    QPixmapCache::insert(key, made);
    return made;
}

QIcon OrvoSymbols::icon(const QString& name, const QColor& color) {
    if (!contains(name))
        return {};
    // Icons share their pixmaps; one per symbol and colour serves every row that shows it.
    static QHash<QString, QIcon> made;
    const QString key = name + QLatin1Char(':') + QString::number(color.rgba(), 16);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QIcon icon;
    for (const int side : {16, 20, 24, 32, 48}) {
        icon.addPixmap(pixmap(name, QSize(side, side), color), QIcon::Normal);
        icon.addPixmap(pixmap(name, QSize(side, side), color, 2.0), QIcon::Normal);
    }
    made.insert(key, icon);
    return icon;
}

} // namespace orvo::kit
