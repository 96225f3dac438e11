#pragma once

#include "Tivani/EventEditor/InviteMail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::app {

// The editor's hand-over of an invitation to the user and their mail program. The editor
// awaits each question without blocking; it checks afterwards that its window is still open.
class InvitationComposer {
public:
    virtual ~InvitationComposer() = default;

    // Asks for the organizer's e-mail address; the text typed, or none when the user
    // declined. The editor extracts the address itself. Throws platform::Cancelled when the
    // program is ending with the question open.
    virtual QCoro::Task<std::optional<QString>> askOrganizerEmail() = 0;
    // Hands the mail, with its iCalendar text as an attachment, to the mail program; true
    // when something took it.
    virtual QCoro::Task<bool> compose(InviteMail mail) = 0;
    // Tells the user that the event was saved but the invitation was not sent, with the
    // editor's notice, and shows where the invitation file lies.
    virtual void reportNotSent(QString notice, InviteMail mail) = 0;
};

} // namespace orvo::app
