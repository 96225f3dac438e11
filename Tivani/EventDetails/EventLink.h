#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::app {

class LocalStorageProvider;
class WorkspaceServiceProviding;

// The one link of an event that every row, menu and details popover shows, joins, copies or
// opens.
struct EventLink {
    // What is opened: for a Zoom or Teams web meeting, the address in the installed
    // application's own scheme; otherwise the link as found.
    QUrl url;
    // The link exactly as found in the event's texts.
    QUrl original;
    // The link belongs to an online-meeting service the system knows.
    bool isMeeting = false;
    // Picks the browser chosen for the event's calendar.
    QString calendarId;

    friend bool operator==(const EventLink&, const EventLink&) = default;
};

// The event's link: a meeting link anywhere in its place, address or notes wins; otherwise the
// first link found in that order. Only text holding "://" counts as a link, so a bare host
// name or an e-mail address never does. Birthdays have none.
std::optional<EventLink> detectLink(const core::EventModel& event,
                                    const WorkspaceServiceProviding& workspace);

// The address the installed Zoom or Teams application opens for a web meeting link; none for
// any other link or when the application is missing.
std::optional<QUrl> nativeMeetingUrl(const QUrl& url, const WorkspaceServiceProviding& workspace);

// Whether the application ever hands this link to another program: the web, mail and the
// meeting services' own schemes, in any case.
bool isOpenableLink(const QUrl& url);

// Opens the link after closing the application's popovers: a web link in the browser chosen
// for its calendar when there is one (a desktop-entry id), everything else with the desktop's
// handler for its scheme. Links of other schemes are refused and logged without their address.
// Whether the link was handed over.
bool openLink(const EventLink& link, WorkspaceServiceProviding& workspace,
              const LocalStorageProvider* preferences);

} // namespace orvo::app
