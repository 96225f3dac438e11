/*
 * Turns bytes into a parsed document or object and raises JsonError for whatever does not fit. The
 * size limit is tested before Qt parses, so oversized input costs no parsing. The detail functions
 * serve the templates in Json.h: those choose the type, and these name the member at fault or
 * check a whole number against the bounds passed in.
 */
#include "platform/foundation/Json.h"

#include <QJsonParseError>

#include <cmath>

namespace orvo::platform::json {

QJsonDocument parse(const QByteArray& bytes, qsizetype maxSize) {
    if (bytes.size() > maxSize) {
        throw JsonError(QStringLiteral("JSON input of %1 bytes is larger than the limit of %2")
                            .arg(bytes.size())
                            .arg(maxSize));
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        throw JsonError(QStringLiteral("Malformed JSON at offset %1: %2")
                            .arg(error.offset)
                            .arg(error.errorString()));
    }
    return document;
}

QJsonObject parseObject(const QByteArray& bytes, qsizetype maxSize) {
    const QJsonDocument document = parse(bytes, maxSize);
    if (!document.isObject())
        throw JsonError(QStringLiteral("JSON document must be an object"));
    return document.object();
}

namespace detail {

void throwMissing(QStringView key) {
    throw JsonError(QStringLiteral("JSON member \"%1\" is missing").arg(key), key.toString());
}

void throwWrongType(QStringView key, const char* expected) {
    throw JsonError(
        QStringLiteral("JSON member \"%1\" must be %2").arg(key, QLatin1String(expected)),
        key.toString());
}

qint64 integerOf(const QJsonValue& value, QStringView key, qint64 min, qint64 max) {
    if (!value.isDouble())
        throwWrongType(key, "an integer");
    // toInteger answers its default for a number that is not a whole qint64; two different
    // defaults tell that apart from a real 0 or 1.
    const qint64 integer = value.toInteger(0);
    // 1.5 answers 0 and then 1, so the two differ; 7 answers 7 both times. The double then only
    // chooses the message: 1e300 is whole but out of range, 1.5 is not whole.
    if (integer != value.toInteger(1)) {
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number)
            throwWrongType(key, "an integer within range");
        throwWrongType(key, "a whole number");
    }
    // Narrower types are caught here: 300 read as a qint8 passes the whole-number test and fails
    // against 127.
    if (integer < min || integer > max)
        throwWrongType(key, "an integer within range");
    return integer;
}

// Nested arrays add one index per level: "rows" becomes "rows[1]", then "rows[1][0]".
QString itemKey(QStringView key, qsizetype index) {
    return key.toString() + u'[' + QString::number(index) + u']';
}

} // namespace detail
} // namespace orvo::platform::json
