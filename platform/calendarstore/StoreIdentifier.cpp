/*
 * Turns folder and file names into store ids and back, keeping a single spelling for each id it
 * accepts. make() encodes the names and joins them; parse() splits, decodes and encodes again, and
 * refuses a part that does not come back the same. What may stand as a name is decided by
 * isAcceptableName(), which parse() asks after decoding.
 */
#include "platform/calendarstore/StoreIdentifier.h"

#include <QByteArray>
#include <QUrl>

namespace orvo::platform::calendarstore {
namespace {

constexpr qsizetype maximumNameBytes = 255;

} // namespace

QString StoreIdentifier::encodeName(const QString& name) {
    // Only the unreserved characters stay as they are, so ":" and "/" are always encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString StoreIdentifier::make(const QStringList& names) {
    QStringList encoded;
    encoded.reserve(names.size());
    for (const QString& name : names)
        encoded.append(encodeName(name));
    return encoded.join(u'/');
}

bool StoreIdentifier::isAcceptableName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    if (name.toUtf8().size() > maximumNameBytes)
        return false;
    for (const QChar character : name) {
        if (character == u'/' || character == u'\\' || character.unicode() < 0x20 ||
            character.unicode() == 0x7f)
            return false;
    }
    return true;
}

std::optional<QStringList> StoreIdentifier::parse(const QString& id, Level level) {
    const QStringList parts = id.split(u'/');
    if (parts.size() != static_cast<qsizetype>(level))
        return std::nullopt;
    QStringList names;
    for (const QString& part : parts) {
        // The root's account starts with a dot and would fail isAcceptableName(), so it is let
        // through here, as the first part only.
        if (names.isEmpty() && part == rootAccountName()) {
            names.append(part);
            continue;
        }
        for (const QChar character : part)
            if (character.unicode() > 0x7f)
                return std::nullopt;
        // "a%2Db" decodes to "a-b", which encodes as "a-b" again, so that spelling is refused
        // below.
        const QByteArray utf8 = QByteArray::fromPercentEncoding(part.toLatin1());
        const QString name = QString::fromUtf8(utf8);
        // Invalid UTF-8 would not survive the round trip; neither would any other spelling
        // of the same name.
        if (name.toUtf8() != utf8 || encodeName(name) != part || !isAcceptableName(name))
            return std::nullopt;
        names.append(name);
    }
    if (level == Level::item && !names.last().endsWith(QLatin1String(".ics")))
        return std::nullopt;
    return names;
}

} // namespace orvo::platform::calendarstore
