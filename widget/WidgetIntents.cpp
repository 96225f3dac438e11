#include "widget/WidgetIntents.h"

namespace orvo::widget {
namespace {

template <typename Entity>
std::optional<QSet<QString>> idsOf(const std::optional<std::vector<Entity>>& chosen) {
    // An emptied choice means the same as no choice: everything.
    if (!chosen || chosen->empty())
        return std::nullopt;
    QSet<QString> ids;
    for (const Entity& entity : *chosen)
        ids.insert(entity.id);
    return ids;
}

} // namespace

std::optional<QSet<QString>> AgendaWidgetIntent::selectedIDs() const {
    return idsOf(calendars);
}

std::optional<QSet<QString>> RemindersWidgetIntent::selectedIDs() const {
    return idsOf(lists);
}

} // namespace orvo::widget
