/*
 * Checks how a person's photo is looked up through a cache, then the local contacts, then
 * Microsoft Graph, and how the permission for Graph is asked for and remembered. PhotoWorld joins
 * the service to fake sources that record the addresses they are asked for, so the tests can prove
 * that a source was skipped as well as what came back. Its list of scopes is shared by the scope
 * override and the fake sign-in, so a granted permission becomes visible to the service at once.
 * Tests of overlapping calls start them first, check the state while a gate is closed, and then
 * open it.
 */
#include "Tivani/People/PeoplePhotos.h"

#include "Tivani/People/LocalPersonPhotoFetching.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoError.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/fakes/FakeGate.h"
#include "tests/support/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::app;

namespace orvo::test {
namespace {

using Photo = std::optional<QByteArray>;

// A photo source that answers from a table, counts what it is asked, and can hold its
// answers behind a gate or refuse.
class FakeFetcher : public core::PersonPhotoFetching {
public:
    // Matched exactly, including case and blanks, so an address the service didn't trim finds
    // nothing here.
    QHash<QString, QByteArray> photos;
    // Filled before the gate and before any failure, so requests that hang or fail are counted
    // too.
    QStringList asked;
    // Null means that the answer comes without suspending.
    std::shared_ptr<FakeGate> gate;
    // refused throws the photo error for a lack of permission, broken an ordinary exception. It is
    // read after the gate, so a test has to leave it alone until the held requests have ended.
    enum class Failure { none, refused, broken } failure = Failure::none;

    QCoro::Task<Photo> photo(QString email) override {
        asked.append(email);
        if (gate)
            co_await FakeGate::pass(gate);
        if (failure == Failure::refused)
            throw core::PersonPhotoError::notAllowed();
        if (failure == Failure::broken)
            throw std::runtime_error("network");
        if (photos.contains(email))
            co_return photos.value(email);
        // Having no photo is a normal answer and not an error, which is what allows the service to
        // remember it.
        co_return std::nullopt;
    }
};

class FakeLocalFetcher final : public LocalPersonPhotoFetching {
public:
    // photo() answers even when access is false. A service that forgot to ask hasAccess() first
    // would therefore show up in the list of asked addresses.
    FakeFetcher source;
    bool access = true;
    bool hasAccess() const override { return access; }
    QCoro::Task<Photo> photo(QString email) override { return source.photo(std::move(email)); }
};

// The two sources return different bytes, so comparing a result also tells where it came from.
const QByteArray kLocal = QByteArrayLiteral("local-photo");
const QByteArray kRemote = QByteArrayLiteral("graph-photo");

// The service over a temporary cache, fake sources and in-memory preferences.
struct PhotoWorld {
    PhotoWorld() {
        remote->photos.insert(QStringLiteral("rita@work.example"), kRemote);
        photos.setFetcherOverride(remote);
        // The list is read again on each call, so a test can change scopes after construction. The
        // lambda holds this, so a PhotoWorld has to stay where it was built.
        photos.setGrantedScopesOverride([this] { return scopes; });
    }

    // A cache without files answers without leaving the main thread, so that lookups started
    // together reach the Graph step together.
    void useMemoryCache() {
        cache = std::make_shared<core::PersonPhotoCache>(
            std::nullopt, PeoplePhotos::cacheTimeToLive, PeoplePhotos::cacheMemoryEntries);
        photos.setCache(cache);
    }

    // The outcome holds a value only if the lookup didn't throw, and that value is itself
    // optional. Both layers are flattened here, so an exception and a missing photo look the same;
    // tests that care about the difference inspect the outcome themselves.
    Photo lookup(const QString& email, bool allowRemote = true) {
        return waitForOutcome(photos.photo(email, allowRemote)).value.value_or(std::nullopt);
    }

    // A signed-in account whose sign-in either adds the requested scopes or ends as cancelled,
    // depending on grants.
    PeoplePhotos::Auth auth(bool grants) {
        PeoplePhotos::Auth seam;
        seam.isSignedIn = [] { return true; };
        seam.account = [] {
            return core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@work.example"),
                                          std::nullopt};
        };
        seam.grantedScopes = [this] { return scopes; };
        // The call is counted before it waits, so a second sign-in would be noticed even while the
        // first is held. The captures live in the lambda and not in the coroutine, so the Auth
        // that holds it has to stay alive until the sign-in ends.
        seam.signIn = [this, grants](QStringList extra) -> QCoro::Task<void> {
            ++signIns;
            co_await FakeGate::pass(signInGate);
            if (!grants)
                throw core::MicrosoftAuthError::cancelled();
            scopes += extra;
        };
        return seam;
    }

