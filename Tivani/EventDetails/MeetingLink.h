#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QUrl>

#include <optional>

namespace orvo::app {

class WorkspaceServiceProviding;

// An event's online-meeting link as the agenda window, the meeting notifications and the
// editor use it: found by the meeting-service rules, opened in the Teams application for
// Teams links when it is installed.
class MeetingLink {
public:
    MeetingLink() = delete;

    // The meeting link in the event's address, place or notes, as found (a Teams web link
    // stays a web link); none when there is none.
    static std::optional<QUrl> url(const core::EventModel& event);

    // Opens a meeting link on the main thread. A link that is neither a web link nor one of a
    // known meeting service is ignored, and so is one of a scheme the application never hands
    // on. A Teams web link opens in the Teams application when one is installed and takes it;
    // everything else opens with the desktop's handler.
    static void open(const QUrl& url, WorkspaceServiceProviding& workspace);
};

} // namespace orvo::app
