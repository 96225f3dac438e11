/*
 * Follows one subscriber of accountObservable over a MicrosoftAuth: the status it gets on
 * subscribing, then those of a sign-in, a sign-out, a refused sign-out, a disposal and an auth
 * object that is gone. The tests record statuses and completion in the fixture's members, drive
 * the auth object directly and compare the record.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccountObservable.h"

#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"

using orvo::core::accountObservable;
using orvo::core::MicrosoftAccountStatus;
using orvo::platform::KeychainError;
using namespace orvo::test;

namespace {

class AccountObservableTest : public MicrosoftAuthFixture {
protected:
    orvo::platform::rx::Disposable record(orvo::core::MicrosoftAuth* auth) {
        return accountObservable(auth).subscribe(
            [this](const MicrosoftAccountStatus& status) { seen.push_back(status); }, {},
            [this] { completed = true; });
    }

    // The accounts of the values seen, in order, equal neighbours merged as the page does.
    std::vector<std::optional<orvo::core::MicrosoftAccount>> accountsSeen() const {
        // The values none, ana, ana, none come out as none, ana, none, so a status that differs
        // from the last just in its error adds nothing.
        std::vector<std::optional<orvo::core::MicrosoftAccount>> accounts;
        for (const MicrosoftAccountStatus& status : seen) {
            if (accounts.empty() || accounts.back() != status.account)
                accounts.push_back(status.account);
        }
        return accounts;
    }

    std::vector<MicrosoftAccountStatus> seen;
    bool completed = false;
};

TEST_F(AccountObservableTest, TheCurrentAccountFirstThenEverySignInAndSignOut) {
    auto auth = makeAuth();
    const auto subscription = record(auth.get());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], MicrosoftAccountStatus{});

    signIn(*auth, ana);
    auth->signOut();

    EXPECT_EQ(accountsSeen(), (std::vector<std::optional<orvo::core::MicrosoftAccount>>{
                                  std::nullopt, ana, std::nullopt}));
    EXPECT_EQ(seen.back(), MicrosoftAccountStatus{});
    EXPECT_FALSE(completed);
}

TEST_F(AccountObservableTest, ASignOutTheKeyringRefusesShowsItsErrorUntilItIsFinished) {
    auto auth = makeAuth();
    signIn(*auth, ana);
    const auto subscription = record(auth.get());
    // Set after the sign-in, because that writes the same item and would fail too.
    keychain->writeFailures[QStringLiteral("microsoft.tokens")] = KeychainError::Reason::locked;

    auth->signOut();
    const KeychainError locked(KeychainError::Operation::remove, KeychainError::Reason::locked);
    // The account is already gone while the error stays: the sign-out counts at once, even though
    // the keyring still holds the items.
    EXPECT_EQ(seen.back(), (MicrosoftAccountStatus{std::nullopt, locked}));

    keychain->writeFailures.clear();
    auth->retryKeyring();
    EXPECT_EQ(seen.back(), MicrosoftAccountStatus{});
}

TEST_F(AccountObservableTest, ADisposedSubscriptionHearsNothingMore) {
    auto auth = makeAuth();
    auto subscription = record(auth.get());
    subscription.dispose();
    // A second dispose must do no harm.
    subscription.dispose();
    signIn(*auth, ana);
    // The one value is the status given on subscribing.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AccountObservableTest, ASubscriptionAfterTheSignInIsGoneCompletesWithoutAValue) {
    auto auth = makeAuth();
    // Built while the auth object lives but subscribed to after its end, so the stream has to
    // notice that the object behind its pointer is gone.
    const auto stream = accountObservable(auth.get());
    auth.reset();
    const auto subscription =
        stream.subscribe([this](const MicrosoftAccountStatus& status) { seen.push_back(status); },
                         {}, [this] { completed = true; });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(completed);
}

} // namespace
