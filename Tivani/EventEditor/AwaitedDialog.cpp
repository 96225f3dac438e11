#include "Tivani/EventEditor/AwaitedDialog.h"

#include "Tivani/Windows/OpenQuestion.h"

#include "platform/async/Cancelled.h"
#include "platform/async/Wakeup.h"

#include <QDialog>

#include <memory>

namespace orvo::app {

QCoro::Task<std::optional<int>> awaitDialogResult(QPointer<QDialog> dialog) {
    if (!dialog)
        co_return std::nullopt;
    platform::Wakeup wakeup;
    const platform::Wakeup::Remote remote = wakeup.remote();
    struct Outcome {
        std::optional<int> code;
        bool cancelled = false;
    };
    auto outcome = std::make_shared<Outcome>();
    // Both connections go with the dialog; the remote holds this frame only weakly. The
    // cancellation is read as it finishes: the dialog may be gone by the time this resumes.
    QDialog* const asked = dialog.data();
    QObject::connect(asked, &QDialog::finished, [remote, outcome, asked](int code) {
        outcome->code = code;
        outcome->cancelled = wasCancelledByTermination(asked);
        remote.wakeLater();
    });
    QObject::connect(asked, &QObject::destroyed, [remote] { remote.wakeLater(); });
    co_await wakeup.wait();
    if (outcome->cancelled)
        throw platform::Cancelled();
    co_return outcome->code;
}

void showOverOrAlone(QDialog* dialog) {
    cancelOnTermination(dialog);
    if (const QWidget* parent = dialog->parentWidget(); parent != nullptr && parent->isVisible()) {
        dialog->open();
        return;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace orvo::app
