/*
 * Passes a join link to the workspace when it is valid and its lowercased scheme is on the shared
 * list; otherwise returns false without calling the workspace.
 */
#include "Tivani/MeetingNotifications/WorkspaceMeetingLinkOpener.h"

#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"

namespace orvo::app {

WorkspaceMeetingLinkOpener::WorkspaceMeetingLinkOpener(WorkspaceServiceProviding& workspace)
    : workspace_(workspace) {}

bool WorkspaceMeetingLinkOpener::open(const QUrl& url) {
    if (!url.isValid() || !core::allowedMeetingSchemes().contains(url.scheme().toLower()))
        return false;
    return workspace_.open(url);
}

} // namespace orvo::app
