#include "Tivani/App/StartupHooks.h"

#include <QLoggingCategory>
#include <QSet>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(startupLog, "com.mavelin.orvo.agenda.startup")

} // namespace

void StartupHooks::sayOnce(const QString& message) {
    // Main thread only, like the start-up.
    static QSet<QString> said;
    if (said.contains(message))
        return;
    said.insert(message);
    qCInfo(startupLog).noquote() << message;
}

} // namespace orvo::app
