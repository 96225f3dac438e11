#pragma once

#include "Tivani/Settings/AutoUpdating.h"
#include "Tivani/Settings/AutomaticUpdateChecking.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::app {

class UpdatePresenting;

// The application's updater. It only tells: a newer version is announced with its download
// page, and nothing downloaded is ever run (packages update through the package manager).
// It checks only when this build carries an https feed address and the feed's Ed25519 public
// key; a feed is believed only once its signature verifies. Main thread only.
class FeedAutoUpdater final : public QObject,
                              public AutoUpdating,
                              public AutomaticUpdateChecking {
    Q_OBJECT
public:
    static inline const QString automaticKey = QStringLiteral("auto_check_for_updates");
    static constexpr std::chrono::hours automaticInterval{24};

    struct Feed {
        QUrl address;
        // The 32 raw bytes of the Ed25519 key.
        QByteArray publicKey;
    };

    struct Services {
        QNetworkAccessManager* network = nullptr;
        platform::UserDefaults* defaults = nullptr;
        UpdatePresenting* presenter = nullptr;
        QString currentVersion;
        // The maker's download page, named where this copy cannot check.
        QUrl downloadPage;
        // Clears the screen before a check the user asked for (closes the popovers).
        std::function<void()> beforeCheck;
        // The system's trust when none.
        std::optional<QSslConfiguration> tls;
    };

    // Unconfigured (no checks at all) without a feed.
    FeedAutoUpdater(Services services, std::optional<Feed> feed, QObject* parent = nullptr);
    ~FeedAutoUpdater() override;

    // The feed this build carries: an https address and a base64 key of 32 bytes, both given
    // at configure time; none in a test run or when either is missing or malformed.
    static std::optional<Feed> compiledIn();
    // Closes the application's modal dialog, if one is open; true when there was one.
    static bool dismissModalWindow();

    bool isConfigured() const { return feed_.has_value(); }

    platform::rx::Observable<UpdateStatus> status() const override;
    void checkForUpdates() override;
    bool canCheckAutomatically() const override { return isConfigured(); }
    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool on) override;

    // One check: the user's (which always answers) or the daily one (which speaks only of a
    // newer version). Finishes when the answer is shown.
    QCoro::Task<void> check(bool askedByUser);

private:
    static QCoro::Task<void> run(QPointer<FeedAutoUpdater> self, bool askedByUser);
    static QCoro::Task<QByteArray> fetch(QPointer<FeedAutoUpdater> self, QUrl address,
                                         qint64 limit);
    void scheduleAutomatic();

    Services services_;
    std::optional<Feed> feed_;
    QTimer automatic_;
    bool checking_ = false;
};

} // namespace orvo::app
