/*
 * Checks how a meeting draft becomes a prefilled Outlook or Teams link, which of the two a chosen
 * composer opens, and how that choice is stored. Link tests start from draft(), change some fields
 * and compare the decoded query through itemsOf, so the order of parameters counts as well as
 * their content. The encoded form is checked separately where the treatment of "+" matters. The
 * fixture sets an English locale for each test, and tests that need Portuguese put a second
 * environment on top of it.
 */
#include "RoridoDizi/Meetings/MeetingComposer.h"

#include "RoridoDizi/Meetings/ExternalLinkOpening.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/OutlookWebFallback.h"
#include "RoridoDizi/Meetings/ParticipantEmail.h"
#include "RoridoDizi/Meetings/QueryEncoding.h"
#include "RoridoDizi/Meetings/TeamsDeepLink.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::test::utc;

namespace {

// GoogleTest builds a new fixture for each test, so the locale is set before every body and lasts
// until it ends. LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG in the usual lookup,
// so they are given null values; otherwise the locale of the machine could decide the expected
// texts.
class MeetingComposerTest : public ::testing::Test {
    orvo::test::ScopedEnvironment language_{{"LANGUAGE", nullptr},
                                            {"LC_ALL", nullptr},
                                            {"LC_MESSAGES", nullptr},
                                            {"LANG", "en_US.UTF-8"}};
};

// A timed meeting of 45 minutes in UTC with no optional fields, so each test adds just what it
// examines. The "+" in the title is deliberate: it is the character that form decoding turns into
// a space.
MeetingDraft draft() {
    return MeetingDraft::make(QStringLiteral("Q+A review"), QStringLiteral("C1"),
                              utc(2026, 3, 2, 9, 30), utc(2026, 3, 2, 10, 15), false,
                              orvo::platform::TimeZone::utc(), std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, {}, false, std::nullopt, std::nullopt);
}

using Items = QList<QPair<QString, QString>>;

// The query as a server reads it: names and fully decoded values, in order.
Items itemsOf(const QUrl& url) {
    // QUrlQuery does not read a bare "+" as a space, so "+" and "%2B" look the same after this
    // decoding. That is why the tests also look at toEncoded().
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

// Stands in for the system's link opener: it launches nothing, records each URL in call order and
// reports success, which the composer's open() is expected to pass on.
class FakeOpener : public ExternalLinkOpening {
public:
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

TEST_F(MeetingComposerTest, OutlookLinkCarriesTheDraftInOrder) {
    MeetingDraft meeting = draft();
    meeting.location = QStringLiteral("Sala 4");
    meeting.notes = QStringLiteral("Agenda");
    meeting.url = QUrl(QStringLiteral("https://x.example/doc?id=1"));
    // The names do not reach the link: "to" holds just the two addresses, joined by a comma, and
    // an attendee without a name is treated like any other.
    meeting.attendees = {{QStringLiteral("Ana"), QStringLiteral("ana@example.com")},
                         {std::nullopt, QStringLiteral("bo@example.com")}};
    const QUrl url = OutlookWebFallback::composeURL(meeting);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("outlook.office.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/calendar/action/compose"));
    // The notes and the URL share the body, separated by a blank line. The "?" and "=" inside that
    // URL must come back as part of the value, not as another parameter.
    const Items expected = {
        {"rru", "addevent"},
        {"subject", "Q+A review"},
        {"startdt", "2026-03-02T09:30:00Z"},
        {"enddt", "2026-03-02T10:15:00Z"},
        {"location", "Sala 4"},
        {"to", "ana@example.com,bo@example.com"},
        {"body", "Agenda\n\nhttps://x.example/doc?id=1"},
    };
    EXPECT_EQ(itemsOf(url), expected);
    // "+" is never left bare, so no server reads it as a space.
    EXPECT_TRUE(url.toEncoded().contains("subject=Q%2BA%20review"));
}

TEST_F(MeetingComposerTest, OutlookLinkLeavesOutWhatTheDraftLacks) {
    MeetingDraft meeting = draft();
    meeting.location = QString();
    meeting.notes = QString();
    meeting.title = QString();
    // An empty location or empty notes count as absent and drop their parameter. The subject is
    // the exception: it is sent even when the title is empty.
    EXPECT_EQ(itemsOf(OutlookWebFallback::composeURL(meeting)),
              (Items{{"rru", "addevent"},
                     {"subject", ""},
                     {"startdt", "2026-03-02T09:30:00Z"},
                     {"enddt", "2026-03-02T10:15:00Z"}}));

    meeting.isAllDay = true;
    meeting.url = QUrl(QStringLiteral("https://x.example/"));
    const Items items = itemsOf(OutlookWebFallback::composeURL(meeting));
    // Four parameters come first (rru, subject, startdt, enddt), so "allday" lands at index 4 and
    // the body at 5. value() gives an empty pair past the end, so a missing parameter fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(items.value(4), (QPair<QString, QString>{"allday", "true"}));
    // With empty notes the body is the URL alone, without the blank line that would otherwise
    // separate the two.
    EXPECT_EQ(items.value(5), (QPair<QString, QString>{"body", "https://x.example/"}));
}

TEST_F(MeetingComposerTest, TeamsLinkCarriesTheDraftInOrder) {
    MeetingDraft meeting = draft();
    meeting.location = QStringLiteral("Room 4");
    meeting.url = QUrl(QStringLiteral("https://x.example/"));
    meeting.attendees = {{QStringLiteral("Ana"), QStringLiteral("ana@example.com")}};
    const QUrl url = TeamsDeepLink::composeURL(meeting);
    EXPECT_EQ(url.host(), QStringLiteral("teams.microsoft.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/l/meeting/new"));
    // The location has no parameter of its own here and travels as a labelled line in "content".
    // The draft's URL does not appear anywhere in the expected list, unlike in the Outlook link.
    EXPECT_EQ(itemsOf(url), (Items{{"subject", "Q+A review"},
                                   {"attendees", "ana@example.com"},
                                   {"startTime", "2026-03-02T09:30:00Z"},
                                   {"endTime", "2026-03-02T10:15:00Z"},
                                   {"content", "Location: Room 4"}}));
    EXPECT_TRUE(url.toEncoded().contains("subject=Q%2BA%20review"));

    meeting.isAllDay = true;
    meeting.notes = QStringLiteral("Agenda");
    // An all-day draft loses both startTime and endTime, and nothing takes their place. The notes
    // follow the location line after a blank line.
    EXPECT_EQ(itemsOf(TeamsDeepLink::composeURL(meeting)),
              (Items{{"subject", "Q+A review"},
                     {"attendees", "ana@example.com"},
                     {"content", "Location: Room 4\n\nAgenda"}}));

    // LANG alone is enough, because the fixture has already dealt with the variables that outrank
    // it. The label is looked up when the link is composed, so the same draft now says "Local".
    orvo::test::ScopedEnvironment portuguese{{"LANG", "pt_BR.UTF-8"}};
    EXPECT_EQ(itemsOf(TeamsDeepLink::composeURL(meeting)).back().second,
              QStringLiteral("Local: Room 4\n\nAgenda"));
}

TEST_F(MeetingComposerTest, TypedTextCanNeverAddOrEndAParameter) {
    // Each piece would do harm if it were left unencoded: "&" starts a parameter, "#" ends the
    // query, "%26" would decode to "&", and "%zz" is not a valid escape.
    const QString hostile =
        QStringLiteral("a&to=evil@attacker.example&body=x#frag?q=1 %26 %zz +/=<>@\r\n");
    MeetingDraft meeting = draft();
    meeting.title = hostile;
    meeting.location = hostile;
    meeting.notes = hostile;
    // The address is tried as well, since it goes into a parameter of its own. If its "&" stayed
    // bare, the subject would be counted twice below.
    meeting.attendees = {{std::nullopt, QStringLiteral("x@y.example&subject=evil")}};
    for (const QUrl& url :
         {OutlookWebFallback::composeURL(meeting), TeamsDeepLink::composeURL(meeting)}) {
        EXPECT_TRUE(url.isValid());
        EXPECT_TRUE(url.fragment().isEmpty());
        const Items items = itemsOf(url);
        QStringList names;
        for (const auto& item : items)
            names += item.first;
        // Outlook names the recipients "to" and Teams names them "attendees", so the sum must be
        // one for either link. A second one could only come from the "&to=" in the typed text.
        EXPECT_EQ(names.count(QStringLiteral("to")) + names.count(QStringLiteral("attendees")), 1)
            << url.toString().toStdString();
        EXPECT_EQ(names.count(QStringLiteral("subject")), 1);
        // Teams calls this parameter "content", so a "body" in its link would have come from the
        // typed text.
        EXPECT_EQ(names.count(QStringLiteral("body")), url.host().startsWith(u"outlook") ? 1 : 0);
        // Beyond the count, the value must survive the round trip unchanged, down to the "%26",
        // the "%zz" and the line break at the end.
        EXPECT_EQ(items.value(names.indexOf(QStringLiteral("subject"))).second, hostile);
    }
}

TEST_F(MeetingComposerTest, TeamsLinksOpenInTheApplicationOnlyWhenInstalled) {
    const QUrl teams = TeamsDeepLink::composeURL(draft());
    const QUrl outlook = OutlookWebFallback::composeURL(draft());
    // Just the scheme changes, from https to msteams; host, path and query stay the same.
    const QUrl inApp = TeamsDeepLink::launchURL(teams, true);
    EXPECT_EQ(inApp.scheme(), QStringLiteral("msteams"));
    EXPECT_EQ(inApp.host(), teams.host());
    EXPECT_EQ(inApp.path(), teams.path());
    // Compares the encoded form, so a "%2B" that turned into "+" during the change of scheme would
    // show up.
    EXPECT_EQ(inApp.query(QUrl::FullyEncoded), teams.query(QUrl::FullyEncoded));
    EXPECT_EQ(TeamsDeepLink::launchURL(teams, false), teams);
    EXPECT_EQ(TeamsDeepLink::launchURL(outlook, true), outlook);
    // The switch needs https and exactly the host teams.microsoft.com. An http link and a
    // subdomain both come back unchanged, even with the application installed.
    EXPECT_EQ(
        TeamsDeepLink::launchURL(QUrl(QStringLiteral("http://teams.microsoft.com/l/x")), true),
        QUrl(QStringLiteral("http://teams.microsoft.com/l/x")));
    EXPECT_EQ(
        TeamsDeepLink::launchURL(QUrl(QStringLiteral("https://x.teams.microsoft.com/l")), true),
        QUrl(QStringLiteral("https://x.teams.microsoft.com/l")));
}

TEST_F(MeetingComposerTest, ComposerChoosesItsLink) {
    const MeetingDraft meeting = draft();
    const QUrl teams = TeamsDeepLink::composeURL(meeting);
    const QUrl outlook = OutlookWebFallback::composeURL(meeting);
    struct Case {
        const char* what;
        MeetingComposer composer;
        bool installed;
        // The last two differ when Teams is chosen but not installed: launch keeps the https Teams
        // link, whereas phone falls back to Outlook. When Outlook is chosen, the installed flag
        // has no effect.
        QUrl compose, launch, phone;
    } cases[] = {
        {"Teams installed", MeetingComposer::teamsApp, true, teams,
         TeamsDeepLink::launchURL(teams, true), TeamsDeepLink::launchURL(teams, true)},
        {"Teams not installed", MeetingComposer::teamsApp, false, teams, teams, outlook},
        {"Outlook", MeetingComposer::outlookWeb, true, outlook, outlook, outlook},
        {"Outlook without Teams", MeetingComposer::outlookWeb, false, outlook, outlook, outlook},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.composer.composeURL(meeting), c.compose) << c.what;
        EXPECT_EQ(c.composer.launchURL(meeting, c.installed), c.launch) << c.what;
        EXPECT_EQ(c.composer.phoneLaunchURL(meeting, c.installed), c.phone) << c.what;
        // A new opener for each row keeps earlier URLs out of the list. Comparing with a
        // one-element vector proves that open() used the launch link, and used it once.
        FakeOpener opener;
        EXPECT_TRUE(c.composer.open(meeting, c.installed, opener)) << c.what;
        EXPECT_EQ(opener.opened, std::vector<QUrl>{c.launch}) << c.what;
    }
}

TEST_F(MeetingComposerTest, RawValuesTitlesAndTheStoredChoice) {
    EXPECT_EQ(MeetingComposer(MeetingComposer::teamsApp).rawValue(), QStringLiteral("teamsApp"));
    EXPECT_EQ(MeetingComposer(MeetingComposer::outlookWeb).id(), QStringLiteral("outlookWeb"));
    // fromRaw is strict: the match is case-sensitive, and an unknown text gives nullopt, leaving
    // the caller to choose a fallback.
    EXPECT_EQ(MeetingComposer::fromRaw(QStringLiteral("outlookWeb")), MeetingComposer::outlookWeb);
    EXPECT_EQ(MeetingComposer::fromRaw(QStringLiteral("OutlookWeb")), std::nullopt);
    EXPECT_EQ(MeetingComposer::allCases,
              (std::array{MeetingComposer::teamsApp, MeetingComposer::outlookWeb}));
    EXPECT_EQ(MeetingComposer::preferenceKey, QStringLiteral("orvo.meeting.composer"));

    // fromStored accepts the same texts but always returns a composer in these cases: a missing or
    // unrecognised value turns into the default.
    EXPECT_EQ(MeetingComposer::fromStored(QStringLiteral("outlookWeb")),
              MeetingComposer::outlookWeb);
    EXPECT_EQ(MeetingComposer::fromStored(QStringLiteral("teamsApp")), MeetingComposer::teamsApp);
    EXPECT_EQ(MeetingComposer::fromStored(QStringLiteral("OutlookWeb")), MeetingComposer::teamsApp);
    EXPECT_EQ(MeetingComposer::fromStored(std::nullopt), MeetingComposer::defaultComposer);

    EXPECT_EQ(MeetingComposer(MeetingComposer::teamsApp).title(), QStringLiteral("Teams app"));
    EXPECT_EQ(MeetingComposer(MeetingComposer::outlookWeb).title(),
              QStringLiteral("Outlook on the web"));
    // Titles follow the environment at the time of the call. A title kept from the English calls
    // above would fail here.
    orvo::test::ScopedEnvironment portuguese{{"LANG", "pt_BR.UTF-8"}};
    EXPECT_EQ(MeetingComposer(MeetingComposer::teamsApp).title(), QStringLiteral("App do Teams"));
    EXPECT_EQ(MeetingComposer(MeetingComposer::outlookWeb).title(), QStringLiteral("Outlook web"));
}

// The choice is read from the preferences on every call, so a change made by the settings
// page counts at once.
TEST_F(MeetingComposerTest, TheCurrentChoiceLivesInThePreferences) {
    orvo::platform::InMemoryUserDefaults preferences;
    // The key is spelled out instead of taken from the class, because choices already saved under
    // it would no longer be found if it changed.
    const QString key = QStringLiteral("orvo.meeting.composer");
    EXPECT_EQ(MeetingComposer::preferenceKey, key);
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::teamsApp);

