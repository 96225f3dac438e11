#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/AgendaMode.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include <QMessageBox>
class QStackedWidget;

namespace orvo::app {

class AgendaSidebar;
class AgendaToolbar;
class AgendaViewModel;
class WorkspaceServiceProviding;

// The agenda window's content: the sidebar on the left, and on the right the toolbar above
// the view of the current mode. It shows the model's error in an alert; closing the alert
// in any way clears the error.
class AgendaView final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        LocalStorage& storage;
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        AgendaEventCardFactory eventCard;
        std::function<QWidget*(AgendaMode, AgendaViewModel&)> modeViews;
    };

    AgendaView(AgendaViewModel& model, Services services, QWidget* parent = nullptr);

    AgendaToolbar* toolbar() const { return toolbar_; }
    AgendaSidebar* sidebar() const { return sidebar_; }
    QWidget* modeView() const;
    QMessageBox* alert() const { return alert_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMode();
    void showError();

    AgendaViewModel& model_;
    Services services_;
    AgendaSidebar* sidebar_;
    AgendaToolbar* toolbar_;
    QStackedWidget* content_;
    std::map<AgendaMode, QWidget*> modeViews_;
    QPointer<QMessageBox> alert_;
};

} // namespace orvo::app
