#pragma once

namespace orvo::app {

// Asks the widget program to reread the snapshot and redraw its widgets.
class WidgetTimelineReloading {
public:
    virtual ~WidgetTimelineReloading() = default;
    // Returns at once; a widget program that is not running is no failure.
    virtual void reloadAllTimelines() = 0;
};

} // namespace orvo::app
