#include "Tivani/Services/Workspace.h"

#include <gtest/gtest.h>

using orvo::app::Workspace;

namespace {

// Only these schemes are ever handed to another program; everything else is refused before
// the desktop is asked.
TEST(Workspace, OpensOnlyAllowedSchemes) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://teams.microsoft.com/l/meetup-join/x", true},
        {"http://example.com", true},
        {"mailto:ana@example.com", true},
        {"msteams:/l/meetup-join/x", true},
        {"zoommtg://zoom.us/join?confno=1", true},
        {"cron://showevent?iCalUID=x", true},
        {"orvocalendar://hoje", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>", false},
        {"smb://server/share", false},
        {"x-unknown://", false},
        {"", false},
    };
    Workspace workspace;
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(Workspace::isAllowed(url), c.allowed) << c.address;
        if (!c.allowed) {
            EXPECT_FALSE(workspace.open(url)) << c.address;
            EXPECT_FALSE(workspace.openWith(url, QStringLiteral("any.desktop"))) << c.address;
            EXPECT_FALSE(workspace.openLink(QString::fromUtf8(c.address))) << c.address;
        }
    }
}

TEST(Workspace, LinksAsTextAreCappedToo) {
    Workspace workspace;
    EXPECT_FALSE(workspace.openLink(QStringLiteral("https://example.com/") + QString(5000, u'a')));
    EXPECT_FALSE(workspace.openLink(QStringLiteral("no scheme at all")));
    EXPECT_FALSE(workspace.openLink(QStringLiteral(":nothing")));
}

TEST(Workspace, NoApplicationForWhatNothingHandles) {
    Workspace workspace;
    EXPECT_FALSE(workspace.supports(QStringLiteral("not a url")));
    EXPECT_FALSE(workspace.supports(QStringLiteral("orvo-nothing-handles-this:")));
    EXPECT_TRUE(
        workspace.applicationsFor(QUrl(QStringLiteral("orvo-nothing-handles-this:x"))).isEmpty());
    EXPECT_FALSE(workspace.openWith(QUrl(QStringLiteral("https://example.com")),
                                    QStringLiteral("no-such-application.desktop")));
}

} // namespace
