#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"
#include "RoridoDizi/Events/EventModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace orvo::app {

class AgendaViewModel;
class Popover;
class WorkspaceServiceProviding;

// One event of the sidebar's up-next list: its calendar's colour, its title, when it starts
// relative to now, and Join from fifteen minutes before a meeting with a link. A click opens
// the event's details card beside the row. Accessibility reads the row as a button named by
// the event, described by its time, whose press is that click.
class UpcomingRow final : public QWidget, public kit::PaintedItemSource {
    Q_OBJECT
public:
    static constexpr double joinLead = 900; // seconds before the start

    UpcomingRow(core::EventModel event, AgendaViewModel& model,
                std::shared_ptr<WorkspaceServiceProviding> workspace,
                AgendaEventCardFactory eventCard, QWidget* parent = nullptr);
    ~UpcomingRow() override;

    const core::EventModel& event() const { return event_; }
    QString timeText() const;
    QPushButton* joinButton() const { return join_; }
    bool showsDetails() const;
    QSize sizeHint() const override;
    std::optional<kit::PaintedItem> hostItem() override;

protected:
    // The row's event() names its calendar event; QWidget's event handler keeps its own name.
    using QWidget::event;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void openDetails();

    core::EventModel event_;
    AgendaViewModel& model_;
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    AgendaEventCardFactory eventCard_;
    std::optional<QUrl> link_;
    QPushButton* join_;
    std::shared_ptr<Popover> details_;
    // The card shown in the popover; the popover hands it back when it goes, so the row
    // deletes it.
    QPointer<QWidget> card_;
};

} // namespace orvo::app
