/*
 * Checks how a link is recognised as an online meeting and how an event's link is picked. A table
 * of addresses runs through name(), which yields a service or nothing; further tests pin the rule
 * tables, the split of an address into host, path, query and fragment, and the search through an
 * event's URL and texts. The tests depend on each other's data: a new service needs its name in
 * the expected list and at least one row in the link table.
 */
#include "RoridoDizi/Meetings/MeetingService.h"

#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;

namespace {

// Goes through QUrl like a real link, so host, user info and fragment are told apart by the parser
// and not by searching the text.
std::optional<QString> nameOf(const char* link) {
    return MeetingService::name(QUrl(QString::fromUtf8(link)));
}

struct Case {
    const char* link;
    const char* service; // nullptr: not a meeting
};

// Every service, its application schemes, and the links that look like one but are not.
const Case kLinks[] = {
    // Teams
    {"https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2Q%40thread.v2/0?context=%7b%7d",
     "Teams"},
    {"https://teams.microsoft.com/meet/2984512?p=abc", "Teams"},
    {"https://teams.live.com/meet/9345?p=x", "Teams"},
    {"https://teams.cloud.microsoft/l/meetup-join/19%3a1/0", "Teams"},
    {"https://gov.teams.microsoft.us/l/meetup-join/19%3a1/0", "Teams"},
    {"https://teams.microsoft.com/light-meetings/launch?meetingCode=1", "Teams"},
    {"https://teams.microsoft.com/dl/launcher/launcher.html?url=%2F_%23%2Fl%2Fmeetup-join%2F19",
     "Teams"},
    {"https://teams.microsoft.com/dl/launcher/launcher.html?url=%2F_%23%2Fl%2Fchat%2F19", nullptr},
    {"https://teams.microsoft.com/#/l/meetup-join/19:x/0", "Teams"},
    {"https://teams.microsoft.com/_#/meet/123", "Teams"},
    {"https://teams.microsoft.com#/meet/123", "Teams"},
    {"https://teams.microsoft.com/a/b#/meet/123", nullptr},
    {"https://teams.microsoft.com/l/chat/0/0", nullptr},
    {"https://TEAMS.MICROSOFT.COM/L/MEETUP-JOIN/19%3A1/0", "Teams"},
    {"msteams:/l/meetup-join/19%3ameeting/0", "Teams"},
    {"msteams://anything.example/whatever", "Teams"},
    // Zoom
    {"https://zoom.us/j/123456789?pwd=abc", "Zoom"},
    {"https://acme.zoom.us/j/123456789", "Zoom"},
    {"https://us02web.zoom.us/s/123", "Zoom"},
    {"https://zoom.com/w/123", "Zoom"},
    {"https://zoomgov.com/my/room", "Zoom"},
    {"https://zoom.de/wc/join/123", "Zoom"},
    {"https://zoom.us/wc/123456789/join", "Zoom"},
    {"https://zoom.us/wc/abc/join", nullptr},
    {"https://zoom.us/pricing", nullptr},
    {"https://zoom.us/J/123", "Zoom"},
    {"zoommtg://zoom.us/join?confno=123", "Zoom"},
    {"zoomus://zoom.us/join?confno=123", "Zoom"},
    // Meet, Hangouts
    {"https://meet.google.com/abc-defg-hij", "Meet"},
    {"https://meet.google.com/", "Meet"},
    {"https://hangouts.google.com/call/abc", "Hangouts"},
    {"meet:abc-defg-hij", nullptr},
    // Webex
    {"https://acme.webex.com/meet/jane", "Webex"},
    {"https://acme.webex.com/join/jane", "Webex"},
    {"https://acme.webex.com/wbxmjs/joinservice/sites/acme/meeting/download/abc", "Webex"},
    {"https://acme.webex.com/acme/j.php?MTID=m123", "Webex"},
    {"https://www.webex.com/pricing", nullptr},
    {"webex://meet?x=1", "Webex"},
    {"wbx://x", "Webex"},
    // Whereby
    {"https://whereby.com/acme-team", "Whereby"},
    {"https://acme.whereby.com/standup", "Whereby"},
    {"https://whereby.com/pricing", nullptr},
    {"https://whereby.com/acme/room", nullptr},
    {"https://docs.whereby.com/room", nullptr},
    {"https://help.whereby.com/room", nullptr},
    {"https://whereby.com/", nullptr},
    // FaceTime
    {"https://facetime.apple.com/join#v=1&p=abc", "FaceTime"},
    {"facetime://user@example.com", "FaceTime"},
    {"facetime-audio://user@example.com", "FaceTime"},
    // GoTo
    {"https://meet.goto.com/123456789", "GoTo"},
    {"https://gotomeet.me/acme", "GoTo"},
    {"https://meet.goto.com/", nullptr},
    {"https://app.goto.com/meeting/123456789", "GoTo"},
    {"https://app.goto.com/settings", nullptr},
    {"https://global.gotomeeting.com/join/123456789", "GoTo"},
    {"https://attendee.gotowebinar.com/join/123", "GoTo"},
    {"https://global.gotomeeting.com/install", nullptr},
    // Jitsi
    {"https://meet.jit.si/AcmeStandup", "Jitsi"},
    {"https://meet.jit.si/static/close.html", nullptr},
    {"https://meet.jit.si/external_api.js", nullptr},
    {"https://meet.jit.si/", nullptr},
    {"https://8x8.vc/acme/standup", "Jitsi"},
    {"https://8x8.vc/acme", nullptr},
    // Look-alikes: the service named elsewhere than in the host.
    {"https://other.example/?u=https://zoom.us/j/123", nullptr},
    {"https://other.example/?u=https%3A%2F%2Fteams.microsoft.com%2Fl%2Fmeetup-join%2F1", nullptr},
    {"https://other.example/redirect#https://meet.google.com/abc", nullptr},
    {"https://other.example/zoom.us/j/123", nullptr},
    {"https://zoom.us.attacker.example/j/123", nullptr},
    {"https://notzoom.us/j/123", nullptr},
    {"https://teams.microsoft.com.evil.example/l/meetup-join/1", nullptr},
    {"https://evilteams.microsoft.com/l/meetup-join/1", nullptr},
    {"https://meet.google.com@evil.example/abc", nullptr},
    {"https://evil.example@meet.google.com/abc", "Meet"},
    {"https://meet.google.co/abc", nullptr},
    {"https://xn--zom-2na.us/j/123", nullptr},
    // Schemes: outside the allowed set, or allowed without a service.
    {"mailto:jane@zoom.us", nullptr},
    {"ftp://zoom.us/j/123", nullptr},
    {"javascript:alert(1)//zoom.us/j/1", nullptr},
    {"file:///meet.google.com/abc", nullptr},
    {"https:///j/123", nullptr},
    {"zoom.us/j/123", nullptr},
};

// Some rows turn on one detail. The Teams launcher counts by what its url parameter decodes to:
// %2F_%23%2Fl%2Fmeetup-join%2F19 becomes /_#/l/meetup-join/19 and is a meeting, the same with chat
// is not. Text before an @ is user info, so only the host after it can name the service. In
// /wc/…/join the middle piece must be a number: 123456789 passes, abc does not.
TEST(MeetingService, LinkTableNamesEveryServiceAndRefusesLookAlikes) {
    for (const Case& c : kLinks) {
        // The null check keeps "no service" apart from an empty name: fromUtf8(nullptr) would give
        // an optional that holds a null string, which does not equal nullopt.
        const std::optional<QString> expected =
            c.service ? std::optional(QString::fromUtf8(c.service)) : std::nullopt;
        EXPECT_EQ(nameOf(c.link), expected) << c.link;
    }
    // Every rule is exercised by the table above.
    for (const QString& name : MeetingService::names()) {
        // Runs the other way, from names to rows, so a service added without a link in the table
        // fails here.
        EXPECT_TRUE(std::any_of(std::begin(kLinks), std::end(kLinks), [&](const Case& c) {
            // Rows without a service are skipped first, as they cover no name.
            return c.service && name == QString::fromUtf8(c.service);
        })) << name.toStdString();
    }
}

// Pins counts and contents so that a change to a table has to be made here as well. The names are
// compared as a list, so their order counts too.
TEST(MeetingService, TablesHoldTheKnownNamesAndPages) {
    EXPECT_EQ(MeetingService::names(), (QStringList{"Teams", "Zoom", "Meet", "Hangouts", "Webex",
                                                    "Whereby", "FaceTime", "GoTo", "Jitsi"}));
    EXPECT_EQ(MeetingService::rules().size(), 9u);
    EXPECT_EQ(MeetingService::wherebyPages().size(), 21);
    EXPECT_EQ(MeetingService::jitsiFiles().size(), 9);
    // Compared as a set, so order is free. Being allowed does not make a link a meeting: "meet" is
    // in the set, yet meet:abc-defg-hij names no service in the link table.
    EXPECT_EQ(allowedMeetingSchemes(),
              (QSet<QString>{"https", "http", "msteams", "zoommtg", "zoomus", "webex", "wbx",
                             "facetime", "facetime-audio", "meet"}));
}

// All four parts come out in lower case, which lets rules compare without regard to case. The path
// stays encoded so that an escaped slash does not split a piece: /J/a%2Fb gives "j" and "a%2fb",
// two pieces and not three. The query is decoded, so U=%2Fmeet%2F can be matched as u=/meet/.
TEST(MeetingService, WebPartsKeepThePathEncodedAndDecodeQueryAndFragment) {
    const auto web = MeetingService::Web::of(
        QUrl(QStringLiteral("https://Acme.Zoom.US/J/a%2Fb?U=%2Fmeet%2F#Frag%20X")));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->host, QStringLiteral("acme.zoom.us"));
    EXPECT_EQ(web->path, QStringLiteral("/j/a%2fb"));
    EXPECT_EQ(web->query, QStringLiteral("u=/meet/"));
    EXPECT_EQ(web->fragment, QStringLiteral("frag x"));
    // A host matches itself or a parent domain at a dot: acme.zoom.us is on zoom.us. The next
    // check shows that a mere text ending, oom.us, is not enough.
    EXPECT_TRUE(web->on({u"zoom.us"}));
    EXPECT_FALSE(web->on({u"oom.us"}));
    EXPECT_EQ(web->pathPieces(), (QStringList{"j", "a%2fb"}));

