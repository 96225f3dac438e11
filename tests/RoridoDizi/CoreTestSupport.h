#pragma once

#include "platform/foundation/Date.h"

#include <QString>

#include <ostream>

// Readable failure messages for the values the core's tests compare.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orvo::platform {
inline void PrintTo(Date date, std::ostream* out) {
    *out << date.debugDescription().toStdString();
}
} // namespace orvo::platform
