/*
 * Translates the stored map to JSON text and back through two mirrored sets of recursive
 * functions. On the way out, maps and values call each other for nested content, escaping keys and
 * tagging buffers. On the way in, the same nesting is walked with the escapes undone, and a value
 * that cannot be decoded is dropped by the list or map that holds it. The document's root is
 * handled as a map in both directions, so it is never read as a buffer.
 */
#include "platform/userdefaults/UserDefaultsJson.h"

#include "platform/foundation/Json.h"
#include "platform/userdefaults/UserDefaultsValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace orvo::platform {
namespace {

constexpr qsizetype maximumJsonSize = 4 * 1024 * 1024;
const QLatin1String dataTag("$data");

// A map key "$data" is written as "$$data" and read back as "$data". Any change here must be
// matched in `unescapedKey`, or keys would change on a round trip.
QString escapedKey(const QString& key) {
    return key.startsWith(u'$') ? u'$' + key : key;
}

QString unescapedKey(const QString& key) {
    // Only a doubled "$" is shortened; a key in the file with a single one, such as "$x", is kept
    // as it is.
    return key.startsWith(QLatin1String("$$")) ? key.mid(1) : key;
}

QJsonValue encodedValue(const QVariant& value);

QJsonObject encodedMap(const QVariantMap& map) {
    QJsonObject object;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        object.insert(escapedKey(entry.key()), encodedValue(entry.value()));
    return object;
}

QJsonValue encodedValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{dataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encodedValue(element));
        return array;
    }
    case QMetaType::QVariantMap:
        return encodedMap(value.toMap());
    default:
        // The store normalises every value before it keeps it.
        Q_ASSERT_X(false, "encodedValue", "value of a kind the store does not keep");
        return QJsonValue();
    }
}

std::optional<QVariant> decodedValue(const QJsonValue& value);

QVariantMap decodedMap(const QJsonObject& object) {
    QVariantMap map;
    for (auto member = object.begin(); member != object.end(); ++member) {
        // A dropped member makes its key absent, so a read of a top-level one falls back to the
        // registered default.
        if (auto element = decodedValue(member.value()))
            map.insert(unescapedKey(member.key()), std::move(*element));
    }
    return map;
}

std::optional<QVariant> decodedObject(const QJsonObject& object) {
    // The tag counts only as the sole member. With a second member beside it, the object is
    // decoded as an ordinary map.
    if (object.size() == 1 && object.begin().key() == dataTag) {
        const QJsonValue encoded = object.begin().value();
        if (!encoded.isString())
            return std::nullopt;
        // Without the abort option, Qt skips illegal characters and would return different bytes
        // instead of reporting a malformed buffer.
        auto decoded = QByteArray::fromBase64Encoding(encoded.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    return QVariant(decodedMap(object));
}

std::optional<QVariant> decodedValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            // Dropping an element moves the later ones up: [1, null, 2] is read as [1, 2].
            if (auto decoded = decodedValue(element))
                list.append(std::move(*decoded));
        }
        return QVariant(list);
    }
    case QJsonValue::Object:
        return decodedObject(value.toObject());
    case QJsonValue::Bool:
    case QJsonValue::Double:
    case QJsonValue::String:
        // Whole numbers come as 64-bit integers, the others as doubles.
        return normalizedDefaultsValue(value.toVariant());
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray encodeUserDefaults(const QVariantMap& values) {
    return QJsonDocument(encodedMap(values)).toJson(QJsonDocument::Indented);
}

QVariantMap decodeUserDefaults(const QByteArray& bytes) {
    return decodedMap(json::parseObject(bytes, maximumJsonSize));
}

} // namespace orvo::platform
