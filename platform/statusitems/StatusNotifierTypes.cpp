/*
 * Converts images to the tray protocol's pixel layout and teaches Qt how to put pixmaps and tool
 * tips on the bus. The stream operators define the wire format: the order of fields inside each
 * structure is the signature a host expects, and reading must follow the same order as writing.
 * The operators come into use once the types are registered.
 */
#include "platform/statusitems/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QtEndian>

#include <cstring>

namespace orvo::platform {

StatusNotifierPixmap statusNotifierPixmap(const QImage& image) {
    if (image.isNull())
        return {};
    // Scaling keeps the proportions: 1024 by 64 becomes 512 by 32, which makes 65536 bytes of
    // pixels.
    QImage argb = image.width() > maximumStatusImageWidth
                      ? image.scaledToWidth(maximumStatusImageWidth, Qt::SmoothTransformation)
                      : image;
    argb = argb.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap{argb.width(), argb.height(), {}};
    pixmap.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    char* out = pixmap.pixels.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // A pixel is one number in the machine's byte order, alpha on top. Big-endian order
            // puts alpha, red, green and blue in that sequence: 0xFF102030 is sent as FF 10 20 30
            // on any machine.
            const quint32 bigEndian = qToBigEndian(row[x]);
            std::memcpy(out, &bigEndian, sizeof bigEndian);
            out += sizeof bigEndian;
        }
    }
    return pixmap;
}

void registerStatusNotifierTypes() {
    // A static local is initialized once, even with several threads calling, so later calls cost
    // nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<StatusNotifierPixmap>();
        qDBusRegisterMetaType<StatusNotifierPixmaps>();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
    (void)registered;
}

// Gives the signature (iiay): width, height, bytes.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

// Gives (sa(iiay)ss); the nested list relies on the pixmap operator above.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

} // namespace orvo::platform
