#pragma once

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// The popover's background, 0 (most opaque) to 5, read by the event details popover.
// Every stream starts with the current value and emits each later change.
class AppearanceSettings {
public:
    virtual ~AppearanceSettings() = default;

    virtual platform::rx::Observable<int> popoverMaterial() const = 0;
};

} // namespace orvo::app
