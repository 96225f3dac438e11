#include "launcher/Launcher.h"
#include "launcher/ProcessStarter.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <memory>

// Started by the user's service manager with the graphical session: makes sure the application
// runs and ends when it ends, so that the service starts it again after a crash or a kill.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvo-agenda-launcher"));

    orvo::launcher::Launcher launcher(QCoreApplication::applicationDirPath(),
                                      QDBusConnection::sessionBus(),
                                      std::make_shared<orvo::launcher::DetachedProcessStarter>());
    // Queued: an exit asked for before the loop runs would be lost.
    QObject::connect(&launcher, &orvo::launcher::Launcher::finished, &application,
                     &QCoreApplication::exit, Qt::QueuedConnection);
    launcher.start();
    return QCoreApplication::exec();
}
