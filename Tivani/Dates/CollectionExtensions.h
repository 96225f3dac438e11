#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

namespace orvo::app {

// The element at `index`, or none when the index lies outside the collection.
template <typename Collection, typename Index>
auto elementAt(const Collection& collection, Index index)
    -> std::optional<std::decay_t<decltype(*std::begin(collection))>> {
    if constexpr (std::is_signed_v<Index>) {
        if (index < 0)
            return std::nullopt;
    }
    if (static_cast<std::size_t>(index) >= static_cast<std::size_t>(std::size(collection)))
        return std::nullopt;
    return *std::next(std::begin(collection), static_cast<std::ptrdiff_t>(index));
}

// The elements ordered by ascending key; elements with equal keys keep their order. The key
// is any function of an element, a pointer to a member included.
template <typename Collection, typename Key> auto sortedBy(const Collection& collection, Key key) {
    using Element = std::decay_t<decltype(*std::begin(collection))>;
    std::vector<Element> sorted(std::begin(collection), std::end(collection));
    std::stable_sort(sorted.begin(), sorted.end(), [&key](const Element& a, const Element& b) {
        return std::invoke(key, a) < std::invoke(key, b);
    });
    return sorted;
}

} // namespace orvo::app
