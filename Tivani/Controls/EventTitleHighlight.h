#pragma once

#include <QColor>

#include <optional>
#include <utility>

namespace orvo::app {

// A recognised phrase of a typed title and the colour it is shown in. The range counts
// UTF-16 units, as the title's text does.
struct EventTitleHighlight {
    int location = 0;
    int length = 0;
    QColor color;

    friend bool operator==(const EventTitleHighlight&, const EventTitleHighlight&) = default;
};

// The part of a highlight that lies inside a text of `textLength` units, as (start, length);
// none when nothing of it does.
std::optional<std::pair<int, int>> clippedRange(const EventTitleHighlight& highlight,
                                                int textLength);

} // namespace orvo::app
