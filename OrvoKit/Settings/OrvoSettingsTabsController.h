#pragma once

#include "OrvoKit/Settings/OrvoPaneMemory.h"
#include "OrvoKit/Settings/OrvoSettingsPane.h"

#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;
class QVariantAnimation;

namespace orvo::kit {

class OrvoSettingsTabButton;

// The panes of a settings window as toolbar tabs. It opens on the pane that was open last,
// remembers every choice, and, inside a window, titles the window after the pane and
// resizes it to the pane with its top edge kept in place.
class OrvoSettingsTabsController : public QWidget {
    Q_OBJECT
public:
    // `panes` must not be empty.
    OrvoSettingsTabsController(QString appName, std::vector<OrvoSettingsPane> panes,
                               OrvoPaneMemory memory, QWidget* parent = nullptr);

    const std::vector<OrvoSettingsPane>& panes() const { return panes_; }
    // An identifier that no pane has changes nothing.
    void select(const QString& paneID);
    QString selectedPaneID() const;
    int selectedIndex() const;

    // Called with the identifier of every pane the user or `select` moves to.
    std::function<void(const QString& paneID)> onSelect;

    // One pane: the kit's "<app> Settings" title in the kit's language; else the pane's title.
    static QString windowTitle(const QString& appName, const OrvoSettingsPane& pane, int paneCount);

    // The size the window's content takes for a pane: the tab bar above the pane.
    QSize contentSize(const OrvoSettingsPane& pane) const;
    OrvoSettingsTabButton* tabButton(int index) const {
        return buttons_.at(static_cast<std::size_t>(index));
    }
    QWidget* paneView(int index) const;
    bool isResizeAnimating() const;

private:
    void buildTabs();
    void selectIndex(int index);
    void didSelect(int index);
    static void relayOut(QWidget* page);
    void resizeWindow(QSize size);

    QString appName_;
    std::vector<OrvoSettingsPane> panes_;
    OrvoPaneMemory memory_;
    bool isConfiguring_ = false;
    QWidget* tabBar_;
    QStackedWidget* stack_;
    std::vector<OrvoSettingsTabButton*> buttons_;
    QVariantAnimation* resizeAnimation_;
};

} // namespace orvo::kit
