/*
 * Looks up links in two tables, the current pass's and then the previous one's, and searches the
 * event only when both miss. A hit in the older table is copied forward, so it survives the next
 * `endPass`.
 */
#include "Tivani/MeetingNotifications/TeamsLinkMemo.h"

#include "RoridoDizi/Meetings/MeetingService.h"

namespace orvo::app {

std::optional<QUrl> teamsLink(const core::EventModel& event) {
    const auto link = core::MeetingService::link(event.url, {event.location, event.notes});
    if (!link || core::MeetingService::name(link->url) != QStringLiteral("Teams"))
        return std::nullopt;
    return link->url;
}

std::optional<QUrl> TeamsLinkMemo::link(const core::EventModel& event) {
    Texts texts{event.url ? event.url->toString() : QString(), event.location.value_or(QString()),
                event.notes.value_or(QString())};
    // A stored empty result is a hit too, so events without a Teams link are not searched again.
    if (const auto found = current_.constFind(texts); found != current_.cend())
        return *found;
    const auto remembered = previous_.constFind(texts);
    std::optional<QUrl> link = remembered != previous_.cend() ? *remembered : teamsLink(event);
    current_.insert(std::move(texts), link);
    return link;
}

void TeamsLinkMemo::endPass() {
    previous_ = std::move(current_);
    current_ = {};
}

} // namespace orvo::app
