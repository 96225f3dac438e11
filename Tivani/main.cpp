#include "Tivani/BuildConfig.h"
#include "platform/app/UnixSignalQuitter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvo-calendar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvo Calendar"));
    QApplication::setApplicationVersion(orvo::app::BuildConfig::shortVersion());
    QApplication::setDesktopFileName(orvo::app::BuildConfig::bundleIdentifier());
    // A tray application has no window whose closing should end it.
    QApplication::setQuitOnLastWindowClosed(false);

    orvo::platform::UnixSignalQuitter quitter;
    return QApplication::exec();
}
