#pragma once

#include <QUrl>

namespace orvo::app {

// Opens a meeting's join link in the application that handles it (Teams, the browser).
class MeetingLinkOpening {
public:
    virtual ~MeetingLinkOpening() = default;

    // Whether the link was handed over; links of schemes no meeting uses are refused.
    virtual bool open(const QUrl& url) = 0;
};

} // namespace orvo::app
