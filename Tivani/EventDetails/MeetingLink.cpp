/*
 * Finds an event's meeting link and opens it. open() first drops links it must not handle, then
 * tries the Teams application, and falls back to the desktop's handler if that attempt fails.
 */
#include "Tivani/EventDetails/MeetingLink.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/EventDetails/EventLink.h"

#include "RoridoDizi/Meetings/MeetingService.h"

#include <QDebug>

namespace orvo::app {
namespace {

bool isWebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

bool openInTeams(const QUrl& url, WorkspaceServiceProviding& workspace) {
    if (!workspace.supports(QStringLiteral("msteams://")))
        return false;
    QUrl native = url;
    native.setScheme(QStringLiteral("msteams"));
    return native.isValid() && workspace.open(native);
}

} // namespace

std::optional<QUrl> MeetingLink::url(const core::EventModel& event) {
    const auto link = core::MeetingService::link(event.url, {event.location, event.notes});
    if (!link)
        return std::nullopt;
    return link->url;
}

void MeetingLink::open(const QUrl& url, WorkspaceServiceProviding& workspace) {
    const std::optional<QString> service = core::MeetingService::name(url);
    if (!isWebLink(url) && !service)
        return;
    if (!isOpenableLink(url)) {
        qInfo().noquote() << "Refused to open a meeting link of the scheme"
                          << url.scheme().left(32);
        return;
    }
    // An absent service name compares unequal to "Teams", so unknown web links skip this branch.
    if (isWebLink(url) && service == u"Teams" && openInTeams(url, workspace))
        return;
    workspace.open(url);
}

} // namespace orvo::app
