#include "Tivani/EventEditor/InviteOrganizer.h"

#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "platform/userdefaults/UserDefaults.h"

namespace orvo::app {

InviteOrganizer::InviteOrganizer(std::shared_ptr<platform::UserDefaults> preferences)
    : preferences_(std::move(preferences)) {}

std::optional<QString> InviteOrganizer::stored() const {
    if (!preferences_)
        return std::nullopt;
    QString text = preferences_->string(emailKey).value_or(QString());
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
    return !(preferences_ && preferences_->boolean(askedKey));
}

std::optional<QString> InviteOrganizer::answer(const std::optional<QString>& text) {
    if (preferences_)
        preferences_->set(true, askedKey);
    if (!text)
        return std::nullopt;
    const QStringList addresses = core::MeetingInstructionParser::emails(*text);
    if (addresses.isEmpty())
        return std::nullopt;
    if (preferences_)
        preferences_->set(addresses.front(), emailKey);
    return addresses.front();
}

} // namespace orvo::app
