/*
 * Hands addresses, events and dates over to the desktop or to this application's own windows.
 * Addresses pass a scheme list first: open and openWith test a parsed QUrl through isAllowed,
 * while openLink tests the raw text and forwards it as it stands. Questions about handlers and
 * launches by desktop id go straight to GioApplications. Events go to the calendar provider, which
 * is handed this workspace along with the event.
 */
#include "Tivani/Services/Workspace.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/CalendarAppProvider.h"
#include "Tivani/Services/GioApplications.h"
#include "Tivani/Services/SleepWakeMonitor.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace orvo::app {

Workspace::Workspace(LocalStorageProvider* localStorage,
                     std::shared_ptr<CalendarAppProvider> calendarAppProvider,
                     std::unique_ptr<SleepWakeMonitor> wake, Windows windows)
    : localStorage_(localStorage), calendarAppProvider_(std::move(calendarAppProvider)),
      wake_(std::move(wake)), windows_(std::move(windows)) {}

Workspace::~Workspace() = default;

void Workspace::showAgendaWindow(platform::Date date, AgendaMode mode) {
    // The window is optional, so it is tested before anything is queued; calling an empty
    // std::function would throw.
    if (!windows_.showAgenda)
        return;
    // The call is copied: the window may come after this workspace is gone (in tests).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [show = windows_.showAgenda, date, mode] { show(date, mode); }, Qt::QueuedConnection);
}

void Workspace::closePopovers() {
    if (windows_.closePopovers)
        windows_.closePopovers();
}

bool Workspace::launch(const QString& desktopId) {
    return GioApplications::launch(desktopId);
}

bool Workspace::runsInTerminal(const QString& desktopId) const {
    return GioApplications::runsInTerminal(desktopId);
}

void Workspace::openInCalendarApp(const core::EventModel& event) {
    if (!localStorage_ || !calendarAppProvider_)
        return;
    // The preference is read at each call, so a new choice counts from the next event opened.
    const CalendarApp app = calendarAppFromStored(localStorage_->defaultCalendarApp.value());
    // Runs on by itself (QCoro frees the frame when it ends); the provider and this
    // workspace live for the life of the application.
    static_cast<void>(calendarAppProvider_->open(event, app, *this));
}

const QStringList& Workspace::allowedSchemes() {
    // Written in lower case because the lookups compare exactly; QUrl already lowers its scheme,
    // and openLink lowers its own.
    static const QStringList schemes{
        QStringLiteral("http"),    QStringLiteral("https"),        QStringLiteral("mailto"),
        QStringLiteral("msteams"), QStringLiteral("zoommtg"),      QStringLiteral("zoomus"),
        QStringLiteral("cron"),    QStringLiteral("orvocalendar"), QStringLiteral("orvoagenda"),
        QStringLiteral("geo"),
    };
    return schemes;
}

bool Workspace::isAllowed(const QUrl& url) {
    return url.isValid() && allowedSchemes().contains(url.scheme());
}

bool Workspace::open(const QUrl& url) {
    if (!isAllowed(url))
        return false;
    return QDesktopServices::openUrl(url);
}

std::optional<QString> Workspace::applicationFor(const QUrl& url) const {
    // An address without a scheme, such as a relative path, names no handler, so the desktop is
    // not asked.
    if (url.scheme().isEmpty())
        return std::nullopt;
    return GioApplications::defaultForScheme(url.scheme());
}

QStringList Workspace::applicationsFor(const QUrl& url) const {
    if (url.scheme().isEmpty())
        return {};
    return GioApplications::allForType(GioApplications::schemeHandlerType(url.scheme()));
}

std::optional<QString> Workspace::applicationForType(const QString& contentType) const {
    return GioApplications::defaultForType(contentType);
}

QStringList Workspace::applicationsForType(const QString& contentType) const {
    return GioApplications::allForType(contentType);
}

bool Workspace::openLink(const QString& text) {
    constexpr qsizetype maximumLength = 4096;
    const qsizetype colon = text.indexOf(u':');
    // indexOf gives -1 when there is no colon and 0 when the text starts with one, and both are
    // refused. For "MAILTO:x" the colon is at 6 and the scheme becomes "mailto".
    if (text.size() > maximumLength || colon <= 0)
        return false;
    const QString scheme = text.left(colon).toLower();
    if (!allowedSchemes().contains(scheme))
        return false;
    // The text itself goes on, not a QUrl made from it, which could encode some characters
    // differently.
    return GioApplications::launchDefault(text);
}

bool Workspace::openWith(const QUrl& url, const QString& desktopId) {
    if (!isAllowed(url))
        return false;
    return GioApplications::launch(desktopId, url);
}

} // namespace orvo::app
