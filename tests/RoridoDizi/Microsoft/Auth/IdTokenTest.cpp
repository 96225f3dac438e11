/*
 * Checks how an account is read from the claims, the middle part of an ID token. makeIdToken()
 * wraps chosen claims into a token and accountFromIdToken() unpacks them again, giving nothing
 * when the token or its claims cannot be used. The tests cover the choice of claims, the decoding
 * and broken tokens.
 */
#include "RoridoDizi/Microsoft/Auth/IdToken.h"
#include "tests/fakes/FakeTokenServer.h"

#include <gtest/gtest.h>

using orvo::core::accountFromIdToken;
using orvo::core::MicrosoftAccount;
using orvo::test::makeIdToken;

namespace {

TEST(IdToken, ClaimsGiveTheAccount) {
    struct Case {
        const char* name;
        QByteArray claims;
        std::optional<MicrosoftAccount> expected;
    };
    const Case cases[] = {
        {"all claims", R"({"name":"Ana","preferred_username":"ana@x.com","tid":"t1"})",
         MicrosoftAccount{"Ana", "ana@x.com", QStringLiteral("t1")}},
        {"e-mail without name", R"({"email":"ana@x.com"})",
         MicrosoftAccount{"ana@x.com", "ana@x.com", std::nullopt}},
        {"a number where the username should be",
         R"({"preferred_username":5,"email":"e@x.com","upn":"u@x.com"})",
         MicrosoftAccount{"e@x.com", "e@x.com", std::nullopt}},
        {"upn last", R"({"upn":"u@x.com","name":"U","tid":7})",
         MicrosoftAccount{"U", "u@x.com", std::nullopt}},
        {"no e-mail at all", R"({"name":"Ana"})", std::nullopt},
        {"claims are no object", R"(["ana@x.com"])", std::nullopt},
        {"claims are no JSON", "preferred_username", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(accountFromIdToken(makeIdToken(test.claims)), test.expected);
    }
}

TEST(IdToken, UnpaddedUrlSafeClaimsDecode) {
    // "?>" and "~" make "-" and "_" appear in the claims part; its length needs padding.
    const QByteArray claims = R"({"name":"a?>~","email":"x@y.z"})";
    const QString token = makeIdToken(claims);
    const QString claimsPart = token.split(u'.').at(1);
    // This and the next check guard the test itself: other claims might encode without these
    // characters or without needing padding, and it would then prove nothing.
    ASSERT_TRUE(claimsPart.contains(u'_') || claimsPart.contains(u'-'));
    ASSERT_NE(claimsPart.size() % 4, 0);
    EXPECT_EQ(accountFromIdToken(token)->name, QStringLiteral("a?>~"));
}

TEST(IdToken, MalformedTokensGiveNoAccount) {
    const QString valid = makeIdToken(R"({"email":"x@y.z"})");
    const QString cases[] = {
        QString(),
        QStringLiteral("only-one-piece"),
        QStringLiteral("header.%%%.sig"),
        QStringLiteral("header.YQ.sig"), // "a": not JSON
        QStringLiteral("h.") + QString(40 * 1024, u'A') + QStringLiteral(".s"),
    };
    for (const QString& token : cases)
        EXPECT_FALSE(accountFromIdToken(token)) << token.left(40).toStdString();
    // Builds header..claims; once the empty piece is dropped, the claims are second again.
    EXPECT_TRUE(accountFromIdToken(valid.section(u'.', 0, 0) + QStringLiteral("..") +
                                   valid.section(u'.', 1, 1)))
        << "empty pieces are dropped";
}

} // namespace
