#pragma once

#include "widget/WidgetEntries.h"
#include "widget/WidgetKind.h"
#include "widget/WidgetSnapshotSource.h"
#include "widget/WidgetTheme.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace orvo::widget {

class WidgetSurface;

// Both widgets with their names and descriptions and a preview in each size, from the real
// agenda or, when there is none, from the sample; each preview adds that widget. The agenda
// is read on a worker thread (it may come from the calendar store): the previews keep their
// size and stay blank until it arrives.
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
    // The previews show the agenda read for them.
    void previewsShown();

private:
    struct Preview {
        WidgetKind kind;
        WidgetFamily family;
        WidgetSurface* surface;
    };

    static QCoro::Task<void> readPreviews(QPointer<WidgetGallery> gallery,
                                          WidgetSnapshotSource source, platform::Date now,
                                          platform::Calendar calendar);
    void showPreviews(const AgendaEntry& agenda, const RemindersEntry& reminders);

    platform::Calendar calendar_;
    WidgetColors colors_;
    std::vector<Preview> previews_;
};

} // namespace orvo::widget
