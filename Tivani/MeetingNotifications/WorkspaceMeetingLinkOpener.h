#pragma once

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/MeetingNotifications/MeetingLinkOpening.h"

namespace orvo::app {

// Opens join links through the desktop workspace, only for the web and the meeting
// services' own schemes: the link comes from someone else's invitation.
class WorkspaceMeetingLinkOpener final : public MeetingLinkOpening {
public:
    explicit WorkspaceMeetingLinkOpener(WorkspaceServiceProviding& workspace);

    bool open(const QUrl& url) override;

private:
    WorkspaceServiceProviding& workspace_;
};

} // namespace orvo::app
