#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace orvo::kit {

template <typename E> struct RawEntry {
    E value;
    const char16_t* raw;
};

// The raw strings of an enumeration, in declaration order. Specialise it with
// `static constexpr std::array entries{RawEntry<E>{...}, ...};`.
template <typename E> struct RawValueTable;

template <typename E>
concept RawRepresentable = requires {
    RawValueTable<E>::entries;
};

template <RawRepresentable E> QString rawValue(E value) {
    for (const auto& entry : RawValueTable<E>::entries)
        if (entry.value == value)
            return QString::fromUtf16(entry.raw);
    return {};
}

// Exact, case-sensitive match; any other string gives no value.
template <RawRepresentable E> std::optional<E> fromRaw(QStringView raw) {
    for (const auto& entry : RawValueTable<E>::entries)
        if (raw == QStringView(entry.raw))
            return entry.value;
    return std::nullopt;
}

template <RawRepresentable E> constexpr auto allCases() {
    constexpr std::size_t count = RawValueTable<E>::entries.size();
    std::array<E, count> cases{};
    for (std::size_t i = 0; i < count; ++i)
        cases[i] = RawValueTable<E>::entries[i].value;
    return cases;
}

} // namespace orvo::kit
