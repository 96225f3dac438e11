#include "platform/async/ReplyFinished.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/Wakeup.h"

#include <QNetworkReply>
#include <QPointer>

namespace orvo::platform {
namespace {

// A signal connection that ends with the scope that made it.
class ScopedConnection {
public:
    explicit ScopedConnection(QMetaObject::Connection connection)
        : connection_(std::move(connection)) {}
    ~ScopedConnection() { QObject::disconnect(connection_); }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void disconnect() { QObject::disconnect(connection_); }

private:
    QMetaObject::Connection connection_;
};

void abortIfRunning(QNetworkReply* reply) {
    if (reply != nullptr && reply->isRunning())
        reply->abort();
}

} // namespace

QCoro::Task<void> replyFinished(QNetworkReply* reply, CancellationToken token) {
    assertMainThread();
    Q_ASSERT(reply != nullptr);
    if (token.isCancelled()) {
        abortIfRunning(reply);
        throw Cancelled();
    }

    if (!reply->isFinished()) {
        Wakeup wakeup;
        ScopedConnection finished(QObject::connect(reply, &QNetworkReply::finished,
                                                   [remote = wakeup.remote()] { remote.wake(); }));
        // Aborting emits `finished` at once; the connection is dropped first so that the
        // awaiting coroutine goes on after the canceller's work, not inside it.
        const auto registration =
            token.onCancel([&finished, guarded = QPointer(reply), remote = wakeup.remote()] {
                finished.disconnect();
                abortIfRunning(guarded.data());
                remote.wakeLater();
            });
        co_await wakeup.wait();
    }

    token.throwIfCancelled();
}

} // namespace orvo::platform
