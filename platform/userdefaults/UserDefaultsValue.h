#pragma once

#include <QVariant>

#include <optional>

namespace orvo::platform {

// The form in which user defaults keep a value: Booleans stay Booleans, every integer type
// becomes a 64-bit integer, floats become doubles, string lists and hashes become lists and
// maps of such values. None for a type the defaults cannot keep (a date, a colour) and for
// a number that is not finite, which no file format could hold.
std::optional<QVariant> normalizedDefaultsValue(const QVariant& value);

} // namespace orvo::platform
