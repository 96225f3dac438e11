#pragma once

namespace orvo::app {

// How the colour bar beside an event is drawn: `filled` paints the bar in the colour,
// `bordered` (a tentative answer) leaves it empty inside a 1-point border of the colour.
enum class EventBarStyle { filled, bordered };

} // namespace orvo::app
