/*
 * Decides at start whether this copy runs or hands its request to a copy already running. A claim
 * tries the session bus first: winning the name makes this copy primary, losing it sends one
 * blocking call to the owner. Without a bus a lock file decides, and nothing can be forwarded. In
 * the primary copy, requests from the bus reach the receive methods, which filter them and pass
 * them on as signals. Connect to those signals before claiming, since a request may come as soon
 * as the name is owned.
 */
#include "Tivani/App/SingleInstance.h"

#include "Tivani/App/AppLink.h"
#include "Tivani/App/FreedesktopApplicationAdaptor.h"
#include "Tivani/App/LaunchArguments.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(instanceLog, "com.mavelin.orvo.agenda.instance")

// A sender could flood the running copy with links; one request opens a few at most.
constexpr qsizetype maximumLinksPerRequest = 8;
// An action name is a short identifier of the application's own.
constexpr qsizetype maximumActionNameLength = 128;

} // namespace

SingleInstance::SingleInstance(QDBusConnection connection, QString lockPath, QObject* parent)
    : QObject(parent), connection_(std::move(connection)), lockPath_(std::move(lockPath)) {
    // With no path given, the lock is com.mavelin.orvo.agenda.lock in the user's runtime folder.
    if (lockPath_.isEmpty())
        lockPath_ = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                        .filePath(serviceName + QStringLiteral(".lock"));
    // Owned by this object as its child. It must exist before the claim, because registering with
    // ExportAdaptors exposes the adaptors attached to the object.
    new FreedesktopApplicationAdaptor(this);
}

SingleInstance::~SingleInstance() {
    // Only a primary copy has something to give back on the bus; a held lock file is released by
    // its own destructor.
    if (registered_) {
        connection_.unregisterObject(objectPath);
        connection_.unregisterService(serviceName);
    }
}

SingleInstance::Role SingleInstance::claim(const QStringList& links,
                                           const std::optional<QString>& action) {
    return claimName(links, action, true);
}

// Differs from a plain claim in the reopen flag: there it is always true, here the arguments
// decide whether a later copy with nothing else to send may still activate the first.
SingleInstance::Role SingleInstance::claimFor(const LaunchArguments& arguments) {
    return claimName(arguments.linkTexts(), arguments.action, arguments.asksToReopen());
}

SingleInstance::Role SingleInstance::claimName(const QStringList& links,
                                               const std::optional<QString>& action, bool reopen) {
    if (!connection_.isConnected())
        return claimLock();
    // The object first, so that a request arriving the moment the name is ours finds it.
    if (!connection_.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(instanceLog) << "cannot register the application object on the session bus";
        return Role::alone;
    }
    // Without queueing, a later copy learns at once that the name is taken instead of waiting to
    // inherit it; without replacement, the first copy keeps the name while it runs.
    const auto reply = connection_.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered_ = true;
        return Role::primary;
    }
    // The name was not won, so the object registered in advance is withdrawn before this copy
    // forwards or runs alone.
    connection_.unregisterObject(objectPath);
    if (!reply.isValid()) {
        qCWarning(instanceLog) << "the session bus refused the application's name:"
                               << reply.error().message();
        return Role::alone;
    }
    return forward(links, action, reopen) ? Role::forwarded : Role::forwardFailed;
}

SingleInstance::Role SingleInstance::claimLock() {
    // Kept in a member because the lock lasts only as long as this object; a local one would free
    // it on return.
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a lock whose holder is no longer running is taken over, however old it is.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        qCInfo(instanceLog) << "no session bus: this copy runs on its own, holding" << lockPath_;
        return Role::alone;
    }
    // This error means that another process holds the lock; other errors, such as a missing
    // permission, fall through to running alone.
    if (lock_->error() == QLockFile::LockFailedError) {
        lock_.reset();
        return Role::heldWithoutBus;
    }
    // A runtime folder that cannot take the lock must not keep the application from starting.
    qCWarning(instanceLog) << "no session bus and no lock at" << lockPath_
                           << ": this copy runs on its own";
    lock_.reset();
    return Role::alone;
}

bool SingleInstance::forward(const QStringList& links, const std::optional<QString>& action,
                             bool reopen) {
    const bool open = !links.isEmpty();
    // Counts as success, so the claim ends as forwarded without a call to the running copy.
    if (!action && !open && !reopen) {
        qCInfo(instanceLog) << "nothing this copy was given is for the running copy";
        return true;
    }
    // One request carries one thing, the action before the links: given an action and two links,
    // only ActivateAction is sent and the links are left out.
    const QString method = action ? QStringLiteral("ActivateAction")
                           : open ? QStringLiteral("Open")
                                  : QStringLiteral("Activate");
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    if (action)
        call << *action << QVariantList{};
    else if (open)
        call << links;
    // All three methods of the interface end with a map of platform data, sent empty here; its
    // place after the other arguments matters.
    call << QVariantMap{};
    // Blocks the calling thread for up to 5000 ms; a timeout comes back as an error message, just
    // like a refusal.
    const QDBusMessage answer =
        connection_.call(call, QDBus::Block, static_cast<int>(forwardTimeout.count()));
    if (answer.type() == QDBusMessage::ErrorMessage) {
        qCWarning(instanceLog) << "the running copy did not take the request:"
                               << answer.errorMessage();
        return false;
    }
    return true;
}

void SingleInstance::receiveActivate() {
    Q_EMIT activateRequested();
}

void SingleInstance::receiveOpen(const QStringList& uris) {
    QList<QUrl> accepted;
    // The limit counts accepted links, not texts read: of ten texts whose first two are refused,
    // the other eight still get through.
    for (const QString& text : uris) {
        if (accepted.size() == maximumLinksPerRequest)
            break;
        if (const auto link = AppLink::accept(text))
            accepted.append(*link);
    }
    const qsizetype dropped = std::min(uris.size(), maximumLinksPerRequest) - accepted.size();
    if (dropped > 0)
        qCInfo(instanceLog) << dropped << "link(s) of other schemes dropped";
    // A request with no acceptable link raises no signal, not even an activation.
    if (!accepted.isEmpty())
        Q_EMIT openRequested(accepted);
}

void SingleInstance::receiveAction(const QString& name, const QVariantList& parameter) {
    // Names of 1 to 128 characters pass; an empty or longer one is dropped without a log line.
    // Whether the name means anything is left to the receiver of the signal.
    if (name.isEmpty() || name.size() > maximumActionNameLength)
        return;
    Q_EMIT actionRequested(name, parameter);
}

} // namespace orvo::app
