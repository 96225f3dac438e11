#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Fuzz bytes read as raw UTF-16, so that unpaired surrogates reach the code under test too.
// An odd last byte is left out.
inline QString utf16From(const std::uint8_t* data, std::size_t size) {
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);
    return text;
}
