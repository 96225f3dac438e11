#include "platform/app/UnixSignalQuitter.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvo-agenda-widget"));
    QApplication::setQuitOnLastWindowClosed(false);

    orvo::platform::UnixSignalQuitter quitter;
    return QApplication::exec();
}
