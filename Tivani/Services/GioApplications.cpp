// GIO first: its headers use a member named "signals", which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "Tivani/Services/GioApplications.h"

#include <QLoggingCategory>

#include <memory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(workspaceLog, "com.mavelin.orvo.agenda.workspace")

struct ObjectUnref {
    // unique_ptr does not call its deleter for null, so a lookup that found nothing needs no
    // special case.
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, ObjectUnref>;

// Only borrows `info`, which also owns the id text; the text is copied so that it outlives the
// caller's reference. An application may have no id, which gives none just as a null `info` does.
std::optional<QString> idOf(GAppInfo* info) {
    if (!info)
        return std::nullopt;
    const char* id = g_app_info_get_id(info);
    if (!id)
        return std::nullopt;
    return QString::fromUtf8(id);
}

// Starts the application by its desktop id with the addresses given (none: just the
// application); GIO passes them as arguments, never through a shell.
bool launchWith(const QString& desktopId, GList* uris) {
    // Null when the desktop id cannot be loaded. GDesktopAppInfo implements the GAppInfo
    // interface, which makes the cast valid.
    const AppInfo info(
        reinterpret_cast<GAppInfo*>(g_desktop_app_info_new(desktopId.toUtf8().constData())));
    if (!info)
        return false;
    // GIO allocates the error only on failure, and it must then be freed here.
    GError* error = nullptr;
    const bool started = g_app_info_launch_uris(info.get(), uris, nullptr, &error);
    if (error) {
        qCWarning(workspaceLog) << "cannot start" << desktopId << ":" << error->message;
        g_error_free(error);
    }
    return started;
}

} // namespace

std::optional<QString> GioApplications::defaultForScheme(const QString& scheme) {
    // GIO hands over a reference of its own, which `info` releases after the id is copied.
    const AppInfo info(g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData()));
    return idOf(info.get());
}

std::optional<QString> GioApplications::defaultForType(const QString& contentType) {
    // FALSE also accepts applications that take only file paths, not URIs.
    const AppInfo info(g_app_info_get_default_for_type(contentType.toUtf8().constData(), FALSE));
    return idOf(info.get());
}

bool GioApplications::runsInTerminal(const QString& desktopId) {
    GDesktopAppInfo* info = g_desktop_app_info_new(desktopId.toUtf8().constData());
    if (!info)
        return false;
    // A missing key reads as false, so an entry that says nothing about a terminal does not run in
    // one.
    const bool terminal = g_desktop_app_info_get_boolean(info, "Terminal");
    g_object_unref(info);
    return terminal;
}

QStringList GioApplications::allForType(const QString& contentType) {
    QStringList ids;
    GList* all = g_app_info_get_all_for_type(contentType.toUtf8().constData());
    // Applications without an id are skipped, since they could not be started by one later.
    for (GList* element = all; element; element = element->next)
        if (const auto id = idOf(static_cast<GAppInfo*>(element->data)))
            ids.append(*id);
    // Releases the list cells and the reference each holds; the ids are already copies.
    g_list_free_full(all, g_object_unref);
    return ids;
}

bool GioApplications::launch(const QString& desktopId, const QUrl& url) {
    // Kept in a named variable because the list below points into its buffer until the launch
    // returns.
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    // A one-element list on the stack, with neither next nor previous; it must not be passed to
    // g_list_free().
    GList uris{const_cast<char*>(address.constData()), nullptr, nullptr};
    return launchWith(desktopId, &uris);
}

bool GioApplications::launch(const QString& desktopId) {
    // A null GList is GLib's empty list.
    return launchWith(desktopId, nullptr);
}

bool GioApplications::launchDefault(const QString& link) {
    GError* error = nullptr;
    // The text goes to GIO without passing through QUrl, whose parsing could rewrite it.
    const bool started =
        g_app_info_launch_default_for_uri(link.toUtf8().constData(), nullptr, &error);
    if (error) {
        qCWarning(workspaceLog) << "cannot open a link:" << error->message;
        g_error_free(error);
    }
    return started;
}

} // namespace orvo::app
