#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace orvo::platform {

// The preferences file: one JSON object of the stored values, keyed by preference key.
// JSON's own types carry Booleans, numbers, strings, lists and maps; a byte buffer is the
// object {"$data": "<base64>"}, and a map key that begins with "$" is written with one more
// "$" so that no map is ever taken for a buffer. A double with no fraction reads back as an
// integer, which every typed read treats alike.
QByteArray encodeUserDefaults(const QVariantMap& values);

// Throws JsonError when the bytes are not a JSON object (or larger than the limit). Members
// that hold null or a malformed buffer are left out.
QVariantMap decodeUserDefaults(const QByteArray& bytes);

} // namespace orvo::platform