    MeetingComposer::setCurrent(MeetingComposer::outlookWeb, preferences);
    EXPECT_EQ(preferences.string(key), QStringLiteral("outlookWeb"));
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::outlookWeb);

    preferences.set(QStringLiteral("OutlookWeb"), key);
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::teamsApp);
    // A value of another type counts as no choice. The number is not taken as a position in
    // allCases either, where 1 would mean outlookWeb.
    preferences.set(qint64(1), key);
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::teamsApp);

    // The stored number has to go first, since a stored value hides a registered default. With
    // nothing stored, the registered "outlookWeb" wins over the built-in default, until setCurrent
    // stores a choice above it.
    preferences.removeObject(key);
    preferences.registerDefaults({{key, QStringLiteral("outlookWeb")}});
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::outlookWeb);
    MeetingComposer::setCurrent(MeetingComposer::teamsApp, preferences);
    EXPECT_EQ(MeetingComposer::current(preferences), MeetingComposer::teamsApp);
}

TEST_F(MeetingComposerTest, StrictPlusEncodesEveryPlus) {
    // The input is a query that is already put together, so "&" and "=" must stay as they are and
    // just the two plus signs change. Empty and absent queries stay distinct.
    EXPECT_EQ(QueryEncoding::strictPlus(QStringLiteral("a=1+2&b=+")),
              QStringLiteral("a=1%2B2&b=%2B"));
    EXPECT_EQ(QueryEncoding::strictPlus(QString()), QString());
    EXPECT_EQ(QueryEncoding::strictPlus(std::nullopt), std::nullopt);
}

