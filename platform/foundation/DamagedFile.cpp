#include "platform/foundation/DamagedFile.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace orvo::platform {
namespace {

Q_LOGGING_CATEGORY(damagedFileLog, "orvo.files")

} // namespace

bool setAsideDamagedFile(const QString& path) {
    const QByteArray from = QFile::encodeName(path);
    const QByteArray aside = QFile::encodeName(path + QLatin1String(".invalid"));
    struct stat older {};
    if (::lstat(aside.constData(), &older) == 0 && !S_ISDIR(older.st_mode))
        ::unlink(aside.constData());
    // A plain rename: it never opens the file, which for a named pipe would wait for a writer.
    if (::rename(from.constData(), aside.constData()) == 0)
        return true;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    qCWarning(damagedFileLog).noquote()
        << "could not move the damaged file aside:" << path << "-" << reason;
    return false;
}

} // namespace orvo::platform
