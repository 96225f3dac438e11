/*
 * Starts the program detached through QProcess and turns a failed start, or a process id that is
 * not positive, into an empty result.
 */
#include "launcher/ProcessStarter.h"

#include <QProcess>

namespace orvo::launcher {

std::optional<qint64> DetachedProcessStarter::startDetached(const QString& program,
                                                            const QStringList& arguments) {
    qint64 processId = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &processId) || processId <= 0)
        return std::nullopt;
    return processId;
}

} // namespace orvo::launcher
