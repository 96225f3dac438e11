#include "Tivani/ClipboardProvider.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvo::app {

ClipboardProvider& ClipboardProvider::shared() {
    static ClipboardProvider provider(*QGuiApplication::clipboard());
    return provider;
}

void ClipboardProvider::setText(const QString& text) {
    // Setting the text replaces the clipboard's data whole, every other format with it.
    clipboard_.setText(text);
}

} // namespace orvo::app
