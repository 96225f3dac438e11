#pragma once

#include "RoridoDizi/QuickEntry/EventTitleInstructions.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/TextRange.h"

#include <span>
#include <utility>
#include <vector>

namespace orvo::core {

// The items one step of a title reader has accepted so far, and what a further match may not
// overlap: the ranges the step was given followed by the accepted items' own. Ranges that
// only touch do not overlap.
template <typename Info> class EventTitleAcceptedItems {
public:
    using Items = std::vector<EventTitleInstructions::Item<Info>>;

    explicit EventTitleAcceptedItems(std::span<const platform::TextRange> given)
        : blocked_(given.begin(), given.end()) {}

    bool blocks(platform::TextRange range) const { return intersects(range, blocked_); }
    const std::vector<platform::TextRange>& blockedRanges() const { return blocked_; }
    bool isEmpty() const { return items_.empty(); }

    void add(platform::TextRange range, Info info) {
        items_.push_back({range, std::move(info)});
        blocked_.push_back(range);
    }
    Items take() && { return std::move(items_); }

private:
    std::vector<platform::TextRange> blocked_;
    Items items_;
};

// The given ranges followed by the ranges of the items.
template <typename Info>
std::vector<platform::TextRange>
rangesFollowedByItems(std::span<const platform::TextRange> given,
                      const std::vector<EventTitleInstructions::Item<Info>>& items) {
    std::vector<platform::TextRange> ranges(given.begin(), given.end());
    for (const auto& item : items)
        ranges.push_back(item.range);
    return ranges;
}

} // namespace orvo::core
