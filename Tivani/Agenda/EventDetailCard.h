#pragma once

#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/EventDetailCardContent.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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
    // The people and sharing controls belong to their own features; the card places what it
    // is given and leaves their place empty otherwise.
    struct PeopleControls {
        // The Share button of an event.
        std::function<QWidget*(const core::EventModel&)> shareButton;
        // A participant's round picture; `allowsRemotePhoto` is set for Microsoft calendars
        // and left to the avatar's own rule otherwise.
        std::function<QWidget*(const core::Participant&, int size,
                               std::optional<bool> allowsRemotePhoto)>
            avatar;
        // The button asking for the permission to read participants' photos.
        std::function<QWidget*()> photosPermissionButton;
    };

    struct Services {
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        ClipboardProviding* clipboard = nullptr;
        PeopleControls people;
    };

    EventDetailCard(core::EventModel event, AgendaEventActions& actions, std::function<void()> close,
                    Services services, QWidget* parent = nullptr);

    // The factory the agenda window opens its cards with.
    static AgendaEventCardFactory factory(Services services);

    const EventDetailCardContent& content() const { return content_; }
    // Shows the delete confirmation, a window of its own that is deleted when it closes and
    // outlives the card.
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
