#pragma once

#include <QString>

namespace orvo::widget {

class WidgetHost;

// Opens the configuration of the widget `id` from the host's records, without a loop of its
// own, and hands the user's choice back to the host once accepted.
class WidgetConfigurationOpener {
public:
    WidgetConfigurationOpener() = delete;

    static void open(WidgetHost& host, const QString& id);
};

} // namespace orvo::widget
