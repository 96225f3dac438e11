#include "Tivani/Controls/EventTitleHighlight.h"

#include <algorithm>

namespace orvo::app {

std::optional<std::pair<int, int>> clippedRange(const EventTitleHighlight& highlight,
                                                int textLength) {
    if (highlight.length <= 0)
        return std::nullopt;
    // 64 bits: a highlight's end may lie beyond what an int holds.
    const long long start = std::max<long long>(highlight.location, 0);
    const long long end = std::min<long long>(
        static_cast<long long>(highlight.location) + highlight.length, textLength);
    if (end <= start)
        return std::nullopt;
    return std::pair(static_cast<int>(start), static_cast<int>(end - start));
}

} // namespace orvo::app
