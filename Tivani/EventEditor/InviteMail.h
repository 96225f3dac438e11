#pragma once

#include <QString>
#include <QStringList>

namespace orvo::app {

// An invitation mail for the user's mail program: the invitees' addresses in the meeting's
// order, the subject, the body and the complete iCalendar text to attach as invite.ics.
struct InviteMail {
    QStringList recipients;
    QString subject;
    QString body;
    QString ics;

    friend bool operator==(const InviteMail&, const InviteMail&) = default;
};

} // namespace orvo::app
