#pragma once

#include "widget/WidgetEntries.h"
#include "widget/WidgetIntents.h"
#include "widget/WidgetSnapshotSource.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace orvo::widget {

// The agenda widget's timeline: an entry at each change of what the widget shows (events
// starting and ending) until the next midnight, and a reload no later than half an hour on.
// Holds no state: every call starts from the file (or the store) again.
class AgendaProvider {
public:
    explicit AgendaProvider(const WidgetSnapshotSource& source) : source_(source) {}

    AgendaEntry placeholder(platform::Date now, const platform::Calendar& calendar) const;
    // `isPreview`: for the gallery, which shows the sample when there is nothing to show.
    AgendaEntry snapshot(const AgendaWidgetIntent& intent, bool isPreview, platform::Date now,
                         const platform::Calendar& calendar) const;
    Timeline<AgendaEntry> timeline(const AgendaWidgetIntent& intent, platform::Date now,
                                   const platform::Calendar& calendar) const;

private:
    ObtainedSnapshot filtered(const AgendaWidgetIntent& intent, platform::Date now,
                              const platform::Calendar& calendar) const;

    const WidgetSnapshotSource& source_;
};

// The reminders widget's timeline: an entry at each due time of today's timed reminders
// and at the next midnight.
class RemindersProvider {
public:
    explicit RemindersProvider(const WidgetSnapshotSource& source) : source_(source) {}

    RemindersEntry placeholder(platform::Date now, const platform::Calendar& calendar) const;
    RemindersEntry snapshot(const RemindersWidgetIntent& intent, bool isPreview, platform::Date now,
                            const platform::Calendar& calendar) const;
    Timeline<RemindersEntry> timeline(const RemindersWidgetIntent& intent, platform::Date now,
                                      const platform::Calendar& calendar) const;

private:
    ObtainedSnapshot filtered(const RemindersWidgetIntent& intent, platform::Date now,
                              const platform::Calendar& calendar) const;

    const WidgetSnapshotSource& source_;
};

// The start of the next day, or an hour on when the calendar cannot say.
platform::Date nextDayStart(platform::Date now, const platform::Calendar& calendar);
// The earlier of half an hour on and the next midnight.
platform::Date reloadDate(platform::Date now, platform::Date nextDayStart);

} // namespace orvo::widget
