#include <QCoreApplication>

// Started at login. It has nothing to start yet, so it ends at once.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvo-agenda-launcher"));
    return 0;
}
