#pragma once

#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Map.h"
#include "platform/rx/Observable.h"

#include <QRect>

namespace orvo::app {

// The screen that holds the application's windows.
struct Screen {
    // The part left free by panels and bars, in device-independent pixels.
    QRect visibleFrame;
    // No screen of this desktop reports a camera housing: always false.
    bool hasNotch = false;

    friend bool operator==(const Screen&, const Screen&) = default;
};

// Whether the screen is locked, and which screen is the main one.
class ScreenProviding {
public:
    virtual ~ScreenProviding() = default;

    // The current state at once, then each change.
    virtual platform::rx::Observable<bool> isLockedObservable() const = 0;
    virtual platform::rx::Observable<Screen> screenObservable() const = 0;

    platform::rx::Observable<bool> hasNotchObservable() const {
        return screenObservable() |
               platform::rx::map([](const Screen& screen) { return screen.hasNotch; }) |
               platform::rx::distinctUntilChanged();
    }
};

} // namespace orvo::app