    QTemporaryDir folder;
    platform::Date now = platform::Date::fromSecondsSince1970(1'800'000'000);
    // Backed by the temporary folder and by the fixed clock above, so entries don't age while a
    // test runs.
    std::shared_ptr<core::PersonPhotoCache> cache = std::make_shared<core::PersonPhotoCache>(
        folder.path(), PeoplePhotos::cacheTimeToLive, PeoplePhotos::cacheMemoryEntries,
        [this] { return now; });
    platform::InMemoryUserDefaults defaults;
    std::shared_ptr<FakeLocalFetcher> local = std::make_shared<FakeLocalFetcher>();
    std::shared_ptr<FakeFetcher> remote = std::make_shared<FakeFetcher>();
    // The unusual capitals are part of the test: Graph lookups have to work with this entry, so
    // scopes must be compared without regard to case.
    QStringList scopes{QStringLiteral("user.readbasic.ALL")};
    std::shared_ptr<FakeGate> signInGate = std::make_shared<FakeGate>();
    int signIns = 0;
    // Stands last because it is built from the cache, the defaults and the local source, which
    // have to be initialised before it. It is also destroyed before them.
    PeoplePhotos photos{cache, defaults, local};
};

class PeoplePhotosTest : public ::testing::Test, public PhotoWorld {};

TEST_F(PeoplePhotosTest, SourcesAreAskedInOrderCacheThenContactsThenGraph) {
    // arrange prepares a fresh world, and the two counts say how often the contacts and Graph may
    // be asked. A count of 0 proves that the lookup stopped earlier or skipped that source.
    struct Case {
        const char* what;
        std::function<void(PhotoWorld&)> arrange;
        QString email;
        bool allowRemote;
        Photo expected;
        int localAsked;
        int remoteAsked;
    } cases[] = {
        {"a cached photo answers at once, even without remote",
         [](auto& t) { t.cache->store(QByteArray("cached"), QStringLiteral("rita@work.example")); },
         QStringLiteral("rita@work.example"), false, QByteArray("cached"), 0, 0},
        {"a contact's photo comes before Graph",
         [](auto& t) {
             // The photo is stored under the clean address while the lookup passes one with blanks
             // and a tab around it, so the hit depends on trimming.
             t.local->source.photos.insert(QStringLiteral("rita@work.example"), kLocal);
         },
         QStringLiteral("  rita@work.example\t"), true, kLocal, 1, 0},
        {"a remembered absence still asks the contacts",
         [](auto& t) {
             // Storing an empty photo records an absence. It holds Graph back but not the
             // contacts.
             t.cache->store(std::nullopt, QStringLiteral("rita@work.example"));
             t.local->source.photos.insert(QStringLiteral("rita@work.example"), kLocal);
         },
         QStringLiteral("rita@work.example"), true, kLocal, 1, 0},
        {"a remembered absence never reaches Graph",
         [](auto& t) { t.cache->store(std::nullopt, QStringLiteral("rita@work.example")); },
         QStringLiteral("rita@work.example"), true, std::nullopt, 1, 0},
        {"Graph last", [](auto&) {}, QStringLiteral("rita@work.example"), true, kRemote, 1, 1},
        {"Graph not allowed by the caller", [](auto&) {}, QStringLiteral("rita@work.example"),
         false, std::nullopt, 1, 0},
        {"Graph without the permission", [](auto& t) { t.scopes.clear(); },
         QStringLiteral("rita@work.example"), true, std::nullopt, 1, 0},
        {"no contacts access: nothing asked there", [](auto& t) { t.local->access = false; },
         QStringLiteral("rita@work.example"), true, kRemote, 0, 1},
        {"not an address: nobody asked", [](auto&) {}, QStringLiteral("rita"), true, std::nullopt,
         0, 0},
    };
    for (const Case& c : cases) {
        // The fixture's own world is left unused, because cached photos and counts from one case
        // would spoil the next.
        PhotoWorld fresh;
        c.arrange(fresh);
        EXPECT_EQ(fresh.lookup(c.email, c.allowRemote), c.expected) << c.what;
        EXPECT_EQ(fresh.local->source.asked.size(), c.localAsked) << c.what;
        EXPECT_EQ(fresh.remote->asked.size(), c.remoteAsked) << c.what;
        for (const QString& asked : fresh.local->source.asked + fresh.remote->asked)
            EXPECT_EQ(asked, asked.trimmed()) << c.what;
    }
}

TEST_F(PeoplePhotosTest, APhotoFoundIsCachedAndAnAbsenceInGraphIsRemembered) {
    local->source.photos.insert(QStringLiteral("ana@work.example"), kLocal);
    EXPECT_EQ(lookup(QStringLiteral("ana@work.example")), kLocal);
    // The photo was stored under the lower-case address and is found under ANA, so the cache key
    // ignores case.
    EXPECT_EQ(cache->memoryLookup(QStringLiteral("ANA@work.example")),
              core::PersonPhotoCache::Lookup::hit(kLocal));

    // The first lookup asks both sources and finds nothing; the repeat must reach neither of them.
    EXPECT_EQ(lookup(QStringLiteral("nobody@work.example")), std::nullopt);
    EXPECT_EQ(lookup(QStringLiteral("nobody@work.example")), std::nullopt);
    // Ana's photo came from the contacts, so this single request belongs to the unknown address.
    EXPECT_EQ(remote->asked.size(), 1); // the absence answers the second time
    EXPECT_EQ(local->source.asked.count(QStringLiteral("nobody@work.example")), 1);
}

TEST_F(PeoplePhotosTest, ConcurrentLookupsOfOneAddressShareOneGraphRequest) {
    useMemoryCache();
    remote->gate = std::make_shared<FakeGate>();
    // settle() starts the lookup without waiting for its end, so both are under way before the
    // gate opens.
    auto first = settle(photos.photo(QStringLiteral("rita@work.example"), true));
    auto second = settle(photos.photo(QStringLiteral("rita@work.example"), true));
    // One request waiting at the gate for two lookups shows that the second joined the first. The
    // total of 1 at the end confirms that no other followed later.
    ASSERT_TRUE(processEventsUntil([&] { return remote->gate->waiting() == 1; }));
    remote->gate->open();

    EXPECT_EQ(QCoro::waitFor(std::move(first)).value, Photo(kRemote));
    EXPECT_EQ(QCoro::waitFor(std::move(second)).value, Photo(kRemote));
    EXPECT_EQ(remote->asked.size(), 1);
}

// The shared request takes itself off the list when it ends, failed or not, so a lookup
// after it asks again instead of getting its stale answer.
TEST_F(PeoplePhotosTest, AFinishedGraphRequestIsNotSharedAnyMore) {
    useMemoryCache();
    remote->gate = std::make_shared<FakeGate>();
    remote->failure = FakeFetcher::Failure::broken;
    auto first = settle(photos.photo(QStringLiteral("rita@work.example"), true));
    auto second = settle(photos.photo(QStringLiteral("rita@work.example"), true));
    ASSERT_TRUE(processEventsUntil([&] { return remote->gate->waiting() == 1; }));
    remote->gate->open();
    // The outer optional is filled and the inner one empty: the network error has become a lookup
    // without a photo, and neither caller sees an exception.
    EXPECT_EQ(QCoro::waitFor(std::move(first)).value, std::make_optional(Photo()));
    EXPECT_EQ(QCoro::waitFor(std::move(second)).value, std::make_optional(Photo()));

    // Changed after both lookups have ended, because the fake reads it behind the gate. The gate
    // stays open, so the next request runs straight through.
    remote->failure = FakeFetcher::Failure::none;
    // Getting the photo now also shows that the failure wasn't stored as an absence. The count of
    // 2 is the shared request plus this one.
    EXPECT_EQ(lookup(QStringLiteral("rita@work.example")), kRemote);
    EXPECT_EQ(remote->asked.size(), 2);
}

TEST_F(PeoplePhotosTest, AGraphRefusalStopsGraphForTheRunUntilAskingAgain) {
    remote->failure = FakeFetcher::Failure::refused;
    EXPECT_EQ(lookup(QStringLiteral("rita@work.example")), std::nullopt);
    // Graph would answer from here on, yet the second lookup must still come back empty without
    // asking it, which keeps the count at 1.
    remote->failure = FakeFetcher::Failure::none;
    EXPECT_EQ(lookup(QStringLiteral("rita@work.example")), std::nullopt);
    EXPECT_EQ(remote->asked.size(), 1);

    // Lifts the stop. The photo then arrives, so the refusal can't have been cached as an absence
    // of this address.
    photos.allowAskingAgain();
    EXPECT_EQ(lookup(QStringLiteral("rita@work.example")), kRemote);
}

TEST_F(PeoplePhotosTest, ContactsAreAskedOnceAnAddressButAgainOnceAccessComes) {
    // A lookup without access must not mark the address as asked. Of the three lookups the first
    // is skipped, the second asks and the third relies on that answer, which gives a count of 1.
    local->access = false;
    (void)lookup(QStringLiteral("ana@home.example"), false);
    local->access = true;
    (void)lookup(QStringLiteral("ana@home.example"), false);
    (void)lookup(QStringLiteral("ana@home.example"), false);
    EXPECT_EQ(local->source.asked.size(), 1);
}

TEST_F(PeoplePhotosTest, AGrantedPermissionReloadsAvatarsAndLiftsTheBlock) {
    // An empty override makes the service take its scopes from the sign-in set below. Clearing the
    // list takes away the permission the fixture starts with.
    photos.setGrantedScopesOverride({});
    scopes.clear();
    photos.setAuth(auth(true));
    EXPECT_FALSE(photos.hasPermission());

    auto request = settle(photos.requestPermission());
    // The request has run up to the closed gate by now, so it counts as under way before any event
    // is pumped.
    EXPECT_TRUE(photos.isRequestingPermission());
    // This call must end without a sign-in of its own, which the count of 1 below confirms.
    auto ignored = settle(photos.requestPermission()); // a second press while one runs
    signInGate->open();
    QCoro::waitFor(std::move(request));
    QCoro::waitFor(std::move(ignored));

    EXPECT_EQ(signIns, 1);
    EXPECT_TRUE(photos.hasPermission());
    EXPECT_FALSE(photos.isDeclined());
    EXPECT_FALSE(photos.isRequestingPermission());
    // The generation started at 0 and moved once, although the request was made twice.
    EXPECT_EQ(photos.generation(), 1);
}

TEST_F(PeoplePhotosTest, ARefusedPermissionIsRememberedAcrossRunsUntilAskingAgain) {
    photos.setGrantedScopesOverride({});
    scopes.clear();
    photos.setAuth(auth(false));
    // Opened in advance, so the sign-in doesn't wait and goes straight to its cancellation.
    signInGate->open();
    QCoro::waitFor(settle(photos.requestPermission()));

    EXPECT_TRUE(photos.isDeclined());
    // A second service over the same defaults stands for the next run of the application. It reads
    // the refusal from there, as nothing else connects the two.
    EXPECT_TRUE(PeoplePhotos(cache, defaults, local).isDeclined());

    photos.allowAskingAgain();
    EXPECT_FALSE(photos.isDeclined());
    EXPECT_FALSE(PeoplePhotos(cache, defaults, local).isDeclined());
    // The refused request and the asking again together move the generation from 0 to 2. The
    // temporary services above have no part in it.
    EXPECT_EQ(photos.generation(), 2);
}

TEST_F(PeoplePhotosTest, WithoutASignInThereIsNothingToRequest) {
    // The fixture sets no Auth, so the request has nothing to call. It must end quietly, without
    // counting as declined and without a new generation.
    QCoro::waitFor(settle(photos.requestPermission()));
    EXPECT_EQ(photos.generation(), 0);
    EXPECT_FALSE(photos.isDeclined());
}

TEST(PeoplePhotos, SameOrganisationIsTheSameDomainButNotAPublicOne) {
    struct Case {
        const char* email;
        std::optional<QString> account;
        bool same;
    } cases[] = {
        {"rita@work.example", QStringLiteral("me@work.example"), true},
        {" Rita@WORK.example ", QStringLiteral("me@work.example"), true},
        {"rita@mail.work.example", QStringLiteral("me@work.example"), false},
        {"rita@gmail.com", QStringLiteral("me@gmail.com"), false},
        {"rita@work.example", QStringLiteral("me@x@work.example"), false},
        {"rita@", QStringLiteral("me@work.example"), false},
        {"rita@work.example", std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeoplePhotos::isSameOrganization(QString::fromUtf8(c.email), c.account), c.same)
            << c.email;
    // Pins the size of the list, so adding or removing a public domain has to be confirmed here.
    EXPECT_EQ(PeoplePhotos::publicMailDomains().size(), 16);
}

} // namespace
} // namespace orvo::test
