/*
 * Holds the Microsoft session in memory, keeps it in the keyring as two items, and obtains tokens
 * by browser sign-in and by refresh. Concurrent callers share one running task of each kind; a
 * serial number tells a task whether it is still the current one, and the generation tells a
 * refresh whether its session has been replaced. New tokens go through save, which updates memory
 * first and the keyring second. A failed write leaves the session usable and is kept as a storage
 * error, while a failed removal is remembered and retried by a timer.
 */
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"

#include "RoridoDizi/Microsoft/Auth/IdToken.h"
#include "RoridoDizi/Microsoft/Auth/KeychainErrorText.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/Pkce.h"
#include "RoridoDizi/Microsoft/Auth/TokenEndpoint.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/async/AsyncConventions.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Json.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>

namespace orvo::core {

namespace files = platform::calendarstore;

namespace {

Q_LOGGING_CATEGORY(authLog, "com.mavelin.orvo.agenda.auth")

// The tokens item names the account it was written for, so that a write that stopped
// half-way (tokens of a new account beside the record of the previous one) is never read
// back as a session.
const QString accountTagKey = QStringLiteral("accountTag");

// The hash covers the whole JSON of the account, so a changed display name gives another tag even
// with the same e-mail. Both items must therefore be written from the same account value.
QString accountTag(const MicrosoftAccount& account) {
    return QString::fromLatin1(
        QCryptographicHash::hash(account.toJson(), QCryptographicHash::Sha256).toHex());
}

QByteArray tokensItem(const MicrosoftTokens& tokens, const MicrosoftAccount& account) {
    QJsonObject object = tokens.toJsonObject();
    object.insert(accountTagKey, accountTag(account));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

struct StoredSession {
    MicrosoftTokens tokens;
    MicrosoftAccount account;
};

// Both items, or nothing: unreadable items and items of two different accounts count as no
// session.
std::optional<StoredSession> readSession(const std::optional<QByteArray>& tokensBytes,
                                         const std::optional<QByteArray>& accountBytes) {
    if (!tokensBytes || !accountBytes)
        return std::nullopt;
    try {
        constexpr qsizetype maxTokensSize = 256 * 1024;
        const QJsonObject tokensObject = platform::json::parseObject(*tokensBytes, maxTokensSize);
        StoredSession session{MicrosoftTokens::fromJsonObject(tokensObject),
                              MicrosoftAccount::fromJson(*accountBytes)};
        // A tokens item without a tag yields an empty optional, which is never equal to a hash, so
        // it is rejected too.
        if (platform::json::optionalMember<QString>(tokensObject, accountTagKey) !=
            accountTag(session.account))
            return std::nullopt;
        return session;
    } catch (const platform::JsonError&) {
        return std::nullopt;
    }
}

// Base scopes, granted scopes and extra scopes, without duplicates, in code-unit order.
QStringList requestedScopes(const QStringList& granted, const QStringList& extra) {
    QStringList scopes = MicrosoftConfig::baseScopes() + granted + extra;
    // std::unique removes only neighbouring duplicates, so the sort has to come first: b, a, b, c
    // becomes a, b, b, c and then a, b, c.
    std::sort(scopes.begin(), scopes.end());
    scopes.erase(std::unique(scopes.begin(), scopes.end()), scopes.end());
    return scopes;
}

struct AuthorizationRequest {
    QString clientId;
    QString redirectURI;
    QString scope;
    // Must come back unchanged in the redirect, which ties the answer to this request.
    QString state;
    // Derived from the verifier, which itself is sent only with the token request. A code caught
    // on its way back cannot be redeemed without it.
    QString codeChallenge;
    // The e-mail of the account already held; without one the parameter is left out of the URL.
    std::optional<QString> loginHint;
};

// Every value is percent-encoded except unreserved characters, so that a "+" or "&" in an
// address given as login hint reaches the server as itself.
QUrl authorizationURL(QUrl endpoint, const AuthorizationRequest& request) {
    const std::pair<const char*, QString> items[] = {
        {"client_id", request.clientId},
        {"response_type", QStringLiteral("code")},
        {"redirect_uri", request.redirectURI},
        {"response_mode", QStringLiteral("query")},
        {"scope", request.scope},
        {"state", request.state},
        {"code_challenge", request.codeChallenge},
        {"code_challenge_method", QStringLiteral("S256")},
        {"prompt", QStringLiteral("select_account")},
    };
    QByteArray query;
    const auto append = [&query](const char* name, const QString& value) {
        if (!query.isEmpty())
            query += '&';
        query += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    for (const auto& [name, value] : items)
        append(name, value);
    if (request.loginHint)
        append("login_hint", *request.loginHint);
    // The pieces are already encoded, hence strict parsing and not the tolerant mode, which tries
    // to repair its input.
    endpoint.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return endpoint;
}

// A redirect's query is form-encoded: "+" stands for a space, and a plus comes as "%2B".
QString formDecoded(const QString& encoded) {
    // The plus signs are replaced before percent-decoding; in the other order "%2B" would turn
    // into "+" and then into a space. "a+b%2Bc" gives "a b+c".
    return QUrl::fromPercentEncoding(encoded.toUtf8().replace('+', ' '));
}

// The value of the first item of that name; an item without a value counts as absent.
std::optional<QString> queryValue(const QUrlQuery& query, const QString& name) {
    // The items are taken fully encoded, so that formDecoded still sees "+" and "%2B" apart and is
    // the one place that decodes them.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded)) {
        if (formDecoded(key) == name) {
            const QString decoded = formDecoded(value);
            return decoded.isEmpty() ? std::nullopt : std::optional(decoded);
        }
    }
    return std::nullopt;
}

MicrosoftAuthError invalidSignInAnswer() {
    return MicrosoftAuthError::server(QStringLiteral("Resposta de login inválida."));
}

// True only for a server error whose payload contains "invalid_grant". Any other error, a failed
// connection for instance, gives false, so that it does not end the session in
// handleRefreshFailure.
bool isRefusedRefreshToken(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MicrosoftAuthError& failure) {
        return failure.kind() == MicrosoftAuthError::Kind::server &&
               failure.payload().contains(QLatin1String("invalid_grant"), Qt::CaseSensitive);
    } catch (...) {
        return false;
    }
}

} // namespace

MicrosoftAuth::MicrosoftAuth(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), keyringRetry_(new QTimer(this)) {
    Q_ASSERT(services_.store && services_.network && services_.webAuthenticator &&
             services_.config);
    keyringRetry_->setInterval(keyringRetryInterval);
    connect(keyringRetry_, &QTimer::timeout, this, &MicrosoftAuth::retryKeyring);
    // A marker left by an earlier run restores the pending flag and with it the retry timer, which
    // stops again if the removal just below succeeds.
    if (services_.pendingSignOutFile && QFileInfo::exists(*services_.pendingSignOutFile))
        setSignOutPending(true);
    // A sign-out not yet finished must never come back as a session, after a restart least
    // of all.
    finishPendingSignOut();
    // While the removal is still pending the stored items stay unread, and the application starts
    // signed out.
    if (!signOutPending_)
        loadStoredSession();
}

MicrosoftAuth::~MicrosoftAuth() {
    // Requests in flight are abandoned; their coroutines find this object gone.
    if (refreshCancel_)
        refreshCancel_->cancel();
    if (signInCancel_)
        signInCancel_->cancel();
}

QStringList MicrosoftAuth::grantedScopes() const {
    return tokens_ ? tokens_->scopes : QStringList();
}

QStringList MicrosoftAuth::missingScopes(const QStringList& scopes) const {
    const QStringList granted = grantedScopes();
    QStringList missing;
    for (const QString& scope : scopes) {
        // Case is ignored, so a server that spells a granted scope in another case does not cause
        // a needless sign-in from accessToken.
        if (!granted.contains(scope, Qt::CaseInsensitive))
            missing.append(scope);
    }
    return missing;
}

std::optional<QString> MicrosoftAuth::storageErrorDescription() const {
    if (!storageError_)
        return std::nullopt;
    return keychainErrorDescription(*storageError_);
}

// Reading the stored session ------------------------------------------------------------

void MicrosoftAuth::loadStoredSession() {
    std::optional<QByteArray> tokensBytes;
    std::optional<QByteArray> accountBytes;
    try {
        // Both reads go into locals inside one try, so a failure at the second leaves the members
        // untouched and no half session behind.
        tokensBytes = services_.store->data(tokensKey);
        accountBytes = services_.store->data(accountKey);
    } catch (const platform::KeychainError& error) {
        // A keyring still locked at login is no sign-out: the items stay, and are read again
        // when the keyring answers.
        waitingForKeyring_ = true;
        qCWarning(authLog).noquote() << "The keyring did not answer while reading the sign-in:"
                                     << platform::KeychainError::rawValue(error.reason());
        return;
    }
    waitingForKeyring_ = false;
    // Items that are missing, unreadable or mismatched leave the session signed out; they are not
    // deleted here.
    if (auto session = readSession(tokensBytes, accountBytes)) {
        tokens_ = std::move(session->tokens);
        account_ = std::move(session->account);
    }
    refreshState();
}

// Runs on the timer, at the start of signIn, and from accessToken when there are no tokens, so
// that a keyring unlocked in the meantime is used without waiting for the next tick.
void MicrosoftAuth::retryKeyring() {
    platform::assertMainThread();
    finishPendingSignOut();
    reloadStoredSessionIfWaiting();
}

// True only when this call adopted a stored session. False also covers a keyring that still does
// not answer, or one that holds no usable session.
bool MicrosoftAuth::reloadStoredSessionIfWaiting() {
    platform::assertMainThread();
    if (!waitingForKeyring_)
        return false;
    if (tokens_ || account_) {
        // Signed in since: what this run holds is newer than what the keyring has.
        waitingForKeyring_ = false;
        return false;
    }
    loadStoredSession();
    if (!account_)
        return false;
    // Adopted after start-up: the observers learn of the account now.
    ++generation_;
    // loadStoredSession has already filled account_, and setAccount notifies only on a difference.
    // Taking the account out first makes the same value count as a change.
    const std::optional<MicrosoftAccount> found = std::exchange(account_, std::nullopt);
    setAccount(found);
    return true;
}

// State and account changes ---------------------------------------------------------------

void MicrosoftAuth::refreshState() {
    // Signed in needs both the account and the tokens; either one alone reads as signed out. Since
    // an equal state emits nothing, this can be called after each assignment.
    const MicrosoftSessionState next =
        account_ && tokens_ ? MicrosoftSessionState::signedIn(*account_, tokens_->scopes)
                            : MicrosoftSessionState::signedOut();
    if (next == state_)
        return;
    state_ = next;
    Q_EMIT stateChanged();
}

void MicrosoftAuth::setAccount(std::optional<MicrosoftAccount> account) {
    // The comparison has to come before the move. The state is refreshed before the observers run,
    // so a handler that reads it finds it in step with the new account.
    const bool changed = account != account_;
    account_ = std::move(account);
    refreshState();
    if (changed)
        accountChanges_.send(account_);
}

std::shared_ptr<AgendaObservation> MicrosoftAuth::observeAccount(AccountHandler handler) {
    return accountChanges_.observe(std::move(handler));
}

namespace {

// Both parameters are taken by value because the body starts only when the generator is first
// read, after accountUpdates has returned.
QCoro::AsyncGenerator<std::optional<MicrosoftAccount>>
startingWith(std::optional<MicrosoftAccount> current,
             QCoro::AsyncGenerator<std::optional<MicrosoftAccount>> changes) {
    co_yield current;
    auto next = co_await changes.begin();
    while (next != changes.end()) {
        co_yield *next;
        co_await ++next;
    }
}

} // namespace

QCoro::AsyncGenerator<std::optional<MicrosoftAccount>> MicrosoftAuth::accountUpdates() {
    platform::assertMainThread();
    // Registered before the current value is handed out, so no change falls in between.
    return startingWith(account_, accountChanges_.stream());
}

// Keeping and writing -----------------------------------------------------------------------

void MicrosoftAuth::save(MicrosoftTokens tokens, MicrosoftAccount account) {
    // Memory is updated before the keyring: the write below reads these members, and the session
    // works for this run even when the keyring refuses it.
    tokens_ = std::move(tokens);
    refreshState();
    setAccount(account);
    const bool written = persist([this] {
        // The order of the two writes is covered by the tag. If the second fails while the account
        // is changing, the new tokens item does not match the old account item, and the next start
        // finds no session instead of a mixed one.
        services_.store->set(tokensItem(*tokens_, *account_), tokensKey);
        services_.store->set(account_->toJson(), accountKey);
    });
    // The items of the pending sign-out have just been replaced by this session's.
    if (written)
        setSignOutPending(false);
}

// Runs the given writes and records how they went: success clears the storage error, a
// KeychainError replaces it, and the signal goes out in both cases even if the value stays equal.
// Writes after the one that throws are skipped.
bool MicrosoftAuth::persist(const std::function<void()>& writes) {
    bool written = false;
    try {
        writes();
        storageError_.reset();
        written = true;
    } catch (const platform::KeychainError& error) {
        storageError_ = error;
        qCCritical(authLog).noquote()
            << "Falha ao gravar o login no chaveiro:" << keychainErrorDescription(error);
    }
    Q_EMIT storageErrorChanged();
    return written;
}

bool MicrosoftAuth::removeStoredItems() {
    return persist([this] {
        services_.store->set(std::nullopt, tokensKey);
        services_.store->set(std::nullopt, accountKey);
    });
}

void MicrosoftAuth::finishPendingSignOut() {
    // The flag is tested first because removeStoredItems would otherwise wipe the items of a valid
    // session.
    if (signOutPending_ && removeStoredItems())
        setSignOutPending(false);
}

void MicrosoftAuth::setSignOutPending(bool pending) {
    // A repeated value touches neither the timer nor the file, so save can clear the flag after
    // each successful write at no cost.
    if (pending == signOutPending_)
        return;
    // The flag and the timer change before the file is touched, so a marker that cannot be written
    // still leaves the retries of this run going.
    signOutPending_ = pending;
    if (pending)
        keyringRetry_->start();
    else
        keyringRetry_->stop();
    if (!services_.pendingSignOutFile)
        return;
    const QString& marker = *services_.pendingSignOutFile;
    try {
        if (!pending) {
            QFile::remove(marker);
            return;
        }
        // Only the name matters: nothing of the session goes into the file.
        files::makeDirectory(QFileInfo(marker).absolutePath());
        files::writeFileAtomically(marker, QByteArray(), files::signatureOf(marker), marker);
    } catch (const files::CalendarStoreError& error) {
        qCWarning(authLog).noquote()
            << "Could not remember the pending sign-out:" << error.message();
    }
}

void MicrosoftAuth::signOut() {
    platform::assertMainThread();
    // Marks refreshes in flight as outdated: their results are checked against the generation they
    // started with.
    ++generation_;
    // The member is emptied before cancel is called, so code that runs because of the cancellation
    // finds no active source here.
    if (refreshCancel_)
        std::exchange(refreshCancel_, std::nullopt)->cancel();
    // Dropping the task and its serial lets the next session start its own refresh instead of
    // joining the cancelled one.
    refreshTask_.reset();
    activeRefresh_ = 0;
    // A stored session that was still waiting for the keyring must not be adopted after a
    // sign-out.
    waitingForKeyring_ = false;

    tokens_.reset();
    refreshState();
    setAccount(std::nullopt);
    // Items left in a locked keyring would sign the user in again at the next start: the
    // removal is remembered and finished once the keyring lets it.
    setSignOutPending(!removeStoredItems());
}

// Interactive sign-in -------------------------------------------------------------------

QCoro::Task<MicrosoftAccount> MicrosoftAuth::signIn(QStringList extraScopes) {
    platform::assertMainThread();
    const QPointer self(this);
    // This may bring back a stored session, whose scopes and e-mail then go into the new request.
    retryKeyring();
    for (;;) {
        const bool joining = signInTask_.has_value();
        if (!joining) {
            const std::uint64_t serial = ++serials_;
            // Set before the task is created, because runSignIn can end within that statement and
            // recognises its own entry by this serial.
            activeSignIn_ = serial;
            signInCancel_.emplace();
            platform::SharedTask<MicrosoftAccount> task(
                runSignIn(extraScopes, serial, signInCancel_->token()));
            // A sign-in that failed at once has already cleared itself.
            if (activeSignIn_ == serial)
                signInTask_ = task;
            co_return co_await task;
        }
        // Copied, since runSignIn resets signInTask_ while callers are still waiting for the
        // result.
        const platform::SharedTask<MicrosoftAccount> task = *signInTask_;
        // A failure of the joined sign-in is thrown to this caller as well; only a success leads
        // to the scope check.
        const MicrosoftAccount account = co_await task;
        if (!self)
            throw platform::Cancelled();
        if (missingScopes(extraScopes).isEmpty())
            co_return account;
        // The joined sign-in did not ask for what this caller needs: join or start the next.
    }
}

// Wraps performSignIn so that the shared task, its cancel source and its serial are cleared on
// success and failure alike. The error is held until that is done, and the serial keeps a late
// finisher from clearing the entry of a newer sign-in.
QCoro::Task<MicrosoftAccount> MicrosoftAuth::runSignIn(QStringList extraScopes,
                                                       std::uint64_t serial,
                                                       platform::CancellationToken cancel) {
    const QPointer self(this);
    std::optional<MicrosoftAccount> account;
    std::exception_ptr error;
    try {
        account = co_await performSignIn(std::move(extraScopes), cancel);
    } catch (...) {
        error = std::current_exception();
    }
    // Through a plain pointer taken once: each QPointer access is a new null test to g++.
    if (MicrosoftAuth* owner = self.data(); owner && owner->activeSignIn_ == serial) {
        owner->signInTask_.reset();
        owner->signInCancel_.reset();
        owner->activeSignIn_ = 0;
    }
    if (error)
        std::rethrow_exception(error);
    co_return *account;
}

QCoro::Task<MicrosoftAccount> MicrosoftAuth::performSignIn(QStringList extraScopes,
                                                           platform::CancellationToken cancel) {
    const QPointer self(this);
    const auto clientId = services_.config->clientId();
    if (!clientId)
        throw MicrosoftAuthError::notConfigured();

    // Scopes granted earlier are asked for again, so that adding one does not give up the others.
    const QString scope = requestedScopes(grantedScopes(), extraScopes).join(u' ');
    const QString verifier = makeCodeVerifier(services_.randomBytes);
    const QString state = uuidString();
    // The session has to start before the URL is built, because the URL carries its redirect
    // address. The same address is repeated in the token request, where the server compares the
    // two.
    const std::unique_ptr<WebAuthenticationSession> session =
        services_.webAuthenticator->startSession();
    const QString redirectURI = session->redirectURI();

    const QUrl url = authorizationURL(
        services_.config->authorizeURL(),
        AuthorizationRequest{*clientId, redirectURI, scope, state, codeChallenge(verifier),
                             account_ ? std::optional(account_->email) : std::nullopt});
    const QUrl callback = co_await session->authenticate(url, state, cancel);
    // The object may have been destroyed during the wait, so its members must not be used before
    // this check.
    if (!self)
        throw platform::Cancelled();

    const QUrlQuery query(callback);
    // An error redirect carries no code, so it is handled before the code is required; otherwise
    // the server's reason would be lost.
    if (const auto code = queryValue(query, QStringLiteral("error"))) {
        const auto description = queryValue(query, QStringLiteral("error_description"));
        throw mapTokenError(*code, description.value_or(*code));
    }
    const auto returnedState = queryValue(query, QStringLiteral("state"));
    const auto code = queryValue(query, QStringLiteral("code"));
    // returnedState is an optional, so a redirect without any state differs from the expected one
    // and is refused too.
    if (returnedState != state || !code)
        throw invalidSignInAnswer();

    std::map<QString, QString> parameters;
    parameters[QStringLiteral("grant_type")] = QStringLiteral("authorization_code");
    parameters[QStringLiteral("code")] = *code;
    parameters[QStringLiteral("redirect_uri")] = redirectURI;
    parameters[QStringLiteral("code_verifier")] = verifier;
    parameters[QStringLiteral("scope")] = scope;
    TokenResponse response;
    try {
        response = co_await requestToken(services_.network, services_.config->tokenURL(), *clientId,
                                         std::move(parameters), cancel, services_.tlsConfiguration);
    } catch (const platform::Cancelled&) {
        // With the object gone, the bare cancellation goes on to the caller. With it still alive,
        // the caller gets the sign-in's own cancelled error.
        if (!self)
            throw;
        throw MicrosoftAuthError::cancelled();
    }
    if (!self)
        throw platform::Cancelled();

    MicrosoftTokens tokens = response.tokens(tokens_, services_.now());
    std::optional<MicrosoftAccount> account =
        response.idToken ? accountFromIdToken(*response.idToken) : std::nullopt;
    // Without a readable identity token the account already held is kept. A first sign-in has none
    // to fall back on and fails below.
    if (!account)
        account = account_;
    if (!account)
        throw MicrosoftAuthError::server(
            QStringLiteral("A Microsoft não devolveu os dados da conta."));

    // Only another account starts a new session. The same account granting a further scope
    // keeps its requests in flight, and the request that asked for the scope goes on with the
    // token just obtained.
    if (account != account_)
        ++generation_;
    save(std::move(tokens), *account);
    co_return *account;
}

// Only requests the stop: runSignIn clears the members once the task ends, and callers that joined
// the sign-in are ended with it.
void MicrosoftAuth::cancelSignIn() {
    platform::assertMainThread();
    if (signInCancel_)
        signInCancel_->cancel();
}

// Access tokens and refresh -----------------------------------------------------------------

QCoro::Task<QString> MicrosoftAuth::accessToken(bool forceRefresh, QStringList requiredScopes) {
    platform::assertMainThread();
    const QPointer self(this);
    if (!tokens_)
        retryKeyring();
    if (!services_.config->clientId())
        throw MicrosoftAuthError::notConfigured();
    if (!tokens_)
        throw MicrosoftAuthError::notSignedIn();

    const QStringList missing = missingScopes(requiredScopes);
    if (!missing.isEmpty()) {
        co_await signIn(missing);
        if (!self)
            throw platform::Cancelled();
        // The second pass names no required scopes, so it cannot lead to another sign-in even if
        // the server granted fewer than were asked for.
        co_return co_await accessToken(false, {});
    }
    // The token is reused only while more than the margin remains; with exactly the margin left it
    // is already renewed.
    if (!forceRefresh && tokens_->expiresAt.secondsSince(services_.now()) > refreshMarginSeconds)
        co_return QString(tokens_->accessToken); // a copy: returning the member would move it out

    // These may be the tokens of a newer session, if a sign-in replaced the old one during the
    // wait.
    const MicrosoftTokens renewed = co_await refresh();
    co_return renewed.accessToken;
}

QCoro::Task<MicrosoftTokens> MicrosoftAuth::refresh() {
    // Callers that arrive during a refresh share its result, so the same refresh token is not sent
    // twice at once. The copy stays valid when runRefresh resets the member.
    if (refreshTask_) {
        const platform::SharedTask<MicrosoftTokens> joined = *refreshTask_;
        co_return co_await joined;
    }
    const auto clientId = services_.config->clientId();
    if (!clientId)
        throw MicrosoftAuthError::notConfigured();
    // Tokens without a refresh token cannot be renewed. The caller gets an error, but the session
    // is not signed out here.
    if (!tokens_ || !tokens_->refreshToken)
        throw MicrosoftAuthError::notSignedIn();

    const std::uint64_t serial = ++serials_;
    activeRefresh_ = serial;
    refreshCancel_.emplace();
    // The tokens and the generation are passed as they are now, so that the outcome can be checked
    // later against the session it was made for.
    platform::SharedTask<MicrosoftTokens> task(
        runRefresh(*tokens_, *clientId, serial, generation_, refreshCancel_->token()));
    // The refresh may already have ended; storing its task then would make later callers join a
    // finished one.
    if (activeRefresh_ == serial)
        refreshTask_ = task;
    co_return co_await task;
}

QCoro::Task<MicrosoftTokens> MicrosoftAuth::runRefresh(MicrosoftTokens starting, QString clientId,
                                                       std::uint64_t serial,
                                                       std::uint64_t generation,
                                                       platform::CancellationToken cancel) {
    const QPointer self(this);
    std::optional<TokenResponse> response;
    std::exception_ptr error;
    std::map<QString, QString> parameters;
    parameters[QStringLiteral("grant_type")] = QStringLiteral("refresh_token");
    parameters[QStringLiteral("refresh_token")] = starting.refreshToken.value_or(QString());
    // A refresh asks only for the scopes these tokens already have; further ones take an
    // interactive sign-in.
    parameters[QStringLiteral("scope")] = starting.scopes.join(u' ');
    try {
        response = co_await requestToken(services_.network, services_.config->tokenURL(), clientId,
                                         std::move(parameters), cancel, services_.tlsConfiguration);
    } catch (...) {
        // Held back so that the members below are cleared before the failure is dealt with.
        error = std::current_exception();
    }
    if (!self)
        throw platform::Cancelled();
    // After a sign-out a newer refresh may own these members, and the serial keeps this one from
    // clearing them.
    if (activeRefresh_ == serial) {
        refreshTask_.reset();
        refreshCancel_.reset();
        activeRefresh_ = 0;
    }
    if (response)
        co_return adoptRefreshed(starting, response->tokens(starting, services_.now()), generation);
    co_return handleRefreshFailure(starting, error, generation);
}

MicrosoftTokens MicrosoftAuth::adoptRefreshed(const MicrosoftTokens& starting,
                                              MicrosoftTokens renewed, std::uint64_t generation) {
    // Both tests are needed. A sign-out or another account raises the generation, so a refresh
    // started at 3 may find 4, while a new sign-in to the same account leaves the number alone and
    // shows only in the changed tokens.
    const bool sessionReplaced = generation != generation_ || (tokens_ && *tokens_ != starting);
    if (sessionReplaced) {
        // A sign-in during the wait wins; after a sign-out nothing comes back.
        if (tokens_)
            return *tokens_;
        throw platform::Cancelled();
    }
    if (account_)
        save(renewed, *account_);
    return renewed;
}

MicrosoftTokens MicrosoftAuth::handleRefreshFailure(const MicrosoftTokens& starting,
                                                    const std::exception_ptr& error,
                                                    std::uint64_t generation) {
    if (!isRefusedRefreshToken(error))
        std::rethrow_exception(error);
    const bool sessionReplaced = generation != generation_ || (tokens_ && *tokens_ != starting);
    if (sessionReplaced) {
        // The refused token belonged to an earlier session, so the present one is kept and its
        // tokens answer the caller.
        if (tokens_)
            return *tokens_;
        throw platform::Cancelled();
    }
    // The server refused the refresh token still in use, so the session cannot be renewed and is
    // ended for good, stored items included. runRefresh has already released its own task and
    // cancel source by now.
    signOut();
    throw MicrosoftAuthError::notSignedIn();
}

} // namespace orvo::core
