#include "widget/WidgetSnapshotSource.h"

#include <algorithm>

namespace orvo::widget {

WidgetSnapshotSource::WidgetSnapshotSource(std::optional<QString> snapshotPath, Fallback fallback)
    : path_(std::move(snapshotPath)), fallback_(std::move(fallback)) {}

std::optional<core::AgendaSnapshot> WidgetSnapshotSource::stored() const {
    return core::AgendaSnapshot::read(path_);
}

ObtainedSnapshot WidgetSnapshotSource::obtain(platform::Date now,
                                              const platform::Calendar& calendar) const {
    std::optional<core::AgendaSnapshot> file = stored();
    if (file && file->isFresh(now))
        return {std::move(file), false};
    std::optional<core::AgendaSnapshot> built;
    if (fallback_)
        built = fallback_(now, file, calendar);
    if (built)
        return {std::move(built), lacksMicrosoftEvents(file)};
    return {std::move(file), false};
}

bool WidgetSnapshotSource::lacksMicrosoftEvents(const std::optional<core::AgendaSnapshot>& keeping) {
    if (!keeping || !keeping->calendars)
        return false;
    return std::any_of(keeping->calendars->begin(), keeping->calendars->end(),
                       [](const core::AgendaSnapshot::CalendarInfo& calendar) {
                           return calendar.id.startsWith(QStringLiteral("ms:"));
                       });
}

} // namespace orvo::widget
