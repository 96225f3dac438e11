/*
 * Finds the one link an event offers and hands links over to other programs. detectLink gathers
 * candidate links from the event's texts, and each candidate goes through meetingAddress, which
 * asks nativeMeetingUrl for an application address and falls back to the web link. openLink is the
 * way out: it filters by scheme through isOpenableLink, then picks between a calendar's chosen
 * browser and the desktop's handler. Nothing is kept between calls; installed applications and
 * browser choices are read anew from the workspace and preferences passed in.
 */
#include "Tivani/EventDetails/EventLink.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"
#include "RoridoDizi/Meetings/LinkDetector.h"
#include "RoridoDizi/Meetings/MeetingService.h"

#include <QDebug>

namespace orvo::app {
namespace {

using core::MeetingService;

std::vector<QUrl> detectLinks(const std::vector<std::optional<QString>>& texts) {
    std::vector<QUrl> urls;
    for (const auto& text : texts) {
        if (!text)
            continue;
        for (const core::DetectedLink& found : core::LinkDetector::links(*text)) {
            // The matched text itself is tested, not the URL made from it, so a scheme that
            // appears only in the URL does not count.
            const QStringView covered =
                QStringView(*text).mid(found.range.location, found.range.length);
            if (covered.contains(u"://") && found.url.isValid())
                urls.push_back(found.url);
        }
    }
    return urls;
}

bool isWebScheme(const QString& scheme) {
    const QString lower = scheme.toLower();
    return lower == u"http" || lower == u"https";
}

// "https://host/j/123?pwd=x" becomes "zoommtg://host/join?confno=123&pwd=x". Built from the
// link's parts, so a "?" or "/j/" inside the query is left as it is.
std::optional<QUrl> zoomApplicationUrl(const QUrl& url) {
    const QString path = url.path(QUrl::FullyEncoded);
    // For the path "/j/123" the index is 0, so the number starts at 3 and reads "123". Without
    // "/j/" the index is -1 and the sum is 2, which the test below rejects.
    const qsizetype numberStart = path.toLower().indexOf(u"/j/") + 3;
    const QString meeting = path.mid(numberStart);
    if (numberStart < 3 || meeting.isEmpty())
        return std::nullopt;
    QString text = QStringLiteral("zoommtg://") + url.authority(QUrl::FullyEncoded) +
                   QStringLiteral("/join?confno=") + meeting;
    // Joined with "&" because the text already has a query that begins with confno.
    if (url.hasQuery())
        text += u'&' + url.query(QUrl::FullyEncoded);
    if (url.hasFragment())
        text += u'#' + url.fragment(QUrl::FullyEncoded);
    QUrl native(text, QUrl::StrictMode);
    if (!native.isValid())
        return std::nullopt;
    return native;
}

std::optional<QUrl> teamsApplicationUrl(const QUrl& url) {
    QUrl native = url;
    native.setScheme(QStringLiteral("msteams"));
    if (!native.isValid())
        return std::nullopt;
    return native;
}

// None means the link belongs to no known meeting service. A known service without an application
// address still yields the web link, so the caller can tell the two cases apart.
std::optional<QUrl> meetingAddress(const QUrl& url, const WorkspaceServiceProviding& workspace) {
    if (!MeetingService::name(url))
        return std::nullopt;
    return nativeMeetingUrl(url, workspace).value_or(url);
}

} // namespace

std::optional<QUrl> nativeMeetingUrl(const QUrl& url, const WorkspaceServiceProviding& workspace) {
    if (!isWebScheme(url.scheme()) || url.host().isEmpty())
        return std::nullopt;
    const std::optional<MeetingService::Web> web = MeetingService::Web::of(url);
    const std::optional<QString> service = MeetingService::name(url);
    if (!web || !service)
        return std::nullopt;
    if (*service == u"Zoom" && web->pathStartsWith({u"/j/"}) &&
        workspace.supports(QStringLiteral("zoommtg://")))
        return zoomApplicationUrl(url);
    if (*service == u"Teams" && web->path.contains(u"/l/meetup-join") &&
        workspace.supports(QStringLiteral("msteams://")))
        return teamsApplicationUrl(url);
    return std::nullopt;
}

std::optional<EventLink> detectLink(const core::EventModel& event,
                                    const WorkspaceServiceProviding& workspace) {
    if (event.type.isBirthday())
        return std::nullopt;
    std::optional<QString> address;
    // Turned into text so that the address passes the same detection as the location and notes.
    if (event.url)
        address = event.url->toString(QUrl::FullyEncoded);
    const std::vector<QUrl> found = detectLinks({event.location, address, event.notes});
    if (found.empty())
        return std::nullopt;
    // The whole list is searched before the fallback: a plain web page in the location loses to a
    // Zoom link in the notes.
    for (const QUrl& url : found) {
        if (std::optional<QUrl> meeting = meetingAddress(url, workspace))
            return EventLink{*meeting, url, true, event.calendar.id};
    }
    return EventLink{found.front(), found.front(), false, event.calendar.id};
}

bool isOpenableLink(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto" ||
           core::allowedMeetingSchemes().contains(scheme);
}

bool openLink(const EventLink& link, WorkspaceServiceProviding& workspace,
              const LocalStorageProvider* preferences) {
    // Tested before any popover closes, so a refused link leaves them open. An application address
    // passes only if its scheme is among allowedMeetingSchemes().
    if (!isOpenableLink(link.url)) {
        qInfo().noquote() << "Refused to open a link of the scheme" << link.url.scheme().left(32);
        return false;
    }
    // An application address skips the browser choice, since its scheme is not a web one.
    if (isWebScheme(link.url.scheme()) && preferences) {
        const QString browser =
            preferences->defaultBrowserPerCalendar.value().value(link.calendarId);
        if (!browser.isEmpty()) {
            Popover::closeAll();
            return workspace.openWith(link.url, browser);
        }
    }
    Popover::closeAll();
    return workspace.open(link.url);
}

} // namespace orvo::app
