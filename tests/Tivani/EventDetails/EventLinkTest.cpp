/*
 * Checks which link an event yields and what happens when such a link is opened. In the first
 * half, events from eventWith go through detectLink together with a workspace whose installed
 * schemes decide whether a meeting address is turned into one for its application. In the second
 * half, links built by hand go to openLink, and the workspace's two lists show whether a link was
 * passed on, and with which browser. The halves share no state, and the calendar's id ties them
 * together: detectLink puts it in the link, and openLink uses it to look up the browser.
 */
#include "Tivani/EventDetails/EventLink.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/Tivani/EventDetails/LinkWorkspace.h"

#include <gtest/gtest.h>

using orvo::app::detectLink;
using orvo::app::EventLink;
using orvo::app::LocalStorageProvider;
using orvo::app::openLink;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::test::LinkWorkspace;

namespace {

// The arguments are not in the order of the search, which goes place, address, notes. The event is
// an accepted one in "cal-1", and the tests expect that id back in the link.
EventModel eventWith(std::optional<QString> location, std::optional<QString> notes,
                     std::optional<QUrl> url = std::nullopt) {
    EventModel event;
    event.id = QStringLiteral("e1");
    event.title = QStringLiteral("Review");
    event.location = std::move(location);
    event.notes = std::move(notes);
    event.url = std::move(url);
    event.calendar.id = QStringLiteral("cal-1");
    event.type = EventType::event(EventStatus::accepted);
    return event;
}

// Rows may leave out the last fields: a row that ends after url expects no separate original and
// no meeting. An empty installed set means that no application can take over a meeting link.
struct DetectionCase {
    const char* name;
    std::optional<QString> location;
    std::optional<QString> notes;
    QSet<QString> installed;
    std::optional<QString> url;      // none: no link at all
    std::optional<QString> original; // none: the same as url
    bool isMeeting = false;
};

class DetectLinkTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectLinkTest, FindsTheLinkToOpen) {
    const DetectionCase& c = GetParam();
    LinkWorkspace workspace;
    workspace.installedSchemes = c.installed;
    const auto link = detectLink(eventWith(c.location, c.notes), workspace);
    if (!c.url) {
        // The message is only evaluated when the check fails, which is when there is a link, so
        // reading link-> here never touches an empty optional.
        EXPECT_FALSE(link.has_value()) << link->url.toString().toStdString();
        return;
    }
    ASSERT_TRUE(link.has_value());
    // Fully encoded, so that escapes such as %3A are compared as written. Compared as std::string,
    // which GoogleTest prints in readable form on a failure.
    EXPECT_EQ(link->url.toString(QUrl::FullyEncoded).toStdString(), c.url->toStdString());
    // A link that was not rewritten has the same address in url and original, so rows name an
    // original only where the two differ.
    EXPECT_EQ(link->original.toString(QUrl::FullyEncoded).toStdString(),
              c.original.value_or(*c.url).toStdString());
    EXPECT_EQ(link->isMeeting, c.isMeeting);
    EXPECT_EQ(link->calendarId, QStringLiteral("cal-1"));
}

const QSet<QString> zoomApp{QStringLiteral("zoommtg")};
const QSet<QString> teamsApp{QStringLiteral("msteams")};

