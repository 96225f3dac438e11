/*
 * Reduces a QVariant to one of a few kinds by switching on its type id, and calls itself for the
 * contents of lists and maps. Containers are all or nothing: one element without a normal form, at
 * any depth, makes the whole value none. A value already in normal form comes out equal and of the
 * same type, so normalising twice is harmless.
 */
#include "platform/userdefaults/UserDefaultsValue.h"

#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace orvo::platform {
namespace {

std::optional<QVariant> normalizedList(const QVariantList& list) {
    QVariantList normalized;
    normalized.reserve(list.size());
    for (const QVariant& element : list) {
        // Refusing the whole list keeps positions intact: a list of 1, NaN and 2 gives none, not a
        // shorter list.
        auto value = normalizedDefaultsValue(element);
        if (!value)
            return std::nullopt;
        normalized.append(std::move(*value));
    }
    return QVariant(normalized);
}

// Serves both ordered maps and hashes; the result is a QVariantMap either way, so later code
// handles one map type.
template <typename Map> std::optional<QVariant> normalizedMap(const Map& map) {
    QVariantMap normalized;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        auto value = normalizedDefaultsValue(entry.value());
        if (!value)
            return std::nullopt;
        normalized.insert(entry.key(), std::move(*value));
    }
    return QVariant(normalized);
}

std::optional<QVariant> normalizedDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return QVariant(value);
}

} // namespace

std::optional<QVariant> normalizedDefaultsValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned values up to 2^63 - 1 stay integers. 2^63 itself, 9223372036854775808, would
        // turn negative in the cast, so it becomes a double, at the cost of exactness for larger
        // values.
        const qulonglong number = value.toULongLong();
        if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return QVariant(static_cast<double>(number));
        return QVariant(static_cast<qint64>(number));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return normalizedDouble(value.toDouble());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    case QMetaType::QStringList:
        // Wrapping the strings in a QVariant lets `toList` turn them into a QVariantList, so they
        // take the same path as any other list.
        return normalizedList(QVariant(value.toStringList()).toList());
    case QMetaType::QVariantList:
        return normalizedList(value.toList());
    case QMetaType::QVariantMap:
        return normalizedMap(value.toMap());
    case QMetaType::QVariantHash:
        return normalizedMap(value.toHash());
    default:
        return std::nullopt;
    }
}

} // namespace orvo::platform
