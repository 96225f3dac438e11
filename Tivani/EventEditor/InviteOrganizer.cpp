/*
 * Decides whether the user must be asked for an organizer address and keeps the answer.
 * needsAsking() looks at the calendar's address, then the stored one, then the asked flag;
 * answer() sets what the last two read. Without preferences nothing is remembered, so the question
 * comes up each time the calendar has no address.
 */
#include "Tivani/EventEditor/InviteOrganizer.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Meetings/MeetingInstructionParser.h"

namespace orvo::app {

InviteOrganizer::InviteOrganizer(std::shared_ptr<platform::UserDefaults> preferences)
    : preferences_(std::move(preferences)) {}

std::optional<QString> InviteOrganizer::stored() const {
    if (!preferences_)
        return std::nullopt;
    QString text = LocalStorageProvider(preferences_).inviteEmail.value().value_or(QString());
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool InviteOrganizer::needsAsking(const std::optional<QString>& calendarEmail) const {
    if (calendarEmail && !calendarEmail->isEmpty())
        return false;
    if (stored())
        return false;
    return !(preferences_ && LocalStorageProvider(preferences_).inviteEmailAsked.value());
}

std::optional<QString> InviteOrganizer::answer(const std::optional<QString>& text) {
    const QStringList addresses =
        text ? core::MeetingInstructionParser::emails(*text) : QStringList();
    if (preferences_) {
        const LocalStorageProvider preferences(preferences_);
        // The flag is set even for a skipped or unusable answer, so the question does not return;
        // an address stored earlier is then left as it was.
        preferences.inviteEmailAsked.set(true);
        if (!addresses.isEmpty())
            preferences.inviteEmail.set(addresses.front());
    }
    if (addresses.isEmpty())
        return std::nullopt;
    return addresses.front();
}

} // namespace orvo::app
