#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/EventDetailCardContent.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMessageBox;
class QPushButton;

namespace orvo::app {

class ClipboardProviding;
class WorkspaceServiceProviding;

// The agenda window's details card of one event: its calendar colour and title, time, place,
// Join and Copy link, the answer buttons, the participants with their answers, the notes,
// and Edit (Ctrl+E), Duplicate and Delete. Everything it changes goes through the window's
// actions; every action but copying and a cancelled deletion closes the card.
class EventDetailCard final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        ClipboardProviding* clipboard = nullptr;
    };

    EventDetailCard(core::EventModel event, AgendaEventActions& actions, std::function<void()> close,
                    Services services, QWidget* parent = nullptr);

    // The factory the agenda window opens its cards with.
    static AgendaEventCardFactory factory(Services services);

    const EventDetailCardContent& content() const { return content_; }
    // Shows the delete confirmation; the dialog is deleted when it closes.
    QMessageBox* confirmDelete();

private:
    void addHeader();
    void addMeeting();
    void addAnswers();
    void addParticipants();
    void addActions();
    void finish(const std::function<void()>& action);

    core::EventModel event_;
    AgendaEventActions& actions_;
    std::function<void()> close_;
    Services services_;
    EventDetailCardContent content_;
};

} // namespace orvo::app
