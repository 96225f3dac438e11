/*
 * Plays the desktop portal for the e-mail tests. A call to compose is stored as a draft, with the
 * attached descriptors read to the end at once, and then answered in two parts: a reply naming a
 * request path, and a Response signal sent from that path. The test's settings decide the path,
 * the code and which part goes first.
 */
#include "tests/platform/mail/FakeEmailPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QFile>

namespace orvo::test {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The descriptor object keeps ownership, and QFile does not close a handle it was given this way.
// A failed open yields empty bytes, so the attachment still counts as one entry.
QByteArray readDescriptor(const QDBusUnixFileDescriptor& descriptor) {
    QFile file;
    if (!file.open(descriptor.fileDescriptor(), QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::vector<QByteArray> attachmentsOf(const QVariant& value) {
    std::vector<QByteArray> read;
    // A list of descriptors inside the options map arrives still marshalled, and is unpacked by
    // the cast below using the type registered in the constructor.
    const auto argument = value.value<QDBusArgument>();
    for (const QDBusUnixFileDescriptor& descriptor :
         qdbus_cast<QList<QDBusUnixFileDescriptor>>(argument))
        read.push_back(readDescriptor(descriptor));
    return read;
}

} // namespace

FakeEmailPortal::FakeEmailPortal(QDBusConnection connection) : connection_(std::move(connection)) {
    qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
    // The object is exported before the name is claimed, so a client that sees the name also finds
    // the object.
    connection_.registerObject(portalPath, this, QDBusConnection::ExportAllSlots);
    connection_.registerService(portalService);
}

FakeEmailPortal::~FakeEmailPortal() {
    connection_.unregisterService(portalService);
    connection_.unregisterObject(portalPath);
}

QDBusObjectPath FakeEmailPortal::ComposeEmail(const QString&, const QVariantMap& options) {
    drafts_.push_back({options.value(QStringLiteral("addresses")).toStringList(),
                       options.value(QStringLiteral("subject")).toString(),
                       options.value(QStringLiteral("body")).toString(),
                       attachmentsOf(options.value(QStringLiteral("attachment_fds")))});
    // The path is built from the caller's unique bus name: ":1.42" with the token "t" gives
    // ".../request/1_42/t".
    QString sender = message().service();
    sender.remove(u':');
    sender.replace(u'.', u'_');
    const QString token = options.value(QStringLiteral("handle_token")).toString();
    const QString path =
        usesOwnRequestPath
            ? QStringLiteral("/org/freedesktop/portal/desktop/request/other/1")
            : QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
    if (!response)
        return QDBusObjectPath(path);
    if (respondsBeforeReplying) {
        // The reply leaves only when this slot returns, so the signal goes out ahead of it.
        sendResponse(path, *response);
        return QDBusObjectPath(path);
    }
    // Turns off the automatic reply, so that the explicit one below goes before the signal. The
    // value returned at the end is then not sent.
    setDelayedReply(true);
    connection_.send(message().createReply(QVariant::fromValue(QDBusObjectPath(path))));
    sendResponse(path, *response);
    return QDBusObjectPath(path);
}

void FakeEmailPortal::sendResponse(const QString& path, uint code) {
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal.setArguments({code, QVariantMap()});
    connection_.send(signal);
}

} // namespace orvo::test
