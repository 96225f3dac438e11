#pragma once

#include <QString>

namespace orvo::widget {

class WidgetHost;

// Opens the configuration of the widget `id` from the host's records and hands the user's
// choice back to the host.
class WidgetConfigurationOpener {
public:
    WidgetConfigurationOpener() = delete;

    static void open(WidgetHost& host, const QString& id);
};

} // namespace orvo::widget
