#pragma once

#include <QObject>
#include <QtGlobal>

class QSocketNotifier;

namespace orvo::launcher {

// Tells when a process ends, whether or not it is this process's child, through a pidfd that
// becomes readable at its end: no timer, no polling.
class ProcessEndWatcher final : public QObject {
    Q_OBJECT

public:
    explicit ProcessEndWatcher(qint64 processId, QObject* parent = nullptr);
    ~ProcessEndWatcher() override;

Q_SIGNALS:
    // Once, from the event loop; at once when the process was already gone.
    void ended();

private:
    void announceEnd();

    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool announced_ = false;
};

} // namespace orvo::launcher
