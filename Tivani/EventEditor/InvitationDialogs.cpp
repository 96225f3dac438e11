#include "Tivani/EventEditor/InvitationDialogs.h"

#include "Tivani/EventEditor/AwaitedDialog.h"

#include "RoridoDizi/L10n.h"
#include "platform/async/Cancelled.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace orvo::app {

namespace {

using core::L10n;

QString invitationNotSent() {
    return L10n::text(QStringLiteral("Convite não enviado"), QStringLiteral("Invitation not sent"));
}

} // namespace

InvitationDialogs::InvitationDialogs(QPointer<QWidget> window)
    : window_(std::move(window)), notSentTitle_(invitationNotSent()) {}

QCoro::Task<std::optional<QString>> InvitationDialogs::askOrganizerEmail() {
    // Owned by this question: over the editor, which cannot close while it is open, and
    // deleted here once its text was read. Should the editor go first, it goes with it and
    // counts as skipped. The system's termination cancels it: no answer at all, not Skip.
    auto* dialog = new QInputDialog(window_.data());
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
    showOverOrAlone(dialog);
    const QPointer<QInputDialog> question(dialog);
    QCoro::Task<std::optional<int>> answering = awaitDialogResult(dialog);
    std::optional<int> result;
    try {
        result = co_await std::move(answering);
    } catch (const platform::Cancelled&) {
        if (question)
            question->deleteLater();
        throw;
    }
    // Nothing of this object is used from here on: the editor may have gone meanwhile.
    if (!question)
        co_return std::nullopt;
    const QString typed = question->textValue();
    question->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return typed;
}

void InvitationDialogs::showNotSent(const QString& notice, bool attachFile) {
    // Nobody awaits this alert and the editor closes right after it, so it is never the
    // editor's child: it stands on its own and deletes itself once dismissed.
    auto* box = new QMessageBox();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(notSentTitle_);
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
    showOverOrAlone(box);
}

} // namespace orvo::app
