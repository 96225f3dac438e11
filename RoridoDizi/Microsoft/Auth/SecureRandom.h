#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace orvo::core {

// Where the sign-in takes its secret random bytes from: `count` bytes, or none when no
// cryptographically secure source can give them.
using SecureRandomSource = std::function<std::optional<QByteArray>(qsizetype count)>;

// The kernel's random source (getrandom). Unlike a general-purpose generator it never falls
// back to a weaker source: when the kernel cannot answer, there are no bytes.
std::optional<QByteArray> systemSecureRandomBytes(qsizetype count);

} // namespace orvo::core
