/*
 * Asks the desktop's file manager over D-Bus to show a file, without waiting for the answer; a
 * coroutine stays behind to log an error reply or a timeout.
 */
#include "platform/filemanager/FreedesktopFileManager.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroTask>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QUrl>

namespace orvo::platform {

Q_LOGGING_CATEGORY(fileManagerLog, "orvo.filemanager")

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection connection)
    : connection_(std::move(connection)) {}

void FreedesktopFileManager::showItem(const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call.setArguments(
        {QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}, QString()});
    const QDBusPendingCall pending = connection_.asyncCall(call, callTimeoutMilliseconds);
    // The lambda object dies at the end of this statement while the coroutine lives on, so the
    // pending call is passed by value into the coroutine's frame rather than captured.
    [](QDBusPendingCall shown) -> QCoro::Task<void> {
        const QDBusMessage reply = co_await shown;
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCInfo(fileManagerLog) << "no file manager showed the file:" << reply.errorName();
    }(pending);
}

} // namespace orvo::platform
