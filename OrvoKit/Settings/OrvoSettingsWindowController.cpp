/*
 * Owns a fixed-size top-level window and fills it with the tabs widget. The tabs restore their
 * pane while they still have no window, so the constructor sets the first title and size itself;
 * later changes come from the tabs. Showing the window again reuses it with its panes as they
 * were.
 */
#include "OrvoKit/Settings/OrvoSettingsWindowController.h"

#include "OrvoKit/Settings/OrvoSettingsTabsController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace orvo::kit {

// The customise hint drops the default window buttons, leaving those listed. The tabs start
// without a parent and pass to the window through its layout, so they are destroyed with it.
OrvoSettingsWindowController::OrvoSettingsWindowController(const QString& appName,
                                                           std::vector<OrvoSettingsPane> panes,
                                                           OrvoPaneMemory memory, QObject* parent)
    : QObject(parent),
      window_(std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint |
                                                     Qt::WindowCloseButtonHint)),
      tabs_(new OrvoSettingsTabsController(appName, std::move(panes), std::move(memory))) {
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    // Owned by this controller for the application's life: closing only hides it.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);

    const auto& all = tabs_->panes();
    const QString selected = tabs_->selectedPaneID();
    const auto pane = std::find_if(all.begin(), all.end(),
                                   [&](const auto& candidate) { return candidate.id == selected; });
    window_->setWindowTitle(pane != all.end() ? pane->title : appName);
    window_->setFixedSize(tabs_->contentSize(pane != all.end() ? *pane : all.front()));

    // The size is set before this, since centring depends on it. Without a screen the window is
    // not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
}

// Defined here, where QWidget is a complete type, as deleting the window requires.
OrvoSettingsWindowController::~OrvoSettingsWindowController() = default;

void OrvoSettingsWindowController::show(const std::optional<QString>& paneID) {
    // Selecting before showing lets a hidden window take the pane's size at once, while a visible
    // one animates to it.
    if (paneID)
        tabs_->select(*paneID);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace orvo::kit
