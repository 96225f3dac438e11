#include "Tivani/EventEditor/AwaitedDialog.h"

#include "platform/async/Wakeup.h"

#include <QDialog>

#include <memory>

namespace orvo::app {

QCoro::Task<std::optional<int>> awaitDialogResult(QPointer<QDialog> dialog) {
    if (!dialog)
        co_return std::nullopt;
    platform::Wakeup wakeup;
    const platform::Wakeup::Remote remote = wakeup.remote();
    auto result = std::make_shared<std::optional<int>>();
    // Both connections go with the dialog; the remote holds this frame only weakly.
    QObject::connect(dialog.data(), &QDialog::finished, [remote, result](int code) {
        *result = code;
        remote.wakeLater();
    });
    QObject::connect(dialog.data(), &QObject::destroyed, [remote] { remote.wakeLater(); });
    co_await wakeup.wait();
    co_return *result;
}

void showOverOrAlone(QDialog* dialog) {
    if (const QWidget* parent = dialog->parentWidget(); parent != nullptr && parent->isVisible()) {
        dialog->open();
        return;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace orvo::app
