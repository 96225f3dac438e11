// The sign-in as the application builds it, from the browser to a Graph request: the real
// web sign-in with its loopback listener, the real sign-in and token requests over TLS, and
// the real Graph client, against the fake identity platform, Graph and keyring.
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccountObservable.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftGraphTokenProvider.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftSignInFactory.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/Graph/GraphOnlineMeeting.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeGraphServer.h"
#include "tests/support/TestEnvironment.h"

#include <QTemporaryDir>

using orvo::core::MicrosoftAccount;
using orvo::core::MicrosoftAccountStatus;
using namespace orvo::test;
namespace core = orvo::core;

namespace {

const QString onlineMeetings = QStringLiteral("OnlineMeetings.ReadWrite");

// Follows one account through two rounds. The first sign-in goes from browser to listener, token
// request and keyring; the second is started by a Graph request whose scope is missing, and ends
// with that request being sent.
TEST(MicrosoftSignInEndToEnd, SignsInThroughTheBrowserAndConsentsToANewScopeForAGraphRequest) {
    QNetworkAccessManager network;
    // The fake servers run locally, so a proxy configured on the machine must not come between
    // them and the client.
    network.setProxy(QNetworkProxy::NoProxy);
    FakeTokenServer identity;
    FakeGraphServer graph;
    QTemporaryDir support;
    auto settings = std::make_shared<MapSettings>();
    settings->values[core::MicrosoftConfig::clientIdKey] = QStringLiteral("client-123");
    auto browser = std::make_shared<FakeBrowser>();
    // The query the browser brings back to the listener. Its code must turn up unchanged in the
    // token request, which is checked below.
    browser->comeBackWith = QStringLiteral("code=the-code&state=%state");
    auto keychain = std::make_shared<FakeKeychain>();

    core::MicrosoftSignInSetup setup;
    setup.browser = browser;
    setup.settings = settings;
    setup.network = &network;
    setup.keychain = keychain;
    // Login addresses are built under this root, so the authorize page and the token request both
    // belong to the fake platform. Its TLS configuration has to accompany it for the connection to
    // be accepted.
    setup.loginRoot = identity.loginRoot();
    setup.tlsConfiguration = identity.clientConfiguration();
    setup.supportDirectory = support.path();
    // Declared before the client and the subscription, which both use its auth pointer, so it is
    // destroyed after them.
    const core::MicrosoftSignIn signIn = core::makeMicrosoftSignIn(setup);

    core::GraphClientOptions options;
    options.baseURL = graph.baseURL();
    options.sslConfiguration = graph.clientConfiguration();
    const auto client = std::make_shared<core::GraphClient>(
        &network, std::make_shared<core::MicrosoftGraphTokenProvider>(signIn.auth.get()), options);
    // The callback below captures this list by reference. Declaring it before the subscription
    // keeps it alive until the subscription has ended.
    std::vector<MicrosoftAccountStatus> accounts;
    const auto subscription =
        core::accountObservable(signIn.auth.get()).subscribe([&](const auto& status) {
            accounts.push_back(status);
        });

    // The accounts page's sign-in.
    identity.scriptTokens(
        QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600,
        QStringLiteral("openid profile offline_access User.Read Calendars.ReadWrite People.Read"),
        idTokenFor(ana));
    const auto signedIn = waitForOutcome(signIn.auth->signIn());
    ASSERT_FALSE(signedIn.error);
    EXPECT_EQ(*signedIn.value, ana);

    ASSERT_EQ(browser->opened.size(), 1);
    const QUrl authorize = browser->opened[0];
    // Without the query only the path is compared. No tenant is stored in the settings, hence the
    // "organizations" segment.
    EXPECT_EQ(authorize.toString(QUrl::RemoveQuery),
              identity.loginRoot().toString() +
                  QStringLiteral("/organizations/oauth2/v2.0/authorize"));
    const QUrlQuery shown(authorize);
    // The address is percent-encoded inside the query. Decoding it fully gives the plain form that
    // the token request's field is compared with further down.
    const QString redirectURI =
        shown.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    // Only the start is compared, because the listener's port follows the colon and is not known
    // beforehand.
    EXPECT_TRUE(redirectURI.startsWith(QStringLiteral("http://127.0.0.1:")));
    ASSERT_EQ(browser->pages.size(), 1u);
    // The page is the listener's answer to the redirect. Waiting for it takes the task out of the
    // list, so it can be read only once.
    EXPECT_EQ(statusOf(QCoro::waitFor(std::move(browser->pages[0]))), 200)
        << "the listener received the redirect";
    ASSERT_EQ(identity.requests().size(), 1);
    EXPECT_EQ(identity.requests()[0].field(QStringLiteral("code")), QStringLiteral("the-code"));
    // OAuth requires the code exchange to repeat the redirect address of the authorize request, so
    // both must come from the same listener and port.
    EXPECT_EQ(identity.requests()[0].field(QStringLiteral("redirect_uri")), redirectURI);
    // The order counts: tokens are written before the account, and each is written once.
    EXPECT_EQ(keychain->writes, (QStringList{"set microsoft.tokens", "set microsoft.account"}));
    EXPECT_EQ(MicrosoftAccount::fromJson(keychain->items.at(QStringLiteral("microsoft.account"))),
              ana);
    // The first status is the empty one, received before anybody signed in, and the last is Ana
    // without an error. Only the ends are compared, so statuses in between are allowed.
    ASSERT_FALSE(accounts.empty());
    EXPECT_EQ(accounts.front(), MicrosoftAccountStatus{});
    EXPECT_EQ(accounts.back(), (MicrosoftAccountStatus{ana, std::nullopt}));

    // A Teams meeting needs a scope not granted yet: the browser opens again for the consent,
    // and the request goes on with the token it brings.
    identity.scriptTokens(QStringLiteral("access-2"), QStringLiteral("refresh-2"), 3600,
                          QStringLiteral("OnlineMeetings.ReadWrite Calendars.ReadWrite"),
                          idTokenFor(ana));
    graph.reply("POST", QStringLiteral("me/onlineMeetings"),
                ScriptedReply::json(QJsonObject{
                    {QStringLiteral("joinWebUrl"), QStringLiteral("https://teams.example/j/1")}}));
    // The scope list passed with the request is what opens the browser a second time; nothing here
    // calls signIn again. The wait covers the consent, its token request and the Graph call.
    const auto meeting = waitForOutcome(client->post<core::GraphOnlineMeeting>(
        QStringLiteral("me/onlineMeetings"),
        QJsonObject{{QStringLiteral("subject"), QStringLiteral("Sync")}}, {onlineMeetings}));
    ASSERT_FALSE(meeting.error) << "the request was dropped after the consent";

    ASSERT_EQ(browser->opened.size(), 2);
    // The encoded form is kept because the hint is matched as ana%40contoso.com. It carries the
    // signed-in account's address into the consent page.
    const QByteArray consent = browser->opened[1].toEncoded();
    EXPECT_TRUE(consent.contains("OnlineMeetings.ReadWrite"));
    EXPECT_TRUE(consent.contains("login_hint=ana%40contoso.com"));
    // One request exchanged the first code and one the consent's code. A third would mean that the
    // new token had been refreshed needlessly.
    EXPECT_EQ(identity.requests().size(), 2) << "the consent's token is used without a refresh";
    ASSERT_EQ(graph.requests().size(), 1u);
    // Graph sees just one request, already with the consent's token, so "access-1" was never tried
    // for the meeting.
    EXPECT_EQ(graph.requests()[0].header("Authorization"), "Bearer access-2");
    // The granted scope is remembered by the sign-in, so a further meeting would not need another
    // consent.
    EXPECT_TRUE(signIn.auth->missingScopes({onlineMeetings}).isEmpty());
    // Consent leaves the observed status as it was: the same account and no error.
    EXPECT_EQ(accounts.back(), (MicrosoftAccountStatus{ana, std::nullopt}));
}

// The browser is left with a page whatever the answer: a sign-in that ends with an error still
// tells the user so, although the listener goes as soon as the error has been read.
TEST(MicrosoftSignInEndToEnd, ASignInThatEndsWithAnErrorLeavesTheBrowserAPageSayingSo) {
    // The page's text depends on the language, and "Sign-in failed" is matched below, so the test
    // fixes English before the sign-in starts.
    const ScopedEnvironment english{{"LANGUAGE", "en_US"}, {"LANG", "en_US.UTF-8"}};
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    FakeTokenServer identity;
    QTemporaryDir support;
    auto settings = std::make_shared<MapSettings>();
    settings->values[core::MicrosoftConfig::clientIdKey] = QStringLiteral("client-123");
    auto browser = std::make_shared<FakeBrowser>();
    // Decoded, the description reads "<b>Tenant is closed</b>", with each plus sign standing for a
    // space. The markup shows whether the text reaches the page.
    browser->comeBackWith = QStringLiteral(
        "error=server_error&error_description=%3Cb%3ETenant+is+closed%3C%2Fb%3E&state=%state");

    core::MicrosoftSignInSetup setup;
    setup.browser = browser;
    setup.settings = settings;
    setup.network = &network;
    setup.keychain = std::make_shared<FakeKeychain>();
    setup.loginRoot = identity.loginRoot();
    setup.tlsConfiguration = identity.clientConfiguration();
    setup.supportDirectory = support.path();
    const core::MicrosoftSignIn signIn = core::makeMicrosoftSignIn(setup);

    const auto signedIn = waitForOutcome(signIn.auth->signIn());
    // The error joins code and description as "server_error: ..." and keeps the description
    // unchanged, markup included. The caller gets the full text even though the page does not show
    // it.
    EXPECT_EQ(authError(signedIn.error), core::MicrosoftAuthError::server(QStringLiteral(
                                             "server_error: <b>Tenant is closed</b>")));
    ASSERT_EQ(browser->pages.size(), 1u);
    // The page is read after the sign-in has already failed. It arrives only if the listener
    // finishes its answer before going away.
    const QByteArray page = QCoro::waitFor(std::move(browser->pages[0]));
    EXPECT_EQ(statusOf(page), 200);
    EXPECT_TRUE(page.contains("Sign-in failed")) << page.toStdString();
    EXPECT_FALSE(page.contains("Tenant")) << "the page repeats nothing it was sent";
    // An error redirect brings no code, so there is nothing to exchange and the token endpoint is
    // not contacted.
    EXPECT_TRUE(identity.requests().isEmpty());
}

} // namespace
