#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <optional>

class QLockFile;

namespace orvo::app {

struct LaunchArguments;

// One copy of the application per session. The first copy owns the application's name on the
// session bus and answers the desktop's application interface there; a later copy hands its
// links (or a plain activation) to the first and ends. Without a bus the first copy holds a
// lock file in the user's runtime folder instead, and a later copy, which cannot reach it,
// ends after saying so.
//
// Main thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This copy owns the name and receives the requests below.
        primary,
        // Another copy owns the name and took this copy's request: end now, successfully.
        forwarded,
        // Another copy owns the name but did not answer: end now, unsuccessfully.
        forwardFailed,
        // No session bus: run without one.
        alone,
        // No session bus, and another copy holds the lock: end now, saying so.
        heldWithoutBus,
    };

    static inline const QString serviceName = QStringLiteral("com.mavelin.orvo.agenda");
    static inline const QString objectPath = QStringLiteral("/com/mavelin/orvo/agenda");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Application");
    static constexpr std::chrono::milliseconds forwardTimeout{5000};

    // `lockPath`: the lock a copy without a bus holds; none: the runtime folder's.
    explicit SingleInstance(QDBusConnection connection, QString lockPath = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // `links` are the texts of links already accepted from the command line; a later copy
    // hands over its action in their place when it has one.
    Role claim(const QStringList& links, const std::optional<QString>& action = std::nullopt);
    // The command line's request: a later copy whose arguments were all dropped hands over
    // nothing, not even an activation, and ends as forwarded.
    Role claimFor(const LaunchArguments& arguments);

    // Called by the bus interface; the links are filtered here, whatever the sender wrote.
    void receiveActivate();
    void receiveOpen(const QStringList& uris);
    void receiveAction(const QString& name, const QVariantList& parameter);

Q_SIGNALS:
    // Another start of the application without links: show it again.
    void activateRequested();
    // Links of the application's own schemes, at most a handful per request.
    void openRequested(const QList<QUrl>& links);
    void actionRequested(const QString& name, const QVariantList& parameter);

private:
    Role claimName(const QStringList& links, const std::optional<QString>& action, bool reopen);
    Role claimLock();
    bool forward(const QStringList& links, const std::optional<QString>& action, bool reopen);

    QDBusConnection connection_;
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
    bool registered_ = false;
};

} // namespace orvo::app
