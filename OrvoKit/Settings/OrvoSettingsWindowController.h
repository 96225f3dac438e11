#pragma once

#include "OrvoKit/Settings/OrvoPaneMemory.h"
#include "OrvoKit/Settings/OrvoSettingsPane.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::kit {

class OrvoSettingsTabsController;

// A settings window of panes shown as toolbar tabs: titled and closable, neither resizable
// nor minimisable. Closing only hides it, so `show` brings back the same window.
class OrvoSettingsWindowController : public QObject {
    Q_OBJECT
public:
    OrvoSettingsWindowController(const QString& appName, std::vector<OrvoSettingsPane> panes,
                                 OrvoPaneMemory memory, QObject* parent = nullptr);
    ~OrvoSettingsWindowController() override;

    QWidget* window() const { return window_.get(); }
    OrvoSettingsTabsController* tabs() const { return tabs_; }

    // Selects the pane first when one is named and some pane has it; then brings the
    // window to the front.
    void show(const std::optional<QString>& paneID = std::nullopt);

private:
    std::unique_ptr<QWidget> window_;
    OrvoSettingsTabsController* tabs_;
};

} // namespace orvo::kit
