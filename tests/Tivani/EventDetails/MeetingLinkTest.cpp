/*
 * Checks how a meeting link is found in an event and how a link is opened. MeetingLink::url() is
 * tried on events whose address is no meeting or is absent. MeetingLink::open() runs against a
 * LinkWorkspace whose installed handlers and success are scripted, and the addresses asked for are
 * compared in order.
 */
#include "Tivani/EventDetails/MeetingLink.h"

#include "tests/Tivani/EventDetails/LinkWorkspace.h"

#include <gtest/gtest.h>

using orvo::app::MeetingLink;
using orvo::core::EventModel;
using orvo::test::LinkWorkspace;

namespace {

// The event's address is a valid web page but no meeting, so the search must go on to the notes
// instead of stopping at the first link.
TEST(MeetingLink, FindsTheMeetingInTheNotesWhenTheAddressIsNone) {
    EventModel event;
    event.url = QUrl(QStringLiteral("https://example.com/agenda"));
    event.notes = QStringLiteral("Join https://teams.microsoft.com/l/meetup-join/19%3Am/0 now");
    const auto url = MeetingLink::url(event);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->host(), QStringLiteral("teams.microsoft.com"));
    EXPECT_EQ(url->scheme(), QStringLiteral("https"));
}

TEST(MeetingLink, NoMeetingGivesNone) {
    EventModel event;
    event.notes = QStringLiteral("https://example.com");
    EXPECT_FALSE(MeetingLink::url(event).has_value());
}

struct OpenCase {
    const char* name;
    QString url;
    bool teamsInstalled;
    // The result the workspace gives to each attempt; false makes it refuse, which is what brings
    // out the fallback.
    bool workspaceOpens;
    std::vector<QString> opened; // in the order asked
};

class MeetingLinkOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(MeetingLinkOpenTest, OpensAsExpected) {
    const OpenCase& c = GetParam();
    LinkWorkspace workspace;
    if (c.teamsInstalled)
        workspace.installedSchemes.insert(QStringLiteral("msteams"));
    workspace.opens = c.workspaceOpens;
    MeetingLink::open(QUrl(c.url), workspace);
    std::vector<QString> opened;
    // workspace.opened also keeps refused attempts, so a fallback shows as two entries. Full
    // encoding keeps %3A in the path as written in the expected text.
    for (const QUrl& url : workspace.opened)
        opened.push_back(url.toString(QUrl::FullyEncoded));
    EXPECT_EQ(opened, c.opened);
}

// The two differ in the scheme alone: host, path and query must survive the switch to the
// application unchanged.
const QString teamsWeb = QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Am/0?x=1");
const QString teamsNative =
    QStringLiteral("msteams://teams.microsoft.com/l/meetup-join/19%3Am/0?x=1");

// A Teams web link goes to the application only if a handler for msteams is installed, and returns
// to the browser if that is refused. The zoommtg link is passed on as it stands, with no handler
// registered. An empty list means the workspace was never asked, as for ftp and file.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeetingLinkOpenTest,
    ::testing::Values(
        OpenCase{"TeamsInTheApplication", teamsWeb, true, true, {teamsNative}},
        OpenCase{"TeamsWithoutApplicationInBrowser", teamsWeb, false, true, {teamsWeb}},
        OpenCase{
            "TeamsApplicationRefusingFallsBack", teamsWeb, true, false, {teamsNative, teamsWeb}},
        OpenCase{"OtherWebLinkInBrowser",
                 QStringLiteral("https://example.com/x"),
                 true,
                 true,
                 {QStringLiteral("https://example.com/x")}},
        OpenCase{"MeetingApplicationScheme",
                 QStringLiteral("zoommtg://zoom.us/join?confno=1"),
                 false,
                 true,
                 {QStringLiteral("zoommtg://zoom.us/join?confno=1")}},
        OpenCase{"UnknownSchemeIgnored", QStringLiteral("ftp://example.com/f"), true, true, {}},
        OpenCase{"FileIgnored", QStringLiteral("file:///etc/passwd"), true, true, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
