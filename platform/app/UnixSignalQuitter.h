#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvo::platform {

// Ends the running Qt application cleanly on SIGINT and SIGTERM, as a termination from the
// system (SystemTermination). A signal handler may do almost nothing, so it only writes a
// byte to a socket pair; the event loop reads it and begins the termination from ordinary
// code.
class UnixSignalQuitter : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalQuitter(QObject* parent = nullptr);
    ~UnixSignalQuitter() override;

private:
    void handleSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvo::platform
