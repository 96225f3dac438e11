/*
 * Hands a draft to the desktop's e-mail portal and reports whether it was taken. The exchange has
 * two stages: the method call returns a request handle, and the outcome arrives later as that
 * request's response. PortalRequest carries the second stage, tied to the call by a shared token.
 * Failures on the way, from an unreadable attachment to a missing answer, are logged and end in
 * false rather than an exception.
 */
#include "platform/mail/PortalEmailComposer.h"

#include "platform/mail/PortalRequest.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <memory>

namespace orvo::platform {

Q_LOGGING_CATEGORY(mailLog, "orvo.mail")

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString emailInterface = QStringLiteral("org.freedesktop.portal.Email");

void registerTypes() {
    // The static's initialiser runs once per process, however many composers are made. QtDBus
    // cannot marshal the descriptor list until its type is registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
        return true;
    }();
    (void)registered;
}

QString newHandleToken() {
    // Letters and digits alone, because the portal uses the token as an element of the request's
    // object path.
    return QStringLiteral("orvo") + QString::number(QRandomGenerator::system()->generate());
}

QVariantMap composeOptions(const EmailDraft& draft, const QFile& attachment,
                           const QString& handleToken) {
    // The attachment travels as an open descriptor, not as a path, so the file must be open when
    // this runs.
    const QList<QDBusUnixFileDescriptor> attachments{QDBusUnixFileDescriptor(attachment.handle())};
    return {
        {QStringLiteral("handle_token"), handleToken},
        {QStringLiteral("addresses"), draft.addresses},
        {QStringLiteral("subject"), draft.subject},
        {QStringLiteral("body"), draft.body},
        {QStringLiteral("attachment_fds"), QVariant::fromValue(attachments)},
    };
}

} // namespace

PortalEmailComposer::PortalEmailComposer(QDBusConnection connection)
    : connection_(std::move(connection)) {
    registerTypes();
}

QCoro::Task<bool> PortalEmailComposer::composeEmail(EmailDraft draft) {
    // The coroutine's own copy, kept in its frame across the suspensions below.
    QDBusConnection connection = connection_;
    if (!(connection.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        qCInfo(mailLog) << "the bus cannot pass the attachment";
        co_return false;
    }
    QFile attachment(draft.attachmentPath);
    if (!attachment.open(QIODevice::ReadOnly)) {
        qCInfo(mailLog) << "the attachment cannot be read";
        co_return false;
    }
    const QString handleToken = newHandleToken();
    // Made before the call is sent, with the same token, so that it already exists if the portal
    // answers before the reply is handled here.
    auto request = std::make_unique<PortalRequest>(connection, handleToken);
    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalRequest::portalService, portalPath, emailInterface, QStringLiteral("ComposeEmail"));
    call.setArguments({QString(), composeOptions(draft, attachment, handleToken)});
    const QDBusMessage reply =
        co_await QDBusPendingCall(connection.asyncCall(call, callTimeoutMilliseconds));
    attachment.close(); // the message carried a duplicate of the descriptor
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(mailLog) << "no e-mail portal took the mail:" << reply.errorName();
        co_return false;
    }
    const auto handle = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
    request->follow(handle.path());
    // The answer may be in already; waiting for a signal that has been emitted would last until
    // the timeout.
    std::optional<uint> response = request->response();
    if (!response)
        response = co_await qCoro(request.get(), &PortalRequest::answered,
                                  std::chrono::milliseconds(answerTimeout));
    // An empty optional differs from 0u, so a timeout takes this branch like a non-zero code and
    // is logged as -1.
    if (response != 0u)
        qCInfo(mailLog) << "the e-mail portal did not hand the mail over:"
                        << (response ? int(*response) : -1);
    co_return response == 0u;
}

} // namespace orvo::platform
