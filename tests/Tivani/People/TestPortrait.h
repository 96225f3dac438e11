#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace orvo::test {

// A small PNG that reads as a person's photo (head and shoulders on `background`), for the
// avatars' screenshots.
inline QByteArray portrait(QColor background) {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF1, 0xC2, 0x7D));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(48, 38), 20, 22);
    painter.drawEllipse(QPointF(48, 100), 38, 34);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace orvo::test