// With Zoom installed, /j/123456?pwd=ab/j/c?d becomes /join?confno=123456&pwd=ab/j/c?d: the number
// moves into the query and the old query follows untouched, even where it repeats /j/ or a
// question mark. For a Teams meetup-join address only the scheme changes. Other paths on these
// hosts still count as meetings but keep their address. zoom.us.example.net is no meeting, so
// containing the name is not enough. A meeting link in the notes beats a plain one in the place,
// while of two plain links the first wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectLinkTest,
    ::testing::Values(
        DetectionCase{"MeetingInNotesWinsOverPlainLinkInPlace",
                      QStringLiteral("https://example.com/room"),
                      QStringLiteral("Join: https://us02web.zoom.us/j/123"),
                      {},
                      QStringLiteral("https://us02web.zoom.us/j/123"),
                      std::nullopt,
                      true},
        DetectionCase{"FirstPlainLinkInPlaceWins",
                      QStringLiteral("See https://a.example.com/x"),
                      QStringLiteral("or https://b.example.com/y"),
                      {},
                      QStringLiteral("https://a.example.com/x"),
                      std::nullopt,
                      false},
        DetectionCase{"HostWithoutSchemeIsNoLink", QStringLiteral("zoom.us/j/123"),
                      QStringLiteral("www.example.com"), zoomApp, std::nullopt},
        DetectionCase{"MailAddressIsNoLink",
                      std::nullopt,
                      QStringLiteral("Write to a@example.com"),
                      {},
                      std::nullopt},
        DetectionCase{"ZoomRewrittenKeepingTheQueryAsItIs", std::nullopt,
                      QStringLiteral("https://us02web.zoom.us/j/123456?pwd=ab/j/c?d"), zoomApp,
                      QStringLiteral("zoommtg://us02web.zoom.us/join?confno=123456&pwd=ab/j/c?d"),
                      QStringLiteral("https://us02web.zoom.us/j/123456?pwd=ab/j/c?d"), true},
        DetectionCase{"ZoomWithoutTheApplicationStaysOnTheWeb",
                      std::nullopt,
                      QStringLiteral("https://zoom.us/j/99"),
                      {},
                      QStringLiteral("https://zoom.us/j/99"),
                      std::nullopt,
                      true},
        DetectionCase{"ZoomOtherPathNotRewritten", std::nullopt,
                      QStringLiteral("https://zoom.us/s/99"), zoomApp,
                      QStringLiteral("https://zoom.us/s/99"), std::nullopt, true},
        DetectionCase{"UpperCaseSchemeStillRewritten", std::nullopt,
                      QStringLiteral("HTTPS://Zoom.US/j/77"), zoomApp,
                      QStringLiteral("zoommtg://zoom.us/join?confno=77"),
                      QStringLiteral("https://zoom.us/j/77"), true},
        DetectionCase{"LookAlikeHostIsNoMeeting", std::nullopt,
                      QStringLiteral("https://zoom.us.example.net/j/1"), zoomApp,
                      QStringLiteral("https://zoom.us.example.net/j/1"), std::nullopt, false},
        DetectionCase{
            "TeamsMeetupRewritten", std::nullopt,
            QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting/0?c=1"),
            teamsApp,
            QStringLiteral("msteams://teams.microsoft.com/l/meetup-join/19%3Ameeting/0?c=1"),
            QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting/0?c=1"), true},
        DetectionCase{"TeamsOtherPathNotRewritten", std::nullopt,
                      QStringLiteral("https://teams.microsoft.com/meet/123"), teamsApp,
                      QStringLiteral("https://teams.microsoft.com/meet/123"), std::nullopt, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The type alone decides: an accepted event with a Zoom address in its notes does yield a link.
TEST(DetectLink, BirthdayHasNoLinkWhateverItsNotes) {
    EventModel birthday = eventWith(std::nullopt, QStringLiteral("https://zoom.us/j/1"));
    birthday.type = EventType::birthday();
    EXPECT_FALSE(detectLink(birthday, LinkWorkspace()).has_value());
}

// With no place given, the event's own address is the first with a link and wins over the one in
// the notes.
TEST(DetectLink, TheEventsAddressIsSearchedBetweenPlaceAndNotes) {
    const auto link = detectLink(eventWith(std::nullopt, QStringLiteral("https://n.example.com"),
                                           QUrl(QStringLiteral("https://u.example.com/p"))),
                                 LinkWorkspace());
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->url, QUrl(QStringLiteral("https://u.example.com/p")));
}

TEST(DetectLink, SameAddressInTwoCalendarsGivesDifferentLinks) {
    EventModel first = eventWith(std::nullopt, QStringLiteral("https://zoom.us/j/5"));
    EventModel second = first;
    // The event's id is no part of a link, so two events in one calendar with the same address
    // give equal links.
    second.id = QStringLiteral("e2");
    const LinkWorkspace workspace;
    EXPECT_EQ(detectLink(first, workspace), detectLink(second, workspace));
    // The calendar's id does count, since the browser is chosen per calendar and the same address
    // may have to open differently.
    second.calendar.id = QStringLiteral("cal-2");
    EXPECT_NE(detectLink(first, workspace), detectLink(second, workspace));
}

// withBrowser can only be true where opened is, as a refused link reaches no browser either.
struct OpeningCase {
    const char* name;
    QString url;
    bool opened;      // handed to the workspace at all
    bool withBrowser; // through the chosen browser
};

class OpenLinkTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpenLinkTest, OpensOnlyAllowedSchemesAndWebLinksInTheChosenBrowser) {
    const OpeningCase& c = GetParam();
    LocalStorageProvider preferences(std::make_shared<orvo::platform::InMemoryUserDefaults>());
    // The link below carries the same calendar id, so a browser choice exists in every case and
    // the scheme decides whether it is used.
    preferences.defaultBrowserPerCalendar.set(
        {{QStringLiteral("cal-1"), QStringLiteral("firefox.desktop")}});
    LinkWorkspace workspace;
    const QUrl url(c.url);
    // isMeeting is false in every row, even for the zoommtg address, which still bypasses the
    // chosen browser: the decision rests on the scheme and not on this flag.
    const bool handed =
        openLink(EventLink{url, url, false, QStringLiteral("cal-1")}, workspace, &preferences);
    // The return value tells whether the link was handed on; the lists checked below must agree
    // with it.
    EXPECT_EQ(handed, c.opened);
    if (c.withBrowser) {
        ASSERT_EQ(workspace.openedWith.size(), 1u);
        EXPECT_EQ(workspace.openedWith[0].second, QStringLiteral("firefox.desktop"));
        EXPECT_TRUE(workspace.opened.empty());
    } else {
        // Covers two outcomes: an allowed link that is no web link goes out once without a
        // browser, and a refused one leaves both lists empty.
        EXPECT_TRUE(workspace.openedWith.empty());
        EXPECT_EQ(workspace.opened.size(), c.opened ? 1u : 0u);
    }
}

// The web schemes use the chosen browser, whatever their case, as QUrl lowers the scheme when it
// parses. zoommtg and mailto go to the system's handler. The file, javascript and application
// schemes are not handed on at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenLinkTest,
    ::testing::Values(
        OpeningCase{"WebLinkInChosenBrowser", QStringLiteral("https://example.com"), true, true},
        OpeningCase{"UpperCaseWebScheme", QStringLiteral("HTTP://example.com"), true, true},
        OpeningCase{"NativeMeetingIgnoresBrowser",
                    QStringLiteral("zoommtg://zoom.us/join?confno=1"), true, false},
        OpeningCase{"MailWithDefaultHandler", QStringLiteral("mailto:a@example.com"), true, false},
        OpeningCase{"FileRefused", QStringLiteral("file:///etc/passwd"), false, false},
        OpeningCase{"ScriptRefused", QStringLiteral("javascript://alert(1)"), false, false},
        OpeningCase{"DesktopEntryRefused", QStringLiteral("application://evil.desktop"), false,
                    false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// No browser is stored for "other", so a web link goes out without one instead of being refused.
TEST(OpenLink, CalendarWithoutChoiceUsesTheDefaultBrowser) {
    LocalStorageProvider preferences(std::make_shared<orvo::platform::InMemoryUserDefaults>());
    LinkWorkspace workspace;
    const QUrl url(QStringLiteral("https://example.com"));
    EXPECT_TRUE(
        openLink(EventLink{url, url, false, QStringLiteral("other")}, workspace, &preferences));
    // Compares the whole list, so the link must have been opened exactly once.
    EXPECT_EQ(workspace.opened, std::vector<QUrl>{url});
}

} // namespace
