/*
 * Chooses which snapshot to show and remembers the last decoded file. A call to obtain reads
 * through stored, which decodes the file only when its signature has changed, and turns to the
 * fallback only when that file is missing or stale. The cache sits behind a shared pointer, so
 * copies of a source share it, and its mutex lets them be used from several threads.
 */
#include "widget/WidgetSnapshotSource.h"

#include "platform/calendarstore/FileSystem.h"

#include <algorithm>
#include <mutex>

namespace orvo::widget {

// The mutex guards both fields, which change together: the snapshot belongs to the file version
// named by the signature.
struct WidgetSnapshotSource::Cache {
    std::mutex mutex;
    std::optional<platform::calendarstore::FileSignature> signature;
    std::optional<core::AgendaSnapshot> snapshot;
};

WidgetSnapshotSource::WidgetSnapshotSource(std::optional<QString> snapshotPath, Fallback fallback)
    : path_(std::move(snapshotPath)), fallback_(std::move(fallback)),
      cache_(std::make_shared<Cache>()) {}

std::optional<core::AgendaSnapshot> WidgetSnapshotSource::stored() const {
    if (!path_)
        return std::nullopt;
    // Taken before the file is read. If a new file lands in between, its content is stored under
    // the old signature, and the next call sees a difference and reads again; the reverse order
    // could keep old content for good.
    const std::optional<platform::calendarstore::FileSignature> signature =
        platform::calendarstore::signatureOf(*path_);
    if (!signature)
        return std::nullopt;
    const std::lock_guard lock(cache_->mutex);
    // The writer renames a new file into place, so a new version has a new inode or time.
    if (cache_->signature != signature) {
        // A failed read is remembered as well, so an unreadable file is not decoded again until it
        // changes.
        cache_->snapshot = core::AgendaSnapshot::read(path_);
        cache_->signature = signature;
    }
    return cache_->snapshot;
}

ObtainedSnapshot WidgetSnapshotSource::obtain(platform::Date now,
                                              const platform::Calendar& calendar) const {
    std::optional<core::AgendaSnapshot> file = stored();
    if (file && file->isFresh(now))
        return {std::move(file), false};
    std::optional<core::AgendaSnapshot> built;
    // The stale file goes along as the snapshot to keep from; it is none when there was no
    // readable file.
    if (fallback_)
        built = fallback_(now, file, calendar);
    if (built)
        return {std::move(built), lacksMicrosoftEvents(file)};
    return {std::move(file), false};
}

// Looks at the calendars of the previous file, not at its events. With no file or no calendar list
// there is nothing to tell from, and the answer is false.
bool WidgetSnapshotSource::lacksMicrosoftEvents(
    const std::optional<core::AgendaSnapshot>& keeping) {
    if (!keeping || !keeping->calendars)
        return false;
    return std::any_of(keeping->calendars->begin(), keeping->calendars->end(),
                       [](const core::AgendaSnapshot::CalendarInfo& calendar) {
                           return calendar.id.startsWith(QStringLiteral("ms:"));
                       });
}

} // namespace orvo::widget
