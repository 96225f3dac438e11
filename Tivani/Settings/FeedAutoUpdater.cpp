/*
 * Looks for a newer version by fetching a feed and its signature, verifying them with a public key
 * and comparing the entry with the current version. The user's request and a single-shot timer
 * lead to the same coroutine, and only the reporting differs: the timer's check speaks up for a
 * new version alone, the user's also for a failure or when up to date. Without a feed the timer
 * stays off and a request shows the download page. One check runs at a time, guarded by a flag
 * that is held across the waits.
 */
#include "Tivani/Settings/FeedAutoUpdater.h"

#include "Tivani/BuildConfig.h"
#include "Tivani/Settings/UpdateFeed.h"
#include "Tivani/Settings/UpdatePresenting.h"
#include "Tivani/Windows/ModalWindow.h"

#include "RoridoDizi/L10n.h"
#include "platform/async/ReplyFinished.h"
#include "platform/rx/Just.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace orvo::app {
namespace {

// The first daily check waits for the start-up to settle.
constexpr std::chrono::minutes firstAutomaticCheck{5};

UpdateFeedError fetchFailed() {
    return UpdateFeedError(core::L10n::text(
        QStringLiteral("Não foi possível ler a lista de versões."),
        QStringLiteral("The list of versions could not be read.")));
}

// Extends the path rather than the whole address, so a query stays behind it: feed.json?a=1
// becomes feed.json.sig?a=1.
QUrl signatureAddress(const QUrl& feed) {
    QUrl address = feed;
    address.setPath(feed.path() + QStringLiteral(".sig"));
    return address;
}

} // namespace

FeedAutoUpdater::FeedAutoUpdater(Services services, std::optional<Feed> feed, QObject* parent)
    : QObject(parent), services_(std::move(services)), feed_(std::move(feed)) {
    // Each timeout arms the next wait itself, after reading the preference again.
    automatic_.setSingleShot(true);
    connect(&automatic_, &QTimer::timeout, this, [this] {
        check(false);
        scheduleAutomatic();
    });
    if (isConfigured() && automaticallyChecks())
        automatic_.start(firstAutomaticCheck);
}

FeedAutoUpdater::~FeedAutoUpdater() = default;

