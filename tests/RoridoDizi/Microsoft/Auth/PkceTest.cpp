/*
 * Draws verifiers and derives their challenges, checking length and alphabet, then pins the hash
 * and the encoding to known values and swaps in random sources that fail.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/Pkce.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace orvo::core;

namespace {

TEST(Pkce, TheVerifierIs64UrlSafeCharactersAndItsChallenge43) {
    const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (int round = 0; round < 20; ++round) {
        const QString verifier = makeCodeVerifier();
        // 48 random bytes make 48 * 8 / 6 = 64 characters with no padding; the 32-byte hash makes
        // 43 once its single padding sign is dropped.
        EXPECT_EQ(verifier.size(), 64);
        EXPECT_TRUE(urlSafe.match(verifier).hasMatch()) << verifier.toStdString();
        const QString challenge = codeChallenge(verifier);
        EXPECT_EQ(challenge.size(), 43);
        EXPECT_TRUE(urlSafe.match(challenge).hasMatch());
    }
    EXPECT_NE(makeCodeVerifier(), makeCodeVerifier());
}

TEST(Pkce, TheChallengeIsTheUrlSafeSha256OfTheVerifier) {
    // The worked example of the proof-key standard.
    EXPECT_EQ(codeChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // The bits of fb ff fe split into 62, 63, 63, 62, the two values whose characters differ from
    // ordinary Base64.
    EXPECT_EQ(base64URL(QByteArray("\xfb\xff\xfe", 3)), QStringLiteral("-__-"));
    EXPECT_EQ(base64URL(QByteArray("a")), QStringLiteral("YQ"));
}

TEST(Pkce, NoSecureRandomBytesMeansNoVerifier) {
    const SecureRandomSource none = [](qsizetype) { return std::optional<QByteArray>(); };
    // A source that gives 8 bytes whatever it was asked for must count as a failure, just like one
    // that gives none.
    const SecureRandomSource tooShort = [](qsizetype) { return std::optional(QByteArray(8, 'x')); };
    EXPECT_THROW(makeCodeVerifier(none), MicrosoftAuthError);
    EXPECT_THROW(makeCodeVerifier(tooShort), MicrosoftAuthError);
    EXPECT_EQ(systemSecureRandomBytes(48)->size(), 48);
}

} // namespace
