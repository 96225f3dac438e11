#pragma once

#include <QRectF>

#include <memory>

namespace orvo::app {

class EventDetailsViewModel;
class MapTileProviding;
class Popover;

// Opens an event's details in a transient popover once the model's first look is ready:
// beside `anchor` (screen coordinates) when `pushed`, else below it as after a tray click.
// The details view goes with its popover. `tiles` may be null (no map) and must outlive it.
// Gives the popover, which lives until it closes; null without a model. Main thread only.
Popover* showEventDetailsPopover(std::shared_ptr<EventDetailsViewModel> model, MapTileProviding* tiles,
                             QRectF anchor, bool pushed);

} // namespace orvo::app
