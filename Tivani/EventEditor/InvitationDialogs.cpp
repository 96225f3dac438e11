#include "Tivani/EventEditor/InvitationDialogs.h"

#include "RoridoDizi/L10n.h"

#include <QCoro/QCoroSignal>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace orvo::app {

namespace {

using core::L10n;

void openOverOrAlone(QDialog* dialog, QWidget* window) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (window != nullptr) {
        dialog->open();
        return;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace

QCoro::Task<std::optional<QString>> InvitationDialogs::askOrganizerEmail() {
    QPointer<QInputDialog> dialog = new QInputDialog(window_.data());
    dialog->setWindowTitle(QString());
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(
        L10n::text(QStringLiteral("Seu e-mail para as respostas"),
                   QStringLiteral("Your email for replies")) +
        QStringLiteral("\n\n") +
        L10n::text(QStringLiteral("Vai no convite como organizador, para os convidados "
                                  "responderem. Fica só neste computador e dá para trocar em "
                                  "Ajustes › Contas."),
                   QStringLiteral("It goes in the invitation as the organizer, so invitees can "
                                  "reply. It stays on this computer and can be changed in "
                                  "Settings › Accounts.")));
    dialog->setOkButtonText(L10n::text(QStringLiteral("Continuar"), QStringLiteral("Continue")));
    dialog->setCancelButtonText(L10n::text(QStringLiteral("Sem e-mail"), QStringLiteral("Skip")));
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setPlaceholderText(
            L10n::text(QStringLiteral("voce@exemplo.com.br"), QStringLiteral("you@example.com")));
        field->setMinimumWidth(fieldWidth);
    }
    openOverOrAlone(dialog, window_.data());
    const std::optional<int> result =
        co_await qCoro(dialog.data(), &QDialog::finished, std::chrono::milliseconds(-1));
    // The dialog deletes itself once closed; its text is read before that happens.
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->textValue();
}

void InvitationDialogs::showNotSent(const QString& notice, bool attachFile) {
    auto* box = new QMessageBox(window_.data());
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(
        L10n::text(QStringLiteral("Convite não enviado"), QStringLiteral("Invitation not sent")));
    QString detail = notice.isEmpty()
                         ? L10n::text(QStringLiteral("O evento foi salvo, mas o convite não foi "
                                                     "enviado."),
                                      QStringLiteral("The event was saved, but the invitation "
                                                     "wasn't sent."))
                         : notice;
    if (attachFile)
        detail += QStringLiteral("\n\n") +
                  L10n::text(QStringLiteral("Anexe o arquivo invite.ics, aberto no gerenciador de "
                                            "arquivos, ao e-mail para os convidados."),
                             QStringLiteral("Attach the file invite.ics, shown in your file "
                                            "manager, to the mail for the invitees."));
    box->setInformativeText(detail);
    // The notice may quote an event's title: it is shown as written, never as markup.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    openOverOrAlone(box, window_.data());
}

} // namespace orvo::app
