// The updater's feed: believed only when its signature verifies, read only when it is small,
// fetched only from its own server; and the answers a check gives the user.
#include "Tivani/Settings/AboutSettingsView.h"
#include "Tivani/Settings/AutomaticUpdatesModel.h"
#include "Tivani/Settings/FeedAutoUpdater.h"
#include "Tivani/Settings/UpdateFeed.h"
#include "Tivani/Settings/UpdatePresenting.h"
#include "tests/fakes/FakeGraphServer.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QNetworkAccessManager>

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::app {
namespace {

// An Ed25519 key pair made for the test run.
class TestKey {
public:
    // The pointer owns the key and releases it through OpenSSL's own free function; the private
    // half is used only inside sign.
    TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    QByteArray publicKey() const {
        QByteArray raw(32, '\0');
        // Goes in as the room in the buffer and comes back as the bytes written; a raw Ed25519
        // public key is exactly 32 bytes.
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                    &size);
        return raw;
    }
    // Base64, as the signature file holds it.
    QByteArray sign(const QByteArray& data) const {
        // An Ed25519 signature is always 64 bytes, so the buffer needs no size query first.
        QByteArray signature(64, '\0');
        size_t size = 64;
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                               &EVP_MD_CTX_free);
        // No digest is named because Ed25519 does its own hashing and OpenSSL rejects one here.
        // For the same reason the data is signed in a single call and not fed in pieces.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size()));
        return signature.toBase64();
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// One key for the whole run, made on first use, so signatures made in the case tables match the
// public key handed to the updater.
const TestKey& maker() {
    static const TestKey key;
    return key;
}

// The same arguments give the same bytes, so a body and the data signed for it may come from two
// separate calls and still match.
QByteArray feed(const char* version, const char* page = "https://mavelin.com/agenda") {
    return QStringLiteral(R"({"version": "%1", "page": "%2"})")
        .arg(QLatin1String(version), QLatin1String(page))
        .toUtf8();
}

TEST(UpdateFeed, OnlyASignedSmallFeedWithAnHttpsPageIsBelieved) {
    const QByteArray good = feed("1.6.0");
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray signature;
        bool believed;
    };
    // Its signatures are well formed but belong to a key other than the one the verifier is given.
    const TestKey stranger;
    // The padding alone is as long as the limit, so the whole exceeds it by the length of the
    // feed. Trailing blanks leave the JSON valid and the signature covers them, so size is the
    // only ground for refusal.
    const QByteArray oversize = feed("1.6.0") + QByteArray(UpdateFeed::maximumSize, ' ');
    // Each refused case spoils one thing. The http page and the version "soon" are signed over
    // their own bytes, so they are turned down for what they say and not for their signature.
    const Case cases[] = {
        {"signed", good, maker().sign(good), true},
        {"signed by someone else", good, stranger.sign(good), false},
        {"one byte changed after signing", feed("1.6.1"), maker().sign(good), false},
        {"no signature", good, {}, false},
        {"too long, even signed", oversize, maker().sign(oversize), false},
        {"plain http page", feed("1.6.0", "http://mavelin.com/agenda"),
         maker().sign(feed("1.6.0", "http://mavelin.com/agenda")), false},
        {"version that is no version", feed("soon"), maker().sign(feed("soon")), false},
    };
    for (const Case& each : cases) {
        if (each.believed) {
            const UpdateFeedEntry entry =
                UpdateFeed::verified(each.body, each.signature, maker().publicKey());
            EXPECT_EQ(entry.version, QStringLiteral("1.6.0")) << each.name;
            EXPECT_EQ(entry.page, QUrl(QStringLiteral("https://mavelin.com/agenda"))) << each.name;
        } else {
            // Refusal is an exception of this type, not an empty entry, so a caller cannot go on
            // with a half-filled result.
            EXPECT_THROW(UpdateFeed::verified(each.body, each.signature, maker().publicKey()),
                         UpdateFeedError)
                << each.name;
        }
    }
}

TEST(UpdateFeed, NewerComparesNumberByNumber) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    // Parts compare as numbers: 1.10 beats 1.9 although it sorts lower as text, and 2 beats
    // 1.99.99 on the first part. A missing part counts as zero, so 1.5.0 is not newer than 1.5
    // while 1.5.1 is. The candidate with a suffix, 1.6-beta, is not newer than 1.5 either.
    const Case cases[] = {
        {"1.10", "1.9", true},   {"1.5.1", "1.5", true}, {"1.5.0", "1.5", false},
        {"1.4.9", "1.5", false}, {"2", "1.99.99", true}, {"1.6-beta", "1.5", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(UpdateFeed::isNewer(QString::fromLatin1(each.candidate),
                                      QString::fromLatin1(each.current)),
                  each.newer)
            << each.candidate << " against " << each.current;
}

// Turns each call into one line of text, in order. Tests compare the whole list, so a second or
// unexpected message fails just as a missing one does. The failure's wording and the page of a
// notification are left out and therefore not pinned by the tests.
class RecordingPresenter final : public UpdatePresenting {
public:
    void showUnavailable(const QUrl& page) override { said << "unavailable " + page.toString(); }
    void showUpToDate(const QString& version) override { said << "up to date " + version; }
    void showNewVersion(const QString& version, const QUrl& page) override {
        said << "new " + version + " " + page.toString();
    }
    void notifyNewVersion(const QString& version, const QUrl&) override {
        said << "notified " + version;
    }
    void showFailure(const QString&) override { said << QStringLiteral("failure"); }
    QStringList said;
};

struct Updater : ::testing::Test {
    test::FakeGraphServer server;
    QNetworkAccessManager network;
    platform::InMemoryUserDefaults defaults;
    RecordingPresenter presenter;

    // The services carry plain pointers to the fixture's fields, so the updater must be gone
    // before the fixture is; the tests keep it in a local variable. Passing no feed gives the
    // unconfigured updater.
    std::unique_ptr<FeedAutoUpdater> make(std::optional<FeedAutoUpdater::Feed> feed) {
        FeedAutoUpdater::Services services;
        services.network = &network;
        services.defaults = &defaults;
        services.presenter = &presenter;
        // The version the served feeds are measured against: 1.6.0 is newer, 1.4.0 is older.
        services.currentVersion = QStringLiteral("1.5.1");
        services.downloadPage = QUrl(QStringLiteral("https://mavelin.com/agenda"));
        services.tls = server.clientConfiguration();
        return std::make_unique<FeedAutoUpdater>(std::move(services), std::move(feed));
    }

    // Pairs the address with the maker's public key, so only what the maker signed can verify.
    FeedAutoUpdater::Feed localFeed() const {
        return {QUrl(server.baseURL().toString() + QStringLiteral("/feed.json")),
                maker().publicKey()};
    }

    // The signature is fetched separately, from the feed's own name with ".sig" added, so both
    // replies have to be in place before a check starts.
    void serve(const QByteArray& body, const QByteArray& signature) {
        server.reply("GET", QStringLiteral("feed.json"), test::ScriptedReply{200, body, {}});
        server.reply("GET", QStringLiteral("feed.json.sig"),
                     test::ScriptedReply{200, signature, {}});
    }
};

TEST_F(Updater, ACheckAgainstTheLocalFeedSaysWhatItFound) {
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray signature;
        const char* said;
    };
    // The last case offers 9.0.0 with the signature made for 1.6.0. It would count as newer than
    // 1.5.1, yet the user hears only of a failure, so an unverified version is not announced.
    const Case cases[] = {
        {"newer", feed("1.6.0"), maker().sign(feed("1.6.0")),
         "new 1.6.0 https://mavelin.com/agenda"},
        {"older", feed("1.4.0"), maker().sign(feed("1.4.0")), "up to date 1.5.1"},
        {"bad signature", feed("9.0.0"), maker().sign(feed("1.6.0")), "failure"},
    };
    for (const Case& each : cases) {
        server.clearReplies();
        serve(each.body, each.signature);
        presenter.said.clear();
        auto updater = make(localFeed());
        // The check is a coroutine; waitFor runs the event loop until it finishes, so the
        // presenter has its answer before the comparison. The true marks a check the user asked
        // for, which also reports "up to date" and failures.
        QCoro::waitFor(updater->check(true));
        EXPECT_EQ(presenter.said, QStringList{QString::fromLatin1(each.said)}) << each.name;
    }
}

TEST_F(Updater, AnOversizeFeedOrARedirectToAnotherHostIsAFailure) {
    // One byte past the limit.
    server.reply("GET", QStringLiteral("feed.json"),
                 test::ScriptedReply{200, QByteArray(UpdateFeed::maximumSize + 1, ' '), {}});
    auto updater = make(localFeed());
    QCoro::waitFor(updater->check(true));
    EXPECT_EQ(presenter.said, QStringList{QStringLiteral("failure")});

    // The same server under another name, serving a good feed there.
    server.clearReplies();
    presenter.said.clear();
    // A valid signature waits at the usual place, so a missing signature cannot be what makes this
    // check fail.
    server.reply("GET", QStringLiteral("feed.json.sig"),
                 test::ScriptedReply{200, maker().sign(feed("1.6.0")), {}});
    const QByteArray elsewhere = QStringLiteral("https://localhost:%1/v1.0/moved.json")
                                     .arg(server.baseURL().port())
                                     .toUtf8();
    server.reply("GET", QStringLiteral("feed.json"),
                 test::ScriptedReply::empty(302).withHeader("Location", elsewhere));
    server.reply("GET", QStringLiteral("moved.json"), test::ScriptedReply{200, feed("1.6.0"), {}});
    QCoro::waitFor(updater->check(true));
    EXPECT_EQ(presenter.said, QStringList{QStringLiteral("failure")});
    // The feed behind the redirect matches the signature and would be believed. That it was not
    // even requested shows the redirect is refused before it is followed, not after its answer is
    // read.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("moved.json")).empty());
}

TEST_F(Updater, TheDailyCheckSpeaksOnlyOfANewerVersion) {
    serve(feed("1.4.0"), maker().sign(feed("1.4.0")));
    auto updater = make(localFeed());
    // With false the check runs unasked: an older version, which an asked check answers with "up
    // to date", passes in silence.
    QCoro::waitFor(updater->check(false));
    EXPECT_TRUE(presenter.said.isEmpty());
    server.clearReplies();
    serve(feed("1.6.0"), maker().sign(feed("1.6.0")));
    QCoro::waitFor(updater->check(false));
    // A newer version arrives as a notification here, where the asked check showed "new 1.6.0"
    // with its page.
    EXPECT_EQ(presenter.said, QStringList{QStringLiteral("notified 1.6.0")});
}

TEST_F(Updater, UnconfiguredItNamesTheDownloadPageAndOffersNoSwitch) {
    auto updater = make(std::nullopt);
    // No event loop runs between this call and the comparison, so without a feed the answer is
    // given before the call returns.
    updater->checkForUpdates();
    EXPECT_EQ(presenter.said, QStringList{QStringLiteral("unavailable https://mavelin.com/agenda")});
    EXPECT_TRUE(server.requests().empty());
    // With no feed to check there is no model, which is how the page knows to leave the switch
    // out.
    EXPECT_FALSE(AutomaticUpdatesModel::make(updater.get()));
    // Turning the flag on has no effect without a feed; it reads back as off.
    updater->setAutomaticallyChecks(true);
    EXPECT_FALSE(updater->automaticallyChecks());
    // In a test run nothing is ever built in.
    EXPECT_FALSE(FeedAutoUpdater::compiledIn());
}

TEST_F(Updater, TheAboutSwitchShowsTheFlagAsTheUpdaterKeepsIt) {
    auto updater = make(localFeed());
    auto model = AutomaticUpdatesModel::make(updater.get());
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->isOn());
    model->set(true);
    EXPECT_TRUE(model->isOn());
    EXPECT_TRUE(defaults.boolean(FeedAutoUpdater::automaticKey));
    // Changes the stored flag behind the model's back; reload is what brings the model in line
    // with it again.
    defaults.set(false, FeedAutoUpdater::automaticKey);
    model->reload();
    EXPECT_FALSE(model->isOn());
}

} // namespace
} // namespace orvo::app
