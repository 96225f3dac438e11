/*
 * Reads raw portal values into the kit's own types, strictly by type. Variants are peeled off
 * first, and a value of an unexpected type then yields no preference or nothing instead of being
 * converted.
 */
#include "OrvoKit/Desktop/OrvoColorScheme.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace orvo::kit {

namespace {

// Booleans, text and floating-point numbers give nothing, although QVariant could convert them.
std::optional<qlonglong> integerValue(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Checked before the cast, so that a huge unsigned number cannot turn negative: 2 stays 2,
        // 3 gives nothing.
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > 2)
            return std::nullopt;
        return static_cast<qlonglong>(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QVariant OrvoDesktopValues::unwrapped(QVariant value) {
    // A hostile bus could nest without end; two levels are all a portal uses.
    for (int depth = 0; depth < 8 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    // After eight levels the value may still be a variant, which the callers' type checks turn
    // down.
    return value;
}

OrvoColorScheme OrvoDesktopValues::colorScheme(const QVariant& portalValue) {
    const auto number = integerValue(unwrapped(portalValue));
    if (number == 1)
        return OrvoColorScheme::dark;
    if (number == 2)
        return OrvoColorScheme::light;
    return OrvoColorScheme::noPreference;
}

std::optional<bool> OrvoDesktopValues::enableAnimations(const QVariant& portalValue) {
    const QVariant value = unwrapped(portalValue);
    if (value.metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return value.toBool();
}

} // namespace orvo::kit
