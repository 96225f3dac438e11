#pragma once

#include <QHashFunctions>
#include <QString>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace orvo::core {

// Feeds the fields of a value into one hash, in the order the value compares them, so that
// equal values hash alike. Optional fields feed a presence marker before their value.
class Hasher {
public:
    Hasher& combine(std::uint64_t value) {
        std::uint64_t mixed = value + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2);
        mixed ^= mixed >> 30;
        mixed *= 0xbf58476d1ce4e5b9ULL;
        mixed ^= mixed >> 27;
        mixed *= 0x94d049bb133111ebULL;
        mixed ^= mixed >> 31;
        state_ ^= mixed;
        return *this;
    }
    Hasher& combine(int value) {
        return combine(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
    Hasher& combine(bool value) { return combine(std::uint64_t{value ? 1u : 0u}); }
    // Negative and positive zero are equal, so they must hash alike.
    Hasher& combine(double value) {
        return combine(std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value));
    }
    Hasher& combine(const QString& text) {
        combine(static_cast<std::uint64_t>(text.size()));
        return combine(static_cast<std::uint64_t>(qHash(text)));
    }
    template <typename Enum>
    requires std::is_enum_v<Enum> Hasher& combine(Enum value) {
        return combine(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
    template <typename T> Hasher& combine(const std::optional<T>& value) {
        if (!value)
            return combine(0);
        combine(1);
        return combine(*value);
    }
    // A nested value that hashes itself.
    template <typename T>
    requires requires(const T& v) {
        { v.hashValue() } -> std::convertible_to<std::size_t>;
    }
    Hasher& combine(const T& value) {
        return combine(static_cast<std::uint64_t>(value.hashValue()));
    }

    std::size_t finalize() const { return static_cast<std::size_t>(state_); }

private:
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

// Qt containers find this through argument-dependent lookup for every value of the core
// that hashes itself; std::hash is specialised beside each such type.
template <typename T>
requires requires(const T& v) {
    { v.hashValue() } -> std::convertible_to<std::size_t>;
}
std::size_t qHash(const T& value, std::size_t seed = 0) noexcept {
    return value.hashValue() ^ seed;
}

} // namespace orvo::core
