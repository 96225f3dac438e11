/*
 * Runs the widget process: it settles the Qt platform, claims the bus name, wires the host to its
 * data sources and then enters the event loop. A second copy fails to claim the name, asks the
 * first to show its gallery and exits. In the running copy, store changes, bus calls and time zone
 * changes all lead to the host's scheduleReload(), while a colour scheme change only redraws. The
 * host's callbacks borrow locals of main by reference, so the order of declaration and of shutdown
 * matters.
 */
#include "widget/AgendaOpener.h"
#include "widget/WidgetBusAdaptors.h"
#include "widget/WidgetConfigurationOpener.h"
#include "widget/WidgetGallery.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetPreferences.h"
#include "widget/WidgetSnapshotLoader.h"
#include "widget/WidgetWindow.h"
#include "widget/X11DesktopHints.h"

#include "OrvoKit/Accessibility/AccessibleInterfaces.h"
#include "OrvoKit/Desktop/OrvoDesktopSettings.h"
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "RoridoDizi/Snapshot/WidgetReloadBus.h"
#include "platform/app/UnixSignalQuitter.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/launch/AutostartEntry.h"
#include "platform/launch/LaunchRegistrationError.h"
#include "platform/timers/TimeZoneChangeWatcher.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <mutex>

namespace {

using namespace orvo::widget;
using orvo::core::AgendaSnapshot;
using orvo::core::WidgetReloadBus;
namespace store = orvo::platform::calendarstore;

// Widget windows are kept below others and placed by us, which a native Wayland client
// cannot ask for; under XWayland it can. So the X11 back-end is chosen whenever an X display
// exists and the user named no platform.
void preferX11WhereAvailable(int argc, char* argv[]) {
    // Has to run before QApplication is constructed, because that is when Qt picks its platform
    // plugin. For the same reason the raw argv is searched here. Either spelling of the platform
    // option, or a variable already set, leaves the user's choice alone.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    for (int index = 1; index < argc; ++index)
        if (qstrcmp(argv[index], "-platform") == 0 || qstrcmp(argv[index], "--platform") == 0)
            return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// Asks the copy that owns the bus name to show its gallery.
bool activateRunningCopy(QDBusConnection bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        WidgetReloadBus::service, WidgetReloadBus::path,
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    // Activate takes a map of platform data, so an empty one is sent to match the method's
    // signature.
    call << QVariantMap{};
    // Blocks for up to five seconds. An error reply or a timeout gives false, which main turns
    // into exit code 1.
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

// The calendar store the fallback reads: the folder the application uses, read only and
// never asking for access. It watches the folder, so that without the application the
// widgets still follow what changes there.
std::unique_ptr<store::CalendarStore> openStore(const WidgetPreferences& preferences) {
    store::CalendarStoreOptions options;
    if (preferences.localStorePath) {
        // A relative, missing or unreadable folder is ignored without a message, and rootPath
        // keeps its default.
        const QFileInfo folder(*preferences.localStorePath);
        if (folder.isAbsolute() && folder.isDir() && folder.isReadable())
            options.rootPath = QDir::cleanPath(folder.absoluteFilePath());
    }
    return std::make_unique<store::CalendarStore>(options);
}

// Whatever is not dark, including a scheme the desktop leaves unspecified, is drawn as light.
WidgetColors currentColors() {
    const auto scheme = orvo::kit::OrvoDesktopSettings::instance().colorScheme();
    return WidgetColors::forScheme(
        scheme == orvo::kit::OrvoColorScheme::dark ? scheme : orvo::kit::OrvoColorScheme::light);
}

// The entry starts this same executable with --login, the argument main looks for to tell a login
// start from one by the user.
void keepAtLogin(bool wanted) {
    const orvo::platform::AutostartEntry entry(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        {QStringLiteral("com.mavelin.orvo.agenda.widget"),
         QStringLiteral("Orvo Calendar widgets"),
         QStringLiteral("com.mavelin.orvo.agenda"),
         QCoreApplication::applicationFilePath(),
         {QStringLiteral("--login")}});
    try {
        if (wanted)
            entry.install();
        else
            entry.remove();
    } catch (const orvo::platform::LaunchRegistrationError&) {
        // The widgets run now; only their return at login is lost.
    }
}

} // namespace

int main(int argc, char* argv[]) {
    preferX11WhereAvailable(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvo-agenda-widget"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvo Calendar"));
    QApplication::setDesktopFileName(QStringLiteral("com.mavelin.orvo.agenda.widget"));
    // Closing the gallery, or removing the last widget, must not end the process, which still has
    // to answer on the bus.
    QApplication::setQuitOnLastWindowClosed(false);
    orvo::kit::installAccessibleInterfaces();
    const bool atLogin = QApplication::arguments().contains(QStringLiteral("--login"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject busObject;
    if (bus.isConnected()) {
        // Without queueing, a taken name is reported at once instead of being waited for, and no
        // later copy can take the name over. With no session bus the check is skipped and the
        // process runs on its own.
        const auto claimed = bus.interface()->registerService(
            WidgetReloadBus::service, QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
        if (claimed.value() != QDBusConnectionInterface::ServiceRegistered)
            return activateRunningCopy(bus) ? 0 : 1;
    }

    const WidgetPreferences preferences =
        WidgetPreferences::read(WidgetPreferences::standardPath());
    const std::unique_ptr<store::CalendarStore> calendarStore = openStore(preferences);
    // Declared before the host, like the store, so both outlive it: the fallback holds references
    // to them.
    std::mutex storeReads;

    orvo::platform::TimeZoneChangeWatcher zoneWatcher;
    WidgetHostOptions options;
    options.recordsPath = WidgetRecords::standardPath();
    options.snapshotPath = AgendaSnapshot::defaultURL(AgendaSnapshot::platformAppGroup);
    options.fallback = [&calendarStore, &storeReads](orvo::platform::Date now,
                                                     const std::optional<AgendaSnapshot>& keeping,
                                                     const orvo::platform::Calendar& calendar) {
        // The application's switched-off calendars are read afresh: the user may change them.
        const WidgetPreferences current =
            WidgetPreferences::read(WidgetPreferences::standardPath());
        // Reads may overlap on worker threads, so the one shared store is used by one at a time.
        // The preferences are read before locking to keep the wait short. Only the disabled
        // calendars come from that fresh read; a changed store folder takes effect at the next
        // start.
        const std::lock_guard lock(storeReads);
        return WidgetSnapshotLoader(*calendarStore, current.disabledCalendars)
            .fromEventKit(now, keeping, calendar);
    };
    options.clock = &orvo::platform::SystemWallClock::shared();
    options.colors = currentColors;
    options.keepAtLogin = keepAtLogin;
    options.opener.emplace(bus, AgendaOpener::siblingApplication());
    options.openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    WidgetHost host(std::move(options));
    QObject::connect(calendarStore.get(), &store::CalendarStore::changed, &host,
                     [&host] { host.scheduleReload(); });

    // Becomes null when the gallery deletes itself on closing, so the next request builds a new
    // one, while a request during its life only brings the open one forward.
    QPointer<WidgetGallery> gallery;
    bool waylandNoteShown = false;
    const auto showGallery = [&] {
        if (!gallery) {
            const bool placedByCompositor =
                QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
            // The last argument is true once per process at most. On Wayland the first gallery
            // gets true, since the exchange returns the old false; a second gets false. On X11 the
            // exchange is never evaluated and the flag stays false.
            gallery = new WidgetGallery(
                host.source(), orvo::platform::Date::now(), orvo::platform::Calendar::current(),
                currentColors(), placedByCompositor && !std::exchange(waylandNoteShown, true));
            // Its own window, deleted once closed (or at the end of main); reached only
            // through the guarded pointer, and nobody awaits it.
            gallery->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(
                gallery, &WidgetGallery::addRequested, &host,
                [&host](WidgetKind kind, WidgetFamily family) { host.add(kind, family); });
        }
        gallery->show();
        gallery->raise();
        gallery->activateWindow();
    };
    QObject::connect(&host, &WidgetHost::addRequested, &application, showGallery);
    QObject::connect(&host, &WidgetHost::editRequested, &host,
                     [&host](const QString& id) { WidgetConfigurationOpener::open(host, id); });

    // The adaptors belong to busObject, which deletes them. Both are attached before the object is
    // registered, so a caller that reaches the path finds both interfaces.
    new WidgetCenterAdaptor(&busObject, [&host] { host.scheduleReload(); });
    new WidgetApplicationAdaptor(&busObject, showGallery);
    if (bus.isConnected())
        bus.registerObject(WidgetReloadBus::path, &busObject);

    // The current zone is reset before the reload is scheduled, so that the reload does not work
    // with the old one.
    auto zoneChanges = zoneWatcher.changes().subscribe([&host](const orvo::platform::rx::Unit&) {
        orvo::platform::TimeZone::resetCurrent();
        host.scheduleReload();
    });
    // The host was given currentColors as a function, not a fixed set of colours, so it can ask
    // again when redrawing.
    QObject::connect(&orvo::kit::OrvoDesktopSettings::instance(),
                     &orvo::kit::OrvoDesktopSettings::colorSchemeChanged, &host,
                     [&host] { host.redrawAll(); });

    // A login start with widgets on record stays quiet. With no records there would be nothing on
    // screen, so the gallery opens even then; a start by the user opens it in either case.
    if (!atLogin || host.records().empty())
        showGallery();

    orvo::platform::UnixSignalQuitter quitter;
    const int code = QApplication::exec();
    // An open gallery was built on the host's source, so it goes while the host is still alive. If
    // it was already closed the pointer is null and the delete does nothing.
    delete gallery.data();
    // Reads still running on workers use the store; it lives until the end of main.
    QThreadPool::globalInstance()->waitForDone();
    return code;
}
