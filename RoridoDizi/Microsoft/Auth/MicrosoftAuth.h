#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "RoridoDizi/ChangeBroadcaster.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftSessionState.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftTokens.h"
#include "RoridoDizi/Microsoft/Auth/SecureRandom.h"
#include "RoridoDizi/Microsoft/Auth/WebAuthenticating.h"
#include "platform/async/Cancellation.h"
#include "platform/async/SharedTask.h"
#include "platform/foundation/Date.h"
#include "platform/keychain/KeychainError.h"
#include "platform/keychain/SecureStore.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvo::core {

// The connection to the Microsoft identity platform: the signed-in account and its token set,
// kept in the keyring, obtained by an interactive authorisation-code sign-in with PKCE in the
// user's browser, and renewed with the refresh token.
//
// One instance lives for the whole process, on the main thread. At most one interactive
// sign-in and one refresh run at a time; later callers join the one in flight and share its
// result or its error. Tokens are never logged, shown or written anywhere but the keyring.
class MicrosoftAuth : public QObject {
    Q_OBJECT

public:
    static inline const QString tokensKey = QStringLiteral("microsoft.tokens");
    static inline const QString accountKey = QStringLiteral("microsoft.account");
    // A token is served from memory only while it stays valid for longer than this.
    static constexpr double refreshMarginSeconds = 120;

    using AccountHandler = std::function<void(const std::optional<MicrosoftAccount>&)>;

    struct Services {
        std::shared_ptr<platform::SecureStore> store;
        // Used for the token endpoint only.
        QNetworkAccessManager* network = nullptr;
        // The TLS settings of the token requests; the system's when none.
        std::optional<QSslConfiguration> tlsConfiguration;
        std::shared_ptr<WebAuthenticating> webAuthenticator;
        std::shared_ptr<const MicrosoftConfig> config;
        // Where a sign-out that the keyring could not finish is remembered until it is
        // finished: a marker that holds nothing but its name. None remembers it for this run.
        std::optional<QString> pendingSignOutFile;
        std::function<platform::Date()> now = &platform::Date::now;
        SecureRandomSource randomBytes = &systemSecureRandomBytes;
    };

    // Reads the stored session at once: a user signed in before a restart starts signed in,
    // and no one is told.
    explicit MicrosoftAuth(Services services, QObject* parent = nullptr);
    ~MicrosoftAuth() override;

    const MicrosoftSessionState& state() const { return state_; }
    const std::optional<MicrosoftAccount>& account() const { return account_; }
    bool isSignedIn() const { return account_.has_value() && tokens_.has_value(); }
    // The scopes of the held token set; empty when none is held.
    QStringList grantedScopes() const;
    // Of `scopes`, in order, those not granted (compared ignoring case).
    QStringList missingScopes(const QStringList& scopes) const;

    // The failure of the last keyring write; none after a successful one.
    const std::optional<platform::KeychainError>& storageError() const { return storageError_; }
    // Its text for the user, in the language chosen at this call.
    std::optional<QString> storageErrorDescription() const;

    // True while the stored session could not be read because the keyring was locked or did
    // not answer. Nothing is removed meanwhile: the items stay for the next read.
    bool isWaitingForKeyring() const { return waitingForKeyring_; }
    // Reads the stored session again if the keyring could not be read before and nothing was
    // signed in since; a session found now is held and announced. True when a session was
    // adopted.
    bool reloadStoredSessionIfWaiting();

    // True while the stored items of a sign-out are still in the keyring because it refused
    // to remove them (locked, most often). Until they are gone the session is never read back,
    // not even after a restart, and storageError() tells why.
    bool isSignOutPending() const { return signOutPending_; }
    // Finishes a pending sign-out, then reads the stored session if it could not be read
    // before. The application calls it when the keyring may have been unlocked (the accounts
    // page opens, the screen unlocks); token requests and sign-ins call it too, and while a
    // sign-out is pending it runs every `keyringRetryInterval` as well.
    void retryKeyring();
    static constexpr std::chrono::seconds keyringRetryInterval{30};

