// GIO first: its headers use a member named "signals", which Qt defines as a keyword.
#include <gio/gio.h>

#include "Tivani/Settings/GioBrowserRegistry.h"

#include "Tivani/Services/GioApplications.h"

#include <QSet>

namespace orvo::app {

namespace {

// Collects the ids of the applications registered for one content type, so that readBrowsers can
// test membership by id. An application without an id is left out, as it could never be matched.
QSet<QString> idsFor(const char* contentType) {
    QSet<QString> ids;
    GList* all = g_app_info_get_all_for_type(contentType);
    for (GList* element = all; element; element = element->next) {
        if (const char* id = g_app_info_get_id(static_cast<GAppInfo*>(element->data)))
            ids.insert(QString::fromUtf8(id));
    }
    // Frees the list and drops the reference held on each element. The ids belonged to those
    // elements, which is why they were copied into QStrings first.
    g_list_free_full(all, g_object_unref);
    return ids;
}

// A browser here is an application that handles both https links and HTML pages: one registered
// for https alone is skipped, as is one that asks not to be shown. GIO's order is kept.
std::vector<InstalledBrowser> readBrowsers() {
    const QSet<QString> pages = idsFor("text/html");
    std::vector<InstalledBrowser> found;
    GList* all = g_app_info_get_all_for_type("x-scheme-handler/https");
    for (GList* element = all; element; element = element->next) {
        auto* info = static_cast<GAppInfo*>(element->data);
        const char* id = g_app_info_get_id(info);
        if (!id || !g_app_info_should_show(info) || !pages.contains(QString::fromUtf8(id)))
            continue;
        InstalledBrowser browser{
            QString::fromUtf8(id), QString::fromUtf8(g_app_info_get_display_name(info)), {}};
        // The icon is borrowed from the application, but its text form is a new string that must
        // be freed. An icon with no text form gives null, which ends as an empty iconName.
        if (GIcon* icon = g_app_info_get_icon(info)) {
            gchar* text = g_icon_to_string(icon);
            browser.iconName = QString::fromUtf8(text);
            g_free(text);
        }
        found.push_back(std::move(browser));
    }
    g_list_free_full(all, g_object_unref);
    return found;
}

} // namespace

// Drops the cached list when the installed applications change.
struct GioBrowserRegistry::Monitor {
    GAppInfoMonitor* monitor = nullptr;
    gulong handler = 0;
};

GioBrowserRegistry::GioBrowserRegistry() : monitor_(new Monitor) {
    monitor_->monitor = g_app_info_monitor_get();
    // The swapped form hands the registry to the handler as its first argument. That is a bare
    // pointer, so the destructor has to disconnect it.
    monitor_->handler = g_signal_connect_swapped(monitor_->monitor, "changed",
                                                 G_CALLBACK(+[](GioBrowserRegistry* registry) {
                                                     const std::lock_guard lock(registry->mutex_);
                                                     registry->cached_.reset();
                                                 }),
                                                 this);
}

GioBrowserRegistry::~GioBrowserRegistry() {
    // Disconnecting comes before dropping the reference: GIO shares the monitor, so it can live on
    // and would otherwise call into a destroyed registry.
    g_signal_handler_disconnect(monitor_->monitor, monitor_->handler);
    g_object_unref(monitor_->monitor);
    delete monitor_;
}

// The lock is held through the read, so callers arriving together cause one read and the rest wait
// for it. An empty list counts as cached too. The result is a copy, since a change may drop the
// cache once the lock is released.
std::vector<InstalledBrowser> GioBrowserRegistry::browsers() const {
    const std::lock_guard lock(mutex_);
    if (!cached_)
        cached_ = readBrowsers();
    return *cached_;
}

std::optional<QString> GioBrowserRegistry::defaultBrowserId() const {
    return GioApplications::defaultForScheme(QStringLiteral("https"));
}

} // namespace orvo::app
