#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoCache.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoFetching.h"
#include "platform/async/SharedTask.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::core {
class MicrosoftAuth;
}

namespace orvo::app {

// The one service that finds a person's photo by e-mail address for every avatar: from the
// photo cache, then the address book, then Microsoft Graph. Graph is asked only when the
// caller allows it, the signed-in account holds the permission to read colleagues' basic
// profiles, and Graph has not refused a photo earlier in this run. Concurrent lookups of one
// address share one Graph request.
//
// Also owns that permission: asking for it (an interactive sign-in for one more scope),
// remembering a refusal across runs, and offering to ask again. Main thread only.
class PeoplePhotos : public QObject {
    Q_OBJECT

public:
    // The Microsoft sign-in as the photo service meets it; read afresh at every use.
    struct Auth {
        std::function<bool()> isSignedIn;
        std::function<std::optional<core::MicrosoftAccount>()> account;
        std::function<QStringList()> grantedScopes;
        // Fails when the user cancels or the sign-in fails.
        std::function<QCoro::Task<void>(QStringList extraScopes)> signIn;

        // Over the application's sign-in; a sign-in that is gone reads as signed out.
        static Auth over(const std::shared_ptr<core::MicrosoftAuth>& auth);
    };

    static inline const QString declinedKey = QStringLiteral("orvo.photos.permissionDeclined");
    static constexpr double cacheTimeToLive = 604800;
    static constexpr qsizetype cacheMemoryEntries = 300;

    // `defaults` must outlive the service.
    PeoplePhotos(std::shared_ptr<core::PersonPhotoCache> cache, LocalStorage& defaults,
                 std::shared_ptr<core::PersonPhotoFetching> localFetcher,
                 QObject* parent = nullptr);

    // Over the shared address book and the preferences, with a cache in memory until the
    // start-up gives it its folder; made on first use.
    static PeoplePhotos& shared();
    // The application's cache, in its folder: set once by the start-up.
    void setCache(std::shared_ptr<core::PersonPhotoCache> cache) { cache_ = std::move(cache); }

    // Consumer mail services: an account there has no organisation to share photos with.
    static const QSet<QString>& publicMailDomains();

    // Set by the start-up; absent when the application has no Microsoft side.
    void setAuth(std::optional<Auth> auth) { auth_ = std::move(auth); }
    void setGraphFetcher(std::shared_ptr<core::PersonPhotoFetching> fetcher) {
        graphFetcher_ = std::move(fetcher);
    }
    // For tests and previews: a remote source in place of Graph's, and granted scopes in
    // place of the sign-in's (which also count as signed in for the permission button).
    void setFetcherOverride(std::shared_ptr<core::PersonPhotoFetching> fetcher) {
        fetcherOverride_ = std::move(fetcher);
    }
    void setGrantedScopesOverride(std::function<QStringList()> scopes) {
        grantedScopesOverride_ = std::move(scopes);
    }

    int generation() const { return generation_; }
    bool isRequestingPermission() const { return isRequestingPermission_; }
    bool isDeclined() const { return isDeclined_; }
    bool hasPermission() const;
    // Whether the permission can be offered at all: someone is signed in (or scopes are
    // overridden).
    bool canOfferPermission() const;
    core::PersonPhotoCache& cache() { return *cache_; }

    // Does nothing without a sign-in or while a request runs.
    QCoro::Task<void> requestPermission();
    void allowAskingAgain();

    // Only for addresses of the signed-in account's own organisation.
    bool allowsRemotePhoto(const QString& email) const;
    static bool isSameOrganization(const QString& email, const std::optional<QString>& account);

    // None for a text without "@" (no source is asked) and when no source has a photo.
    QCoro::Task<std::optional<QByteArray>> photo(QString email, bool allowRemote);

Q_SIGNALS:
    void generationChanged();
    void isRequestingPermissionChanged();
    void isDeclinedChanged();

private:
    using Fetch = platform::SharedTask<std::optional<QByteArray>>;
    struct Inflight {
        std::shared_ptr<bool> finished;
        Fetch task;
    };

    QCoro::Task<std::optional<QByteArray>> localPhoto(QString email);
    Fetch remoteFetch(const QString& email, const QString& key);
    static QCoro::Task<std::optional<QByteArray>>
    fetchRemote(QPointer<PeoplePhotos> self, std::shared_ptr<core::PersonPhotoFetching> fetcher,
                QString email, QString key, std::shared_ptr<bool> finished);
    void setDeclined();
    void setRequesting(bool value);
    void raiseGeneration();

    std::shared_ptr<core::PersonPhotoCache> cache_;
    LocalStorage& defaults_;
    std::shared_ptr<core::PersonPhotoFetching> localFetcher_;
    std::shared_ptr<core::PersonPhotoFetching> fetcherOverride_;
    std::shared_ptr<core::PersonPhotoFetching> graphFetcher_;
    std::function<QStringList()> grantedScopesOverride_;
    std::optional<Auth> auth_;
    int generation_ = 0;
    bool isRequestingPermission_ = false;
    bool isDeclined_ = false;
    bool blockedThisSession_ = false;
    QSet<QString> localMisses_;
    QHash<QString, Inflight> inflight_;
};

} // namespace orvo::app
