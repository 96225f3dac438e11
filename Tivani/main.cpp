#include "OrvoKit/Accessibility/AccessibleInterfaces.h"
#include "RoridoDizi/L10n.h"
#include "Tivani/App/AppDelegate.h"
#include "Tivani/App/LaunchArguments.h"
#include "Tivani/App/LiveStartupSteps.h"
#include "Tivani/App/SingleInstance.h"
#include "Tivani/App/StartupHooks.h"
#include "Tivani/BuildConfig.h"
#include "platform/app/UnixSignalQuitter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <QTimer>

namespace {

// Popovers open at the tray item that was clicked, which a native Wayland client cannot ask
// for; under XWayland it can. So the X11 back-end is chosen whenever an X display exists and
// the user named no platform.
void preferX11WhereAvailable(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    for (int index = 1; index < argc; ++index)
        if (qstrcmp(argv[index], "-platform") == 0 || qstrcmp(argv[index], "--platform") == 0)
            return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// Without a session bus the running copy cannot be asked to show itself, so this start says
// where it is rather than ending unseen. Runs before the event loop and ends the program, so
// the box is modal and on the stack.
void sayAlreadyRunningWithoutBus() {
    using orvo::core::L10n;
    const QString title = L10n::text(QStringLiteral("O Orvo Calendar já está aberto"),
                                     QStringLiteral("Orvo Calendar is already running"));
    const QString text = L10n::text(
        QStringLiteral("Sem um barramento de sessão, esta cópia não consegue chamar a que já está "
                       "aberta. Use o item dela na bandeja ou a janela dela."),
        QStringLiteral("Without a session bus this copy cannot reach the one already running. "
                       "Use its tray item or its window."));
    orvo::app::StartupHooks::sayOnce(title);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Orvo Calendar"), title);
    box.setInformativeText(text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace orvo::app;

    preferX11WhereAvailable(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvo-calendar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvo Calendar"));
    QApplication::setApplicationVersion(BuildConfig::shortVersion());
    QApplication::setDesktopFileName(BuildConfig::bundleIdentifier());
    orvo::kit::installAccessibleInterfaces();
    // A tray application has no window whose closing should end it.
    QApplication::setQuitOnLastWindowClosed(false);

    const LaunchArguments arguments = LaunchArguments::parse(QApplication::arguments().mid(1));
    if (arguments.droppedArguments > 0)
        StartupHooks::sayOnce(QStringLiteral("%1 argument(s) that are not links of the "
                                             "application were dropped")
                                  .arg(arguments.droppedArguments));

    SingleInstance instance(QDBusConnection::sessionBus());
    switch (instance.claimFor(arguments)) {
    case SingleInstance::Role::forwarded:
        return 0;
    case SingleInstance::Role::forwardFailed:
        return 1;
    case SingleInstance::Role::heldWithoutBus:
        sayAlreadyRunningWithoutBus();
        return 0;
    case SingleInstance::Role::primary:
    case SingleInstance::Role::alone:
        break;
    }

    LiveStartupSteps steps;
    AppDelegate delegate(steps);
    QObject::connect(&instance, &SingleInstance::activateRequested, &application,
                     [&delegate] { delegate.reopen(); });
    QObject::connect(&instance, &SingleInstance::openRequested, &application,
                     [&delegate](const QList<QUrl>& links) { delegate.openURLs(links); });
    QObject::connect(
        &instance, &SingleInstance::actionRequested, &application, [&steps](const QString& name) {
            if (!steps.performAction(name))
                StartupHooks::sayOnce(QStringLiteral("no such action: ") + name.left(128));
        });
    // The services are built once the event loop runs, so that nothing they read holds up
    // the start.
    QTimer::singleShot(0, &application, [&delegate, &arguments, &steps] {
        delegate.applicationDidFinishLaunching(arguments.launchedAtLogin);
        delegate.openURLs(QList<QUrl>(arguments.links.begin(), arguments.links.end()));
        if (arguments.action && !steps.performAction(*arguments.action))
            StartupHooks::sayOnce(QStringLiteral("no such action: ") + *arguments.action);
    });

    orvo::platform::UnixSignalQuitter quitter;
    const int code = QApplication::exec();
    // A termination from the system ends the loop without closing any window. They are put
    // away now, while the services their focus and menu handlers reach still exist: left to
    // the application's end, the last focus change would reach them already destroyed.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    return code;
}
