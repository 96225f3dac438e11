/*
 * Passes calls arriving on the session bus to the SingleInstance it is attached to, which decides
 * what they mean. The platform data that comes with each call is ignored, and no reply value is
 * returned to the caller.
 */
#include "Tivani/App/FreedesktopApplicationAdaptor.h"

#include "Tivani/App/SingleInstance.h"

namespace orvo::app {

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance), instance_(instance) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) {
    instance_->receiveActivate();
}

void FreedesktopApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&) {
    instance_->receiveOpen(uris);
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString& actionName,
                                                   const QVariantList& parameter,
                                                   const QVariantMap&) {
    instance_->receiveAction(actionName, parameter);
}

} // namespace orvo::app
