/*
 * Turns a box the caller supplies into the discard question and returns its two buttons, which the
 * box owns.
 */
#include "Tivani/Windows/CloseConfirmation.h"

#include "Tivani/Strings/Strings.h"
#include "Tivani/Windows/OpenQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace orvo::app {

CloseConfirmation CloseConfirmation::askIn(QMessageBox* box) {
    box->setWindowTitle(QString());
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(Strings::Editor::Confirm::discard());
    CloseConfirmation asked;
    asked.keep = box->addButton(Strings::Editor::Confirm::continue_(), QMessageBox::RejectRole);
    asked.discard =
        box->addButton(Strings::Editor::Confirm::discard(), QMessageBox::DestructiveRole);
    // Return and Escape both lead to keeping the edits, so discarding takes a deliberate choice of
    // the other button.
    box->setDefaultButton(asked.keep);
    box->setEscapeButton(asked.keep);
    cancelOnTermination(box);
    return asked;
}

} // namespace orvo::app
