#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace orvo::platform {

// A stretch of a text in UTF-16 code units, as QString counts them. A range whose location
// is `notFound` stands for "no such stretch": a capture group that took no part in a match,
// or a search that found nothing.
struct TextRange {
    static constexpr qsizetype notFound = -1;

    qsizetype location = notFound;
    qsizetype length = 0;

    static constexpr TextRange none() { return {}; }
    static constexpr TextRange whole(qsizetype textLength) { return {0, textLength}; }

    constexpr bool isFound() const { return location != notFound; }
    constexpr qsizetype end() const { return location + length; }
    // Whether the code unit at `index` lies inside the range (the end is outside).
    constexpr bool contains(qsizetype index) const {
        return isFound() && index >= location && index < end();
    }
    // The overlap of the two ranges. Ranges that only touch overlap in an empty range at the
    // touching point; ranges apart, or one not found, have no overlap at all.
    constexpr std::optional<TextRange> intersection(TextRange other) const {
        if (!isFound() || !other.isFound())
            return std::nullopt;
        const qsizetype start = std::max(location, other.location);
        const qsizetype finish = std::min(end(), other.end());
        if (start > finish)
            return std::nullopt;
        return TextRange{start, finish - start};
    }

    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace orvo::platform
