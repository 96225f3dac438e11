#pragma once

#include <QUrl>

namespace orvo::core {

struct MeetingDraft;

// Teams' new-meeting page, filled in from a draft, and its hand-over to the Teams
// application.
class TeamsDeepLink {
public:
    TeamsDeepLink() = delete;

    // The web form of the link.
    static QUrl composeURL(const MeetingDraft& draft);
    // A Teams web link in the application's own scheme when the application is installed;
    // any other link unchanged.
    static QUrl launchURL(const QUrl& url, bool teamsAppInstalled);
};

} // namespace orvo::core
