/*
 * Fetches an HTTPS resource into memory and, on request, stores it in a private file. `data`
 * checks the address before any traffic, limits the transfer while it runs and judges the outcome
 * once the reply has finished. `download` awaits `data` and only then hands the bytes to `keep`,
 * so the folder is not touched until a fetch has succeeded. Refusals and failed steps are thrown
 * as NetworkServiceError and reach whoever awaits the task.
 */
#include "Tivani/Services/NetworkServiceProvider.h"

#include "RoridoDizi/L10n.h"
#include "platform/async/ReplyFinished.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>

#include <memory>

namespace orvo::app {
namespace {

NetworkServiceError refused() {
    return NetworkServiceError(core::L10n::text(QStringLiteral("Endereço não permitido."),
                                                QStringLiteral("Address not allowed.")));
}

NetworkServiceError notSaved() {
    return NetworkServiceError(
        core::L10n::text(QStringLiteral("Não foi possível salvar o arquivo."),
                         QStringLiteral("The file could not be saved.")));
}

// The bytes in a new file of their own; QTemporaryFile makes it 0600 under a unique name.
QString keep(const QByteArray& bytes, const QString& folder) {
    // mkpath also succeeds for a folder that exists already, so the permissions are set on each
    // call and an existing folder is narrowed to its owner too.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner))
        throw notSaved();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("download-XXXXXX")));
    // A short write counts as a failure, and flush brings out errors that buffering would hide.
    // Throwing here destroys `file` while auto-removal is still on, so no partial download stays.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw notSaved();
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace

NetworkServiceProvider::NetworkServiceProvider(QNetworkAccessManager* session, qint64 maximumBytes,
                                               std::optional<QSslConfiguration> tls)
    : session_(session), maximumBytes_(maximumBytes), tls_(std::move(tls)) {}

QCoro::Task<QByteArray> NetworkServiceProvider::data(QUrl url) const {
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw refused();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(static_cast<int>(transferTimeout.count()));
    if (tls_)
        request.setSslConfiguration(*tls_);
    const qint64 cap = maximumBytes_;
    std::unique_ptr<QNetworkReply> reply(session_->get(request));
    bool tooLarge = false;
    QNetworkReply* raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [raw, cap, &tooLarge](qint64 received, qint64 total) {
                         // Qt reports a total of -1 when the length is unknown, so the running
                         // count is tested as well. With the default cap of 10485760 bytes, a
                         // declared total of 10485761 aborts, while exactly 10485760 passes.
                         if (received > cap || total > cap) {
                             tooLarge = true;
                             raw->abort();
                         }
                     });
    // Made in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
    // called inside a co_await expression twice.
    QCoro::Task<void> finished = platform::replyFinished(raw);
    co_await std::move(finished);
    // Tested before the reply's own error: abort() ends the reply with a cancellation error, whose
    // text would hide the real reason.
    if (tooLarge)
        throw NetworkServiceError(core::L10n::text(QStringLiteral("Arquivo grande demais."),
                                                   QStringLiteral("File too large.")));
    // After redirects this is the final address, not the one asked for.
    if (raw->url().scheme() != QLatin1String("https"))
        throw refused();
    if (raw->error() != QNetworkReply::NoError)
        throw NetworkServiceError(raw->errorString());
    co_return raw->readAll();
}

QCoro::Task<QString> NetworkServiceProvider::download(QUrl url, QString folder) const {
    // Made in a statement of its own, as in `data`.
    QCoro::Task<QByteArray> fetching = data(std::move(url));
    const QByteArray bytes = co_await std::move(fetching);
    co_return keep(bytes, folder);
}

} // namespace orvo::app