    // A query that does not decode is tested as written.
    const auto undecodable =
        MeetingService::Web::of(QUrl(QStringLiteral("https://x.example/?a=%FF%FE")));
    ASSERT_TRUE(undecodable);
    // The bytes FF FE are not valid UTF-8, so the escapes stay and only their letters are lowered.
    EXPECT_EQ(undecodable->query, QStringLiteral("a=%ff%fe"));
    // An address that is not a web one gives no parts, so the result has to be tested before use.
    EXPECT_FALSE(MeetingService::Web::of(QUrl(QStringLiteral("mailto:a@b.c"))));
}

// The order of preference is the event's own URL, then the texts in the order given, and within a
// text the first link that names a service. A link written without a scheme is found too and comes
// back with http in front, as meet.jit.si/Standup shows.
TEST(MeetingService, LinkPrefersTheEventsUrlThenSearchesItsTexts) {
    const QUrl zoomRoom(QStringLiteral("https://zoom.us/j/111"));
    const QUrl webPage(QStringLiteral("https://intranet.example/page"));
    // Three links in one text: an ordinary page, a Zoom room and a Meet room. The search must pass
    // over the first, stop at the second, and leave the full stop after pwd=x out of the address.
    const QString notes = QStringLiteral(
        "Agenda at https://intranet.example/agenda.\nJoin: https://acme.zoom.us/j/222?pwd=x. Or "
        "https://meet.google.com/abc-defg-hij");

    // The Meet link in the text is ignored because the URL already names a service.
    EXPECT_EQ(MeetingService::link(zoomRoom, {QStringLiteral("https://meet.google.com/x")}),
              (MeetingService::Link{zoomRoom, QStringLiteral("Zoom")}));
    // A URL that is no meeting does not end the search, and neither does a missing text.
    EXPECT_EQ(MeetingService::link(webPage, {std::nullopt, notes}),
              (MeetingService::Link{QUrl(QStringLiteral("https://acme.zoom.us/j/222?pwd=x")),
                                    QStringLiteral("Zoom")}));
    // The place comes before the notes.
    EXPECT_EQ(MeetingService::link(std::nullopt, {QStringLiteral("meet.jit.si/Standup"), notes}),
              (MeetingService::Link{QUrl(QStringLiteral("http://meet.jit.si/Standup")),
                                    QStringLiteral("Jitsi")}));
    // With nothing else to search, an ordinary page is not returned as a fallback.
    EXPECT_EQ(MeetingService::link(webPage, {}), std::nullopt);
    EXPECT_EQ(MeetingService::link(std::nullopt, {std::nullopt, QString()}), std::nullopt);
    // The outer address is taken as one link, so the Zoom address inside its query is not picked
    // up by itself.
    EXPECT_EQ(MeetingService::link(
                  std::nullopt, {QStringLiteral("https://other.example/?u=https://zoom.us/j/1")}),
              std::nullopt);
    // A text that only joins a link across two fields finds nothing.
    EXPECT_EQ(MeetingService::link(std::nullopt,
                                   {QStringLiteral("https://zoom."), QStringLiteral("us/j/1")}),
              std::nullopt);
}

} // namespace
