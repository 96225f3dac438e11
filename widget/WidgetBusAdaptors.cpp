/*
 * Passes calls arriving over the bus to callbacks given at construction, one for reloading and one
 * for activating. The owner becomes each adaptor's parent and so deletes it; the callbacks are
 * called unchecked and must not be empty.
 */
#include "widget/WidgetBusAdaptors.h"

namespace orvo::widget {

WidgetCenterAdaptor::WidgetCenterAdaptor(QObject* owner, std::function<void()> reload)
    : QDBusAbstractAdaptor(owner), reload_(std::move(reload)) {}

void WidgetCenterAdaptor::ReloadAllTimelines() {
    reload_();
}

WidgetApplicationAdaptor::WidgetApplicationAdaptor(QObject* owner, std::function<void()> activate)
    : QDBusAbstractAdaptor(owner), activate_(std::move(activate)) {}

void WidgetApplicationAdaptor::Activate(const QVariantMap&) {
    activate_();
}

void WidgetApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    // The program has no links of its own; opening anything shows the gallery.
    activate_();
}

// Accepts the call and does nothing, whatever action is named.
void WidgetApplicationAdaptor::ActivateAction(const QString&, const QVariantList&,
                                              const QVariantMap&) {}

} // namespace orvo::widget
