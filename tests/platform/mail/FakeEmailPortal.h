#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace orvo::test {

// The desktop portal's e-mail interface on a test bus: records each draft with the bytes read
// from its attached descriptors, and answers its request as the test says.
class FakeEmailPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Email")

public:
    struct Draft {
        QStringList addresses;
        QString subject;
        QString body;
        std::vector<QByteArray> attachments;
    };

    // Registers as "org.freedesktop.portal.Desktop" on the connection's bus.
    explicit FakeEmailPortal(QDBusConnection connection);
    ~FakeEmailPortal() override;

    const std::vector<Draft>& drafts() const { return drafts_; }
    // The Response code sent for the next drafts; none sends no Response at all.
    std::optional<uint> response = 0;
    // Answers at a request path of its own choosing instead of the one the token names.
    bool usesOwnRequestPath = false;
    // Sends the Response before the reply to the call, as a fast portal may appear to.
    bool respondsBeforeReplying = false;

public Q_SLOTS:
    QDBusObjectPath ComposeEmail(const QString& parentWindow, const QVariantMap& options);

private:
    void sendResponse(const QString& path, uint code);

    QDBusConnection connection_;
    std::vector<Draft> drafts_;
};

} // namespace orvo::test
