#pragma once

#include "widget/WidgetKind.h"
#include "widget/WidgetTheme.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QWidget>

namespace orvo::widget {

class WidgetSnapshotSource;

// Both widgets with their names and descriptions and a preview in each size, from the real
// agenda or, when there is none, from the sample; each preview adds that widget.
class WidgetGallery : public QWidget {
    Q_OBJECT
public:
    WidgetGallery(const WidgetSnapshotSource& source, platform::Date now,
                  const platform::Calendar& calendar, const WidgetColors& colors,
                  bool placedByCompositor, QWidget* parent = nullptr);

    static QString displayName(WidgetKind kind);
    static QString description(WidgetKind kind);

Q_SIGNALS:
    void addRequested(WidgetKind kind, WidgetFamily family);
};

} // namespace orvo::widget
