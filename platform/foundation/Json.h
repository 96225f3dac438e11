#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace orvo::platform {

// JSON that does not have the shape the reader expects: malformed or too large input, a
// required member missing, a member of the wrong type. The message names the member.
class JsonError : public Error {
public:
    explicit JsonError(QString message, QString key = {})
        : Error(std::move(message)), key_(std::move(key)) {}

    // The member at fault ("attendees[2]" for an item of an array); empty for the document.
    const QString& key() const { return key_; }

private:
    QString key_;
};

// Strict reading of JSON from outside: every value is checked against the type the reader
// asks for, and nothing is silently converted or defaulted.
//
// The types a value can be read as: QString, bool, double, any integer type up to 64 bits
// (the number must be whole and in the type's range), QJsonObject, QJsonArray, and
// std::vector of any of these (every item is checked).
namespace json {

inline constexpr qsizetype defaultMaxSize = 16 * 1024 * 1024;

// The document in `bytes`; throws JsonError when it is larger than `maxSize` or malformed.
QJsonDocument parse(const QByteArray& bytes, qsizetype maxSize = defaultMaxSize);
// The same, when the document must be an object.
QJsonObject parseObject(const QByteArray& bytes, qsizetype maxSize = defaultMaxSize);

namespace detail {

[[noreturn]] void throwMissing(QStringView key);
[[noreturn]] void throwWrongType(QStringView key, const char* expected);
qint64 integerOf(const QJsonValue& value, QStringView key, qint64 min, qint64 max);
QString itemKey(QStringView key, qsizetype index);

template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
inline constexpr bool isSupportedInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                           (std::is_signed_v<T> || sizeof(T) < sizeof(qint64));

} // namespace detail

// The value read as T; throws JsonError naming `key` when it is of another type (null
// included).
template <typename T> T valueAs(const QJsonValue& value, QStringView key) {
    if constexpr (std::is_same_v<T, QString>) {
        if (!value.isString())
            detail::throwWrongType(key, "a string");
        return value.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.isBool())
            detail::throwWrongType(key, "a boolean");
        return value.toBool();
    } else if constexpr (detail::isSupportedInteger<T>) {
        return static_cast<T>(detail::integerOf(value, key, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.isDouble())
            detail::throwWrongType(key, "a number");
        return value.toDouble();
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        if (!value.isObject())
            detail::throwWrongType(key, "an object");
        return value.toObject();
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        if (!value.isArray())
            detail::throwWrongType(key, "an array");
        return value.toArray();
    } else if constexpr (detail::IsVector<T>::value) {
        const QJsonArray array = valueAs<QJsonArray>(value, key);
        T items;
        items.reserve(static_cast<std::size_t>(array.size()));
        for (qsizetype index = 0; index < array.size(); ++index) {
            items.push_back(
                valueAs<typename T::value_type>(array.at(index), detail::itemKey(key, index)));
        }
        return items;
    } else {
        static_assert(!sizeof(T), "no JSON reading for this type");
    }
}

// A member that must be present, and not null, with a value of type T.
template <typename T> T requiredMember(const QJsonObject& object, QStringView key) {
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        detail::throwMissing(key);
    return valueAs<T>(found.value(), key);
}

// A member that may be missing or null (both read as none); any other value must be a T.
template <typename T> std::optional<T> optionalMember(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return valueAs<T>(value, key);
}

} // namespace json
} // namespace orvo::platform