    // Runs the interactive sign-in, or joins the one in flight; a caller that needs scopes the
    // joined sign-in did not obtain starts another one after it. Returns the account.
    QCoro::Task<MicrosoftAccount> signIn(QStringList extraScopes = {});
    // Ends the wait of the sign-in in flight with MicrosoftAuthError::cancelled.
    void cancelSignIn();

    // An access token valid for more than two minutes, renewed first when needed (one refresh
    // for all callers) or when `forceRefresh`; a sign-in first when a required scope was never
    // granted. A refused refresh token signs the user out and throws notSignedIn.
    QCoro::Task<QString> accessToken(bool forceRefresh = false, QStringList requiredScopes = {});

    // Forgets the session in memory and in the keyring, and cancels a refresh in flight.
    void signOut();

    // Changes whenever a sign-in brings another account, a sign-out ends the session, or a
    // session is adopted from the keyring after start-up; a sign-in of the same account (for a
    // further scope) leaves it. Work begun for one session compares it to know that it must
    // not land in the next.
    std::uint64_t sessionGeneration() const { return generation_; }

    // Called on the main thread, synchronously, with every change of account, in the order of
    // registration.
    [[nodiscard]] std::shared_ptr<AgendaObservation> observeAccount(AccountHandler handler);
    // The current account first, then every change, until the consumer drops the generator.
    QCoro::AsyncGenerator<std::optional<MicrosoftAccount>> accountUpdates();

Q_SIGNALS:
    void stateChanged();
    // Emitted at every write to the keyring, failed or not.
    void storageErrorChanged();

private:
    QCoro::Task<MicrosoftAccount> runSignIn(QStringList extraScopes, std::uint64_t serial,
                                            platform::CancellationToken cancel);
    QCoro::Task<MicrosoftAccount> performSignIn(QStringList extraScopes,
                                                platform::CancellationToken cancel);
    QCoro::Task<MicrosoftTokens> refresh();
    QCoro::Task<MicrosoftTokens> runRefresh(MicrosoftTokens starting, QString clientId,
                                            std::uint64_t serial, std::uint64_t generation,
                                            platform::CancellationToken cancel);
    MicrosoftTokens adoptRefreshed(const MicrosoftTokens& starting, MicrosoftTokens renewed,
                                   std::uint64_t generation);
    MicrosoftTokens handleRefreshFailure(const MicrosoftTokens& starting,
                                         const std::exception_ptr& error, std::uint64_t generation);

    void loadStoredSession();
    void save(MicrosoftTokens tokens, MicrosoftAccount account);
    // True when the writes succeeded.
    bool persist(const std::function<void()>& writes);
    bool removeStoredItems();
    void setSignOutPending(bool pending);
    void finishPendingSignOut();
    void setAccount(std::optional<MicrosoftAccount> account);
    void refreshState();

    Services services_;
    MicrosoftSessionState state_ = MicrosoftSessionState::signedOut();
    std::optional<MicrosoftAccount> account_;
    std::optional<MicrosoftTokens> tokens_;
    std::optional<platform::KeychainError> storageError_;
    bool waitingForKeyring_ = false;
    bool signOutPending_ = false;
    QTimer* keyringRetry_ = nullptr;

    std::optional<platform::SharedTask<MicrosoftTokens>> refreshTask_;
    std::optional<platform::CancellationSource> refreshCancel_;
    std::uint64_t activeRefresh_ = 0;
    std::optional<platform::SharedTask<MicrosoftAccount>> signInTask_;
    std::optional<platform::CancellationSource> signInCancel_;
    std::uint64_t activeSignIn_ = 0;
    std::uint64_t serials_ = 0;
    // See sessionGeneration().
    std::uint64_t generation_ = 0;

    ChangeBroadcaster<std::optional<MicrosoftAccount>> accountChanges_;
};

} // namespace orvo::core
