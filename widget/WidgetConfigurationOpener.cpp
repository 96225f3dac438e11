#include "widget/WidgetConfigurationOpener.h"

#include "widget/WidgetConfigurationDialog.h"
#include "widget/WidgetHost.h"

#include <algorithm>

namespace orvo::widget {

void WidgetConfigurationOpener::open(WidgetHost& host, const QString& id) {
    const std::vector<WidgetRecord>& records = host.records();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&id](const WidgetRecord& record) { return record.id == id; });
    if (found == records.end())
        return;
    // A window of its own that deletes itself once closed; nobody awaits it. It runs no loop of
    // its own, so the widget's menu and right-click have returned before it is answered, and
    // its answer names the widget by id to the host, which outlives it: the widget may have
    // gone meanwhile.
    auto* dialog =
        new WidgetConfigurationDialog(found->kind, found->configuration, host.source().stored());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::accepted, &host,
                     [&host, dialog, id] { host.configure(id, dialog->configuration()); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace orvo::widget
