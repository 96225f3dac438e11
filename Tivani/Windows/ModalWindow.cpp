/*
 * Asks the active modal widget to close by its own route, which may refuse, so true means only
 * that one was found.
 */
#include "Tivani/Windows/ModalWindow.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace orvo::app {

bool ModalWindow::dismiss() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

} // namespace orvo::app
