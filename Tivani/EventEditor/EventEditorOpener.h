#pragma once

#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace orvo::app {

class InvitationDialogs;

// The one place that makes event editors: a new event at a date, an existing event, or a copy
// of one. Each opening gets a fresh view model and a fresh window that holds it; the window
// is application-modal but runs no event loop of its own, and it closes only when its model
// agrees. A window closed after a save asks for the agenda to be reloaded. One editor is open
// at a time: asked again while it is open (the desktop's new-event shortcut reaches the
// application past its modality), the opener brings that editor forward and returns it.
class EventEditorOpener {
public:
    struct Services {
        // The view model's services, made afresh for each window; its invitation composer is
        // set by the opener when this gives one.
        std::function<EventEditorViewModel::Dependencies()> dependencies;
        // Makes the invitation hand-over for one window, given the dialogs that speak over it.
        std::function<std::shared_ptr<InvitationComposer>(std::shared_ptr<InvitationDialogs>)>
            invitationComposer;
        std::function<void()> onSaved;
        // Where each window looks up typed invitees.
        std::function<std::shared_ptr<AttendeeDirectory>()> attendeeDirectory;
    };

    explicit EventEditorOpener(Services services);

    QDialog* openNew(platform::Date start, const std::optional<QString>& title);
    QDialog* openEditing(const core::EventModel& event);
    QDialog* openDuplicate(const core::EventModel& event);

private:
    QDialog* present(platform::Date start, std::optional<core::EventModel> editing,
                     bool allowsNaturalLanguage,
                     const std::function<void(EventEditorViewModel&)>& prepare);

    Services services_;
    // The editor on screen; it deletes itself when it closes, which clears this.
    QPointer<QDialog> openWindow_;
};

} // namespace orvo::app
