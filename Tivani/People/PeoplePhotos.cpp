/*
 * Finds a person's picture by trying the cache, then the local source, then the remote fetcher,
 * and keeps the permission state that the last step depends on. photo() drives a lookup;
 * simultaneous remote lookups of one address share a single fetch through inflight_.
 * requestPermission() and allowAskingAgain() lift the session's block on remote fetches and raise
 * the generation. The coroutines hold the service by QPointer and test it after each wait, since
 * it may be destroyed meanwhile.
 */
#include "Tivani/People/PeoplePhotos.h"

#include "Tivani/People/ContactsPhotoFetcher.h"
#include "Tivani/People/SharedContactsStore.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoError.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextTrimming.h"

#include <QPointer>

namespace orvo::app {

namespace {

QString trimmedBlanks(const QString& text) {
    return platform::trimming(text, platform::CharacterSet::whitespaces());
}

// The part after the only "@", lower-cased; none without exactly one address part on each
// side.
std::optional<QString> domain(const QString& address) {
    const QStringList parts = trimmedBlanks(address).toLower().split(u'@', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    return parts[1];
}

} // namespace

// Wraps the account object in plain functions that hold it weakly, so this service does not keep
// it alive. Once it is gone they answer as if signed out, and signIn throws.
PeoplePhotos::Auth PeoplePhotos::Auth::over(const std::shared_ptr<core::MicrosoftAuth>& auth) {
    std::weak_ptr<core::MicrosoftAuth> weak = auth;
    Auth seam;
    seam.isSignedIn = [weak] {
        const auto held = weak.lock();
        return held && held->isSignedIn();
    };
    seam.account = [weak]() -> std::optional<core::MicrosoftAccount> {
        const auto held = weak.lock();
        return held ? held->account() : std::nullopt;
    };
    seam.grantedScopes = [weak] {
        const auto held = weak.lock();
        return held ? held->grantedScopes() : QStringList();
    };
    seam.signIn = [weak](QStringList extraScopes) -> QCoro::Task<void> {
        // Taken before the first suspension and kept in the coroutine's frame. The captures belong
        // to the lambda object instead, so nothing after the wait may rely on them.
        const auto held = weak.lock();
        if (!held)
            throw core::MicrosoftAuthError::notSignedIn();
        co_await held->signIn(std::move(extraScopes));
    };
    return seam;
}

PeoplePhotos::PeoplePhotos(std::shared_ptr<core::PersonPhotoCache> cache, LocalStorage& defaults,
                           std::shared_ptr<core::PersonPhotoFetching> localFetcher, QObject* parent)
    : QObject(parent), cache_(std::move(cache)), defaults_(defaults),
      localFetcher_(std::move(localFetcher)), isDeclined_(defaults_.boolean(declinedKey)) {}

// Created at first use and never deleted, so its destructor does not run during shutdown, when
// other statics may already be gone.
PeoplePhotos& PeoplePhotos::shared() {
    static PeoplePhotos* const instance = new PeoplePhotos(
        std::make_shared<core::PersonPhotoCache>(std::nullopt, cacheTimeToLive, cacheMemoryEntries),
        LocalStorageProvider::shared(),
        std::make_shared<ContactsPhotoFetcher>(sharedContactsStore()));
    return *instance;
}

// Sharing one of these domains says nothing about working together, so an account on one of them
// has no organization here.
const QSet<QString>& PeoplePhotos::publicMailDomains() {
    static const QSet<QString> domains{
        QStringLiteral("gmail.com"),      QStringLiteral("googlemail.com"),
        QStringLiteral("outlook.com"),    QStringLiteral("hotmail.com"),
        QStringLiteral("live.com"),       QStringLiteral("msn.com"),
        QStringLiteral("yahoo.com"),      QStringLiteral("yahoo.com.br"),
        QStringLiteral("icloud.com"),     QStringLiteral("me.com"),
        QStringLiteral("mac.com"),        QStringLiteral("aol.com"),
        QStringLiteral("protonmail.com"), QStringLiteral("uol.com.br"),
        QStringLiteral("bol.com.br"),     QStringLiteral("terra.com.br"),
    };
    return domains;
}

// The override decides alone when set, even with nobody signed in. Without it, a signed-out
// account has no scopes and so no permission.
bool PeoplePhotos::hasPermission() const {
    QStringList scopes;
    if (grantedScopesOverride_)
        scopes = grantedScopesOverride_();
    else if (auth_ && auth_->isSignedIn())
        scopes = auth_->grantedScopes();
    return scopes.contains(core::MicrosoftConfig::usersReadBasicScope, Qt::CaseInsensitive);
}

bool PeoplePhotos::canOfferPermission() const {
    return grantedScopesOverride_ || (auth_ && auth_->isSignedIn());
}

bool PeoplePhotos::isSameOrganization(const QString& email, const std::optional<QString>& account) {
    const auto theirs = domain(email);
    // Testing only our own domain against the public list is enough, since the comparison below
    // requires theirs to be equal. Subdomains differ: "mail.example.com" does not match
    // "example.com".
    const auto ours = account ? domain(*account) : std::nullopt;
    if (!theirs || !ours || publicMailDomains().contains(*ours))
        return false;
    return *theirs == *ours;
}

bool PeoplePhotos::allowsRemotePhoto(const QString& email) const {
    if (!auth_)
        return false;
    const auto account = auth_->account();
    return account && isSameOrganization(email, account->email);
}

QCoro::Task<std::optional<QByteArray>> PeoplePhotos::photo(QString email, bool allowRemote) {
    const QString address = trimmedBlanks(email);
    if (!address.contains(u'@'))
        co_return std::nullopt;
    QPointer<PeoplePhotos> self(this);
    // The cache outlives a closed window's lookup; the service itself may not.
    auto cache = cache_;
    const core::PersonPhotoCache::Lookup cached = co_await cache->lookup(address);
    if (!self)
        co_return std::nullopt;
    if (cached.photo())
        co_return cached.photo();
    // The local source is asked even when the cache remembers an absence, so a picture from an
    // address book that has become reachable since then still wins.
    QCoro::Task<std::optional<QByteArray>> local = localPhoto(address);
    std::optional<QByteArray> found = co_await std::move(local);
    if (!self)
        co_return std::nullopt;
    if (found) {
        cache->store(found, address);
        co_return found;
    }
    if (cached.isHit())
        co_return std::nullopt; // a remembered absence
    std::shared_ptr<core::PersonPhotoFetching> fetcher =
        fetcherOverride_ ? fetcherOverride_ : graphFetcher_;
    // All conditions must hold before the address is sent to the remote fetcher. The caller
    // decides allowRemote; allowsRemotePhoto() is not consulted here.
    if (!allowRemote || !hasPermission() || blockedThisSession_ || !fetcher)
        co_return std::nullopt;
    const QString key = core::PersonPhotoCache::key(address);
    const auto running = inflight_.constFind(key);
    // The task is copied out of the map, because the fetch erases its own entry while callers are
    // still waiting on it.
    const Fetch fetch = running != inflight_.constEnd() ? running->task : remoteFetch(address, key);
    co_return co_await fetch;
}

PeoplePhotos::Fetch PeoplePhotos::remoteFetch(const QString& email, const QString& key) {
    auto fetcher = fetcherOverride_ ? fetcherOverride_ : graphFetcher_;
    // Serves twice: it tells whether the fetch ended before it could be registered, and its
    // address identifies this fetch's entry in inflight_. Registering an already finished fetch
    // would leave an entry that nothing removes.
    auto finished = std::make_shared<bool>(false);
    Fetch fetch(
        fetchRemote(QPointer<PeoplePhotos>(this), std::move(fetcher), email, key, finished));
    // A fetch that answered at once has nothing left to share.
    if (!*finished)
        inflight_.insert(key, {finished, fetch});
    return fetch;
}

// The fetch takes itself out of `inflight_` when it ends, whoever still waits for it: a
// caller that went away mid-wait must not leave a finished fetch to answer every later
// lookup of the address.
QCoro::Task<std::optional<QByteArray>>
PeoplePhotos::fetchRemote(QPointer<PeoplePhotos> self,
                          std::shared_ptr<core::PersonPhotoFetching> fetcher, QString email,
                          QString key, std::shared_ptr<bool> finished) {
    std::optional<QByteArray> result;
    try {
        QCoro::Task<std::optional<QByteArray>> asking = fetcher->photo(email);
        result = co_await std::move(asking);
        // An empty result is stored as well, which is how an absence comes to be remembered. The
        // failures below store nothing.
        if (self)
            self->cache_->store(result, email);
    } catch (const core::PersonPhotoError&) {
        // This kind of error stops remote lookups for every address, not just this one, until
        // permission is granted or allowAskingAgain() is called.
        if (self)
            self->blockedThisSession_ = true;
        result.reset();
    } catch (const std::exception&) {
        result.reset(); // tried again at the next lookup
    }
    *finished = true;
    if (self) {
        const auto entry = self->inflight_.constFind(key);
        // Comparing the flag pointers makes sure that only this fetch's own entry is erased, not
        // one made later for the same address.
        if (entry != self->inflight_.constEnd() && entry->finished == finished)
            self->inflight_.erase(entry);
    }
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> PeoplePhotos::localPhoto(QString email) {
    if (!localFetcher_)
        co_return std::nullopt;
    // A source that does not report access is simply asked. One that is out of reach returns
    // before a miss is noted, so it is tried again later.
    if (const auto* local = dynamic_cast<const LocalPersonPhotoFetching*>(localFetcher_.get());
        local && !local->hasAccess())
        co_return std::nullopt;
    const QString key = core::PersonPhotoCache::key(email);
    if (localMisses_.contains(key))
        co_return std::nullopt;
    QPointer<PeoplePhotos> self(this);
    auto fetcher = localFetcher_;
    std::optional<QByteArray> found;
    try {
        QCoro::Task<std::optional<QByteArray>> asking = fetcher->photo(email);
        found = co_await std::move(asking);
    } catch (const std::exception&) {
        found.reset();
    }
    // An empty picture and a thrown error both count as a miss, and the address is then skipped
    // while its key stays in localMisses_.
    if (found && !found->isEmpty())
        co_return found;
    if (self)
        self->localMisses_.insert(key);
    co_return std::nullopt;
}

QCoro::Task<void> PeoplePhotos::requestPermission() {
    if (!auth_ || isRequestingPermission_)
        co_return;
    QPointer<PeoplePhotos> self(this);
    setRequesting(true);
    // Copied to a local so that the function, and the captures inside it, survive if the service
    // is destroyed during the sign-in.
    auto signIn = auth_->signIn;
    try {
        QCoro::Task<void> signingIn = signIn({core::MicrosoftConfig::usersReadBasicScope});
        co_await std::move(signingIn);
    } catch (const std::exception&) {
        if (self)
            self->setDeclined();
    }
    if (!self)
        co_return;
    // The granted scopes decide, not the mere return of signIn: a sign-in can succeed without this
    // scope, and that counts as declined.
    if (hasPermission()) {
        blockedThisSession_ = false;
        // Absences remembered earlier are dropped, so those addresses are asked again with the new
        // permission.
        cache_->forgetMissing();
    } else {
        setDeclined();
    }
    raiseGeneration();
    setRequesting(false);
}

void PeoplePhotos::allowAskingAgain() {
    defaults_.removeObject(declinedKey);
    if (isDeclined_) {
        isDeclined_ = false;
        Q_EMIT isDeclinedChanged();
    }
    blockedThisSession_ = false;
    raiseGeneration();
}

void PeoplePhotos::setDeclined() {
    // Written every time but signalled only on a change: after a failed sign-in
    // requestPermission() can come here twice, and listeners hear of it once.
    defaults_.set(true, declinedKey);
    if (!isDeclined_) {
        isDeclined_ = true;
        Q_EMIT isDeclinedChanged();
    }
}

void PeoplePhotos::setRequesting(bool value) {
    if (isRequestingPermission_ == value)
        return;
    isRequestingPermission_ = value;
    Q_EMIT isRequestingPermissionChanged();
}

void PeoplePhotos::raiseGeneration() {
    ++generation_;
    Q_EMIT generationChanged();
}

} // namespace orvo::app
