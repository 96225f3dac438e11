#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::app {

// What the invitation hand-over asks and tells the user.
class InvitationPrompts {
public:
    virtual ~InvitationPrompts() = default;
    // The organizer's address as typed (untrimmed, maybe empty); none when the user skipped.
    // Throws platform::Cancelled when the program is ending with the question open: nobody
    // answered, so nothing may be stored or sent.
    virtual QCoro::Task<std::optional<QString>> askOrganizerEmail() = 0;
    // The event was saved but no mail program took the invitation. `notice` says why, in the
    // user's language; `attachFile` adds that the file now shown must be attached by hand.
    virtual void showNotSent(const QString& notice, bool attachFile) = 0;
};

} // namespace orvo::app
