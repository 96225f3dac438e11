#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::app {

// The hooks through which the agenda window asks for the event editor, filled by the
// popover's controller when it is built. An empty hook is not called.
struct AgendaEditorRouter {
    std::function<void(platform::Date, std::optional<QString> title)> openEditor;
    std::function<void(const core::EventModel&)> openEditorForEvent;
    std::function<void(const core::EventModel&)> openDuplicateForEvent;
    std::function<void()> onAgendaNeedsReload;
};

} // namespace orvo::app
