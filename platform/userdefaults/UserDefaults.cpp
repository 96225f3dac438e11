/*
 * Builds the typed reads on top of `object`, which each implementation supplies. Buffers, strings,
 * lists and maps must match their type exactly, while Booleans and numbers go through `numberOf`,
 * which also accepts numeric strings. The number cases cover only 64-bit integers and doubles, so
 * `object` is expected to return values in the normalised form.
 */
#include "platform/userdefaults/UserDefaults.h"

#include <cmath>
#include <limits>

namespace orvo::platform {
namespace {

template <typename T> std::optional<T> valueOfType(const QVariant& value) {
    // QVariant's own conversion would turn a stored 5 into the string "5"; comparing types first
    // makes that read give none.
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

// The number a value stands for: a number itself, a Boolean as 0 or 1, or a string that
// holds a finite number.
std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        // Qt parses "inf" and "nan" as numbers, so a successful parse alone is not enough.
        if (ok && std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Casting NaN or an out-of-range double to an integer is undefined in C++, so those cases are
// settled before the cast. For example, 1e30 gives the maximum, and -2.9 reaches the cast and
// gives -2.
qint64 clampedToInteger(double number) {
    constexpr double upper = 9223372036854775807.0; // rounds to 2^63, one past the maximum
    if (std::isnan(number))
        return 0;
    if (number >= upper)
        return std::numeric_limits<qint64>::max();
    if (number <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

} // namespace

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    return valueOfType<QByteArray>(object(key));
}

std::optional<QVariantList> UserDefaults::array(const QString& key) const {
    return valueOfType<QVariantList>(object(key));
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString& key) const {
    return valueOfType<QVariantMap>(object(key));
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    return valueOfType<QString>(object(key));
}

std::optional<QStringList> UserDefaults::stringArray(const QString& key) const {
    const auto list = array(key);
    if (!list)
        return std::nullopt;
    QStringList strings;
    strings.reserve(list->size());
    // One element of another type makes the whole read give none, while an empty list gives an
    // empty result.
    for (const QVariant& element : *list) {
        if (element.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

bool UserDefaults::boolean(const QString& key) const {
    const QVariant value = object(key);
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Other strings end up here: "0.5" is true, while "0" and "no" are false.
    const auto number = numberOf(value);
    return number && *number != 0.0;
}

double UserDefaults::doubleValue(const QString& key) const {
    return numberOf(object(key)).value_or(0.0);
}

qint64 UserDefaults::integer(const QString& key) const {
    const QVariant value = object(key);
    // Integers skip the detour through double, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (value.metaType() == QMetaType::fromType<qint64>())
        return value.toLongLong();
    if (value.metaType() == QMetaType::fromType<QString>()) {
        bool ok = false;
        // A string of digits is parsed as an integer for the same precision. "12.7" fails here and
        // is read below as 12.7, then cut to 12.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return clampedToInteger(numberOf(value).value_or(0.0));
}

} // namespace orvo::platform
