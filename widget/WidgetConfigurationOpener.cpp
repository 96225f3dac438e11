#include "widget/WidgetConfigurationOpener.h"

#include "widget/WidgetConfigurationDialog.h"
#include "widget/WidgetHost.h"

namespace orvo::widget {

void WidgetConfigurationOpener::open(WidgetHost& host, const QString& id) {
    for (const WidgetRecord& record : host.records()) {
        if (record.id != id)
            continue;
        WidgetConfigurationDialog dialog(record.kind, record.configuration, host.source().stored());
        if (dialog.exec() == QDialog::Accepted)
            host.configure(id, dialog.configuration());
        return;
    }
}

} // namespace orvo::widget
