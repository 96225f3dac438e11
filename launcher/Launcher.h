#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class QDBusServiceWatcher;

namespace orvo::launcher {

class ProcessEndWatcher;
class ProcessStarter;

// Makes sure the application runs, then waits while it runs. The running copy is the owner of
// the application's name on the session bus; when there is none, the launcher starts the
// program beside it and waits for that process, or for the name when the process handed over
// to another copy. It only watches: it never signals or ends the application.
class Launcher final : public QObject {
    Q_OBJECT

public:
    enum class Stage { notStarted, waitingForProcess, waitingForName, finished };

    static constexpr const char* applicationBusName = "com.mavelin.orvo.agenda";
    Launcher(QString programFolder, QDBusConnection bus, std::shared_ptr<ProcessStarter> starter,
             QObject* parent = nullptr);
    ~Launcher() override;

    // Finds or starts the application; `finished` follows once.
    void start();
    Stage stage() const { return stage_; }

Q_SIGNALS:
    // 0 after the watched application ended, however soon: its service restarts it and the
    // service's own start limit stops a crash loop. 1 when nothing could be started or watched.
    void finished(int exitStatus);

private:
    void launch();
    void waitForProcess(qint64 processId);
    void processEnded();
    void nameReleased();
    bool isNameOwnedByOtherThan(qint64 processId) const;
    void finish(int exitStatus);

    QString programFolder_;
    QDBusConnection bus_;
    std::shared_ptr<ProcessStarter> starter_;
    Stage stage_ = Stage::notStarted;
    QDBusServiceWatcher* nameWatcher_ = nullptr;
    ProcessEndWatcher* processWatcher_ = nullptr;
    qint64 startedProcessId_ = 0;
};

} // namespace orvo::launcher
