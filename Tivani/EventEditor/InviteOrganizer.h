#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::app {

// The organizer address of invitations sent from calendars without an account address:
// asked of the user once, remembered in the preferences ("orvo.invite.email", and
// "orvo.invite.emailAsked" once the user was asked).
class InviteOrganizer {
public:
    explicit InviteOrganizer(std::shared_ptr<platform::UserDefaults> preferences);

    // The remembered address, trimmed of spaces and tabs; none when blank.
    std::optional<QString> stored() const;
    // True when the calendar gives no address, none is remembered and the user was never
    // asked.
    bool needsAsking(const std::optional<QString>& calendarEmail) const;
    // Records that the user was asked; remembers and returns the first address in the
    // answer, none when it holds none.
    std::optional<QString> answer(const std::optional<QString>& text);

private:
    std::shared_ptr<platform::UserDefaults> preferences_;
};

} // namespace orvo::app