TEST_F(MeetingComposerTest, ParticipantAddressFromMailtoLinks) {
    // The address is percent-decoded before it is trimmed, so "%20" at either end disappears while
    // one in the middle rejects the link. What remains needs exactly one "@" with text before it,
    // and a domain with a dot that is neither its first nor its last character. Anything from "?"
    // on is ignored.
    struct Case {
        const char* link;
        std::optional<QString> expected;
    } cases[] = {
        {"mailto:ana@example.com", QStringLiteral("ana@example.com")},
        {"MAILTO:ana@example.com", QStringLiteral("ana@example.com")},
        {"mailto:ana@example.com?subject=Hi", QStringLiteral("ana@example.com")},
        {"mailto:ana%40example.com", QStringLiteral("ana@example.com")},
        {"mailto:%20ana@example.com%20", QStringLiteral("ana@example.com")},
        {"mailto:ana%20b@example.com", std::nullopt},
        {"mailto:ana@localhost", std::nullopt},
        {"mailto:ana@b@example.com", std::nullopt},
        {"mailto:ana@.example.com", std::nullopt},
        {"mailto:ana@example.com.", std::nullopt},
        {"mailto:@example.com", std::nullopt},
        {"mailto:", std::nullopt},
        {"https://ana@example.com", std::nullopt},
        {"ana@example.com", std::nullopt},
    };
    // QUrl lower-cases the scheme while parsing, so the MAILTO row reaches the function as
    // "mailto".
    for (const auto& c : cases)
        EXPECT_EQ(ParticipantEmail::from(QUrl(QString::fromUtf8(c.link))), c.expected) << c.link;
    EXPECT_EQ(ParticipantEmail::from(std::nullopt), std::nullopt);
}

} // namespace
