/*
 * Keeps the agenda window's frame between runs: saveFrame stores the bytes of saveGeometry as
 * base64 text, and restoreFrame decodes them from the same key. When nothing usable comes back,
 * centreOnCursorScreen picks the position. Closing is announced first and then accepted.
 */
#include "Tivani/Agenda/AgendaWindow.h"

#include "Tivani/Preferences/LocalStorage.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace orvo::app {
namespace {

bool placesWindowsItself() {
    // A prefix test, so plugin names such as wayland-egl match too.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool liesOnSomeScreen(const QRect& frame) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&frame](const QScreen* screen) {
        // One shared pixel is enough, and space taken by panels does not count.
        return screen->availableGeometry().intersects(frame);
    });
}

} // namespace

AgendaWindow::AgendaWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvo Calendar"));
    setMinimumSize(minimumFrameSize);
    resize(initialSize);
}

void AgendaWindow::restoreFrame(const LocalStorage& storage) {
    const QVariant stored = storage.object(frameKey);
    // A value of another type ends as an empty array and takes the same path as a first run.
    const QByteArray frame = stored.typeId() == QMetaType::QString
                                 ? QByteArray::fromBase64(stored.toString().toLatin1())
                                 : QByteArray();
    if (frame.isEmpty() || !restoreGeometry(frame)) {
        resize(initialSize);
        centreOnCursorScreen();
        return;
    }
    if (placesWindowsItself())
        return;
    if (width() < minimumFrameSize.width() || !liesOnSomeScreen(frameGeometry()))
        centreOnCursorScreen();
}

void AgendaWindow::saveFrame(LocalStorage& storage) const {
    storage.set(QString::fromLatin1(saveGeometry().toBase64()), frameKey);
}

void AgendaWindow::centreOnCursorScreen() {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || placesWindowsItself())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the frame's corner, title bar included, so the frame's rectangle is what gets
    // centred.
    move(frame.topLeft());
}

void AgendaWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closing();
    event->accept();
}

} // namespace orvo::app