std::optional<FeedAutoUpdater::Feed> FeedAutoUpdater::compiledIn() {
#if defined(ORVO_UPDATE_FEED_URL) && defined(ORVO_UPDATE_PUBLIC_KEY)
    if (BuildConfig::isTesting() || BuildConfig::isPreview())
        return std::nullopt;
    const QUrl address(QStringLiteral(ORVO_UPDATE_FEED_URL), QUrl::StrictMode);
    // Malformed Base64 gives an empty array, which the length test below turns down.
    const QByteArray key = QByteArray::fromBase64(QByteArrayLiteral(ORVO_UPDATE_PUBLIC_KEY),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // An unusable address or key counts as no feed at all, so the rest of the class has only two
    // cases to handle.
    if (!address.isValid() || address.scheme() != QLatin1String("https") || key.size() != 32)
        return std::nullopt;
    return Feed{address, key};
#else
    return std::nullopt;
#endif
}

bool FeedAutoUpdater::dismissModalWindow() {
    return ModalWindow::dismiss();
}

platform::rx::Observable<UpdateStatus> FeedAutoUpdater::status() const {
    // Progress is told by the check's own answer.
    return platform::rx::just(UpdateStatus::initial());
}

bool FeedAutoUpdater::automaticallyChecks() const {
    // False without a feed, whatever the stored preference says.
    return isConfigured() && services_.defaults->boolean(automaticKey);
}

void FeedAutoUpdater::setAutomaticallyChecks(bool on) {
    if (!isConfigured())
        return;
    // Stored first, because scheduleAutomatic reads the preference back to choose between starting
    // and stopping.
    services_.defaults->set(on, automaticKey);
    scheduleAutomatic();
}

// Starting a running timer begins its wait anew, so switching the checks on waits a full interval
// from now, not the shorter first delay.
void FeedAutoUpdater::scheduleAutomatic() {
    if (automaticallyChecks())
        automatic_.start(automaticInterval);
    else
        automatic_.stop();
}

void FeedAutoUpdater::checkForUpdates() {
    if (!isConfigured()) {
        services_.presenter->showUnavailable(services_.downloadPage);
        return;
    }
    dismissModalWindow();
    if (services_.beforeCheck)
        services_.beforeCheck();
    check(true);
}

QCoro::Task<void> FeedAutoUpdater::check(bool askedByUser) {
    return run(this, askedByUser);
}

// Takes a guarded pointer by value, since the updater may be destroyed during a wait; it is tested
// again before its members are used. The callers drop the task, and the coroutine runs on without
// them.
QCoro::Task<void> FeedAutoUpdater::run(QPointer<FeedAutoUpdater> self, bool askedByUser) {
    if (!self || !self->feed_ || self->checking_)
        co_return;
    self->checking_ = true;
    // A copy, so that the address and key outlast the updater during the waits.
    const Feed feed = *self->feed_;
    std::optional<UpdateFeedEntry> entry;
    // Failures are kept here and reported after the try block, so that every outcome passes the
    // reset of the flag first.
    std::optional<QString> failure;
    try {
        const QByteArray body = co_await fetch(self, feed.address, UpdateFeed::maximumSize);
        const QByteArray signature = co_await fetch(self, signatureAddress(feed.address),
                                                    UpdateFeed::maximumSignatureSize);
        entry = UpdateFeed::verified(body, signature, feed.publicKey);
    } catch (const UpdateFeedError& error) {
        failure = error.message();
    } catch (const std::exception&) {
        // Whatever else stopped the check, the next one must be able to start.
        failure = fetchFailed().message();
    }
    if (!self)
        co_return;
    // Reset before the presenter is called, so a check started from there is not turned away.
    self->checking_ = false;
    UpdatePresenting& presenter = *self->services_.presenter;
    if (failure) {
        if (askedByUser)
            presenter.showFailure(*failure);
        co_return;
    }
    // With no failure the entry is set: the try block can only have run to its end.
    if (UpdateFeed::isNewer(entry->version, self->services_.currentVersion)) {
        if (askedByUser)
            presenter.showNewVersion(entry->version, entry->page);
        else
            presenter.notifyNewVersion(entry->version, entry->page);
    } else if (askedByUser) {
        presenter.showUpToDate(self->services_.currentVersion);
    }
}

QCoro::Task<QByteArray> FeedAutoUpdater::fetch(QPointer<FeedAutoUpdater> self, QUrl address,
                                               qint64 limit) {
    // The updater may have gone during the previous fetch. The error ends up in run, which then
    // stops at its own test of the pointer.
    if (!self)
        throw fetchFailed();
    QNetworkRequest request(address);
    // A redirect may move within the feed's own server only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    if (self->services_.tls)
        request.setSslConfiguration(*self->services_.tls);
    // Owned here, so the reply is deleted on every way out, including the throws.
    const std::unique_ptr<QNetworkReply> reply(self->services_.network->get(request));
    bool tooLong = false;
    QNetworkReply* watched = reply.get();
    QObject::connect(watched, &QNetworkReply::downloadProgress, watched,
                     [watched, limit, &tooLong](qint64 received, qint64 total) {
                         // The total is -1 while the size is unknown, and then only the received
                         // bytes count. A declared total above the limit stops the download early.
                         if (received > limit || total > limit) {
                             tooLong = true;
                             watched->abort();
                         }
                     });
    co_await platform::replyFinished(watched);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the status is 0, so it fails this test too.
    if (tooLong || reply->error() != QNetworkReply::NoError || status != 200)
        throw fetchFailed();
    const QByteArray body = reply->readAll();
    // Measures what was really read, whatever the progress reports said; a body of exactly the
    // limit passes.
    if (body.size() > limit)
        throw fetchFailed();
    co_return body;
}

} // namespace orvo::app
