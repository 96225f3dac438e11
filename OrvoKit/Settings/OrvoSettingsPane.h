#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace orvo::kit {

// One pane of a settings window: its tab and the function that builds its view.
struct OrvoSettingsPane {
    QString id;
    QString title;
    // The name of a kit symbol for the tab (OrvoSymbols).
    QString systemImage;
    QSize contentSize;
    // Runs on the main thread; the window takes ownership of the view.
    std::function<QWidget*()> makeView;
};

} // namespace orvo::kit
