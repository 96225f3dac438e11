/*
 * Shows a message box for something the desktop cannot provide, and supplies the title and text
 * for a missing reminders application in Portuguese or English.
 */
#include "Tivani/App/DesktopShortfallNotice.h"

#include "RoridoDizi/L10n.h"

#include <QMessageBox>

namespace orvo::app {

void showDesktopShortfall(const QString& title, const QString& text) {
    // The box has no parent and is not kept by the caller, so deletion on close is what frees it.
    // open() returns without waiting for an answer.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Orvo Calendar"), title);
    box->setInformativeText(text);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString noRemindersApplicationTitle() {
    return core::L10n::text(QStringLiteral("Nenhum app de lembretes"),
                            QStringLiteral("No reminders application"));
}

QString noRemindersApplicationText() {
    return core::L10n::text(
        QStringLiteral("Esta área de trabalho não tem um aplicativo com janela para listas de "
                       "tarefas (arquivos de calendário). Instale um, ou veja seus lembretes "
                       "no popover."),
        QStringLiteral("This desktop has no windowed application for to-do lists (calendar "
                       "files). Install one, or see your reminders in the popover."));
}

} // namespace orvo::app
