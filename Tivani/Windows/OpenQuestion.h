#pragma once

#include "platform/app/SystemTermination.h"

class QDialog;

namespace orvo::app {

// A dialog that asks the user something, tied to the system's termination. When the
// termination begins, a question still open is cancelled, not answered: it is marked, then
// rejected, so its waiter resumes and its nested loop (if it runs one) returns. Whatever its
// rejection would do (Skip, Cancel, Don't Allow, a ticked "do not show again") must check
// `wasCancelledByTermination` first and do nothing: the user chose none of it.
//
// Call it once the dialog is made; a dialog already answered, or not shown, is only marked.
// Calling it again for the same dialog does nothing.
void cancelOnTermination(QDialog* dialog, platform::SystemTermination& termination =
                                              platform::SystemTermination::shared());

// True when the dialog ended because the program is ending; its answer is none.
bool wasCancelledByTermination(const QDialog* dialog);

} // namespace orvo::app
