#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QDialog;

namespace orvo::app {

// The result code a dialog finished with; none when it was destroyed unanswered (its parent
// window went first). Throws platform::Cancelled when the system's termination cancelled it
// (see OpenQuestion.h): nobody answered, and the waiter must neither write nor store anything.
// The waiter goes on after the dialog's own signal handling, never inside it, so it may read
// the dialog and then delete it. A dialog awaited this way must not delete itself on closing
// (no WA_DeleteOnClose): its waiter owns it once it has finished.
QCoro::Task<std::optional<int>> awaitDialogResult(QPointer<QDialog> dialog);

// Shows `dialog` without a nested event loop: modal to its parent window while that window is
// shown, otherwise on its own, modal to the whole application. Its parent must be a window
// that outlives it, never a popover that closes when the dialog takes the focus. The system's
// termination cancels it (OpenQuestion.h).
void showOverOrAlone(QDialog* dialog);

} // namespace orvo::app
