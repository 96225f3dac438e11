#pragma once

#include "widget/WidgetDrawing.h"
#include "widget/WidgetEntries.h"
#include "widget/WidgetKind.h"
#include "widget/WidgetTheme.h"

#include "platform/foundation/Calendar.h"

namespace orvo::widget {

// The reminders widget for one entry: how many are due today (small), today's list
// (medium), today and the next days (large); an invitation when the snapshot has no
// reminders at all. Overdue reminders are red by the entry's date, not the clock.
class RemindersLayout {
public:
    RemindersLayout() = delete;

    static WidgetDrawing make(WidgetFamily family, const RemindersEntry& entry,
                              const platform::Calendar& calendar, const WidgetColors& colors);
};

} // namespace orvo::widget
