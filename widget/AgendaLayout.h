#pragma once

#include "widget/WidgetDrawing.h"
#include "widget/WidgetEntries.h"
#include "widget/WidgetKind.h"
#include "widget/WidgetTheme.h"

#include "platform/foundation/Calendar.h"

namespace orvo::widget {

// The agenda widget for one entry: the next event (small), the rest of today beside the
// date (medium), or today and tomorrow (large); an invitation to open the application when
// there is no snapshot. Every judgement of "now" uses the entry's date.
class AgendaLayout {
public:
    AgendaLayout() = delete;

    static WidgetDrawing make(WidgetFamily family, const AgendaEntry& entry,
                              const platform::Calendar& calendar, const WidgetColors& colors);

    // The line a store-built entry adds while Microsoft events are missing from it.
    static QString partialText();
};

} // namespace orvo::widget
