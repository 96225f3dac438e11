/*
 * Posts refresh requests to a fake token server and checks both sides: what the server received
 * and what the caller gets back. Tests that expect an answer script it first, then call request(),
 * which waits until the network call settles with a value or an error. Where nothing may be sent,
 * the transport error is checked together with the server's empty request list.
 */
#include "RoridoDizi/Microsoft/Auth/TokenEndpoint.h"
#include "platform/foundation/Json.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::JsonError;
using namespace orvo::test;

namespace {

class TokenEndpointTest : public ::testing::Test {
protected:
    // Without this, a proxy configured for the application could take requests meant for the local
    // server.
    TokenEndpointTest() { network.setProxy(QNetworkProxy::NoProxy); }

    QUrl tokenURL() const {
        return QUrl(server.loginRoot().toString() +
                    QStringLiteral("/organizations/oauth2/v2.0/token"));
    }

    // Fills in the fixture's URL and TLS settings where a test passes none. The refresh token
    // holds characters that would damage a form body if sent bare: an unescaped & would start a
    // new field.
    Settled<TokenResponse> request(QUrl url = {},
                                   std::optional<QSslConfiguration> tls = std::nullopt) {
        if (url.isEmpty())
            url = tokenURL();
        return waitForOutcome(
            requestToken(&network, url, QStringLiteral("client"),
                         {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                          {QStringLiteral("refresh_token"), QStringLiteral("r+/=&é")}},
                         {}, tls ? tls : server.clientConfiguration()));
    }

    // Declared before the network manager, so it is destroyed after it and outlives any connection
    // the manager still holds.
    FakeTokenServer server;
    QNetworkAccessManager network;
};

TEST(TokenRequestBody, SortsByNameAndEncodesAllButUnreservedCharacters) {
    // A space becomes %20 rather than a plus sign, and a real plus sign becomes %2B. The é goes
    // out as its two UTF-8 bytes, C3 A9.
    EXPECT_EQ(tokenRequestBody({{QStringLiteral("scope"), QStringLiteral("a b")},
                                {QStringLiteral("code"), QStringLiteral("x+y/z=~-._")},
                                {QStringLiteral("client_id"), QStringLiteral("é")}}),
              QByteArray("client_id=%C3%A9&code=x%2By%2Fz%3D~-._&scope=a%20b"));
}

TEST_F(TokenEndpointTest, APostWithTheClientIdAndTheFormBody) {
    server.scriptTokens(QStringLiteral("a"));
    const auto outcome = request();
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->accessToken, QStringLiteral("a"));
    const auto& sent = server.requests().at(0);
    EXPECT_EQ(sent.body,
              "client_id=client&grant_type=refresh_token&refresh_token=r%2B%2F%3D%26%C3%A9");
    EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
}

TEST_F(TokenEndpointTest, RefusedAnswers) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        MicrosoftAuthError expected;
    };
    // The code before the colon is the body's error member, or http_ and the status when the body
    // is no OAuth error. The text after it is the description, else the body's first line, which
    // is why the pretty-printed body leaves a lone brace. The consent marker in the description
    // outranks the code invalid_client.
    const Case cases[] = {
        {"OAuth error without description takes the body's first line", 400,
         "{\"error\":\"invalid_grant\"}",
         MicrosoftAuthError::server("invalid_grant: {\"error\":\"invalid_grant\"}")},
        {"only the first line of a multi-line body", 400, "{\n  \"error\": \"invalid_grant\"\n}",
         MicrosoftAuthError::server("invalid_grant: {")},
        {"HTML error page", 502, "<html><body>Bad Gateway\n</body></html>",
         MicrosoftAuthError::server("http_502: <html><body>Bad Gateway")},
        {"consent", 400,
         R"({"error":"invalid_client","error_description":"AADSTS65001: The user or administrator has not consented"})",
         MicrosoftAuthError::consentRequired(
             "AADSTS65001: The user or administrator has not consented")},
        {"empty body", 503, "", MicrosoftAuthError::server("http_503: ")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        server.scriptError(test.status, test.body, "text/html");
        EXPECT_EQ(authError(request().error), test.expected);
    }
}

TEST_F(TokenEndpointTest, AMalformedSuccessIsTheJsonReadersError) {
    // With expires_in missing, the 200 status still leads to the reader, whose JsonError reaches
    // the caller unchanged instead of becoming a MicrosoftAuthError.
    server.scriptError(200, R"({"access_token":"a"})");
    EXPECT_TRUE(holds<JsonError>(request().error));
}

TEST_F(TokenEndpointTest, AnOversizedAnswerIsRefused) {
    // Blanks alone would also fail as JSON, so the server kind checked below is what tells the
    // size limit from a parse error.
    server.scriptError(200, QByteArray(TokenResponse::maxBodySize + 10, ' '));
    const auto error = authError(request().error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), MicrosoftAuthError::Kind::server);
}

TEST_F(TokenEndpointTest, PlainHttpGoesNowhereNotEvenToTheLoopbackAddress) {
    // Same host, port and path as the listening server, so the scheme is the only reason left for
    // the request to fail.
    QUrl loopback = tokenURL();
    loopback.setScheme(QStringLiteral("http"));
    for (const QUrl& url : {QUrl(QStringLiteral("http://login.example.com/token")), loopback}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_TRUE(holds<TokenTransportError>(request(url).error));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TokenEndpointTest, AServerWhoseCertificateIsNotTrustedIsSentNothing) {
    server.scriptTokens(QStringLiteral("a"));
    // The default configuration does not carry the fixture's certificate, so the handshake has to
    // fail before the form with its refresh token goes out.
    EXPECT_TRUE(
        holds<TokenTransportError>(request({}, QSslConfiguration::defaultConfiguration()).error));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TokenEndpointTest, ARedirectIsNotFollowed) {
    // The redirect points back at this same server, so following it would show up as a second
    // request.
    server.script({302, "", "text/plain", false, false,
                   "Location: " + server.loginRoot().toEncoded() + "/elsewhere\r\n"});
    const auto error = authError(request().error);
    EXPECT_EQ(error, MicrosoftAuthError::server("http_302: "));
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
