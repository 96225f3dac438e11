#include "Tivani/CalendarService/AccessAlertPresenter.h"

#include "Tivani/Windows/OpenQuestion.h"

#include "RoridoDizi/L10n.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace orvo::app {
namespace {

using core::L10n;

QString message(PrivacyEntity entity) {
    switch (entity) {
    case PrivacyEntity::calendars:
        return L10n::text(QStringLiteral("O Orvo Calendar não tem acesso aos seus calendários"),
                          QStringLiteral("Orvo Calendar has no access to your calendars"));
    case PrivacyEntity::reminders:
        break;
    }
    return L10n::text(QStringLiteral("Lembretes aguardando autorização"),
                      QStringLiteral("Reminders pending authorization"));
}

} // namespace

AccessAlertPresenter::AccessAlertPresenter(std::function<void()> closePopovers)
    : closePopovers_(std::move(closePopovers)) {}

AccessAlertAnswer AccessAlertPresenter::present(PrivacyEntity entity) {
    if (justRefused_.erase(entity) > 0)
        return {};
    // On the stack, on its own and run in its own loop, so no popover closing under it takes it
    // along; its caller holds the calendar service until it has been answered.
    QMessageBox alert;
    alert.setIcon(QMessageBox::Critical);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(message(entity));
    QPushButton* openSettings = alert.addButton(
        L10n::text(QStringLiteral("Abrir Ajustes"), QStringLiteral("Open Settings")),
        QMessageBox::AcceptRole);
    alert.addButton(L10n::text(QStringLiteral("Cancelar"), QStringLiteral("Cancel")),
                    QMessageBox::RejectRole);
    alert.setDefaultButton(openSettings);
    auto* suppression =
        new QCheckBox(L10n::text(QStringLiteral("Não mostrar esta mensagem novamente"),
                                 QStringLiteral("Do not show this message again")),
                      &alert);
    alert.setCheckBox(suppression);
    cancelOnTermination(&alert);
    alert.exec();
    // The program is ending: a box ticked but never confirmed is no answer.
    if (wasCancelledByTermination(&alert))
        return {};
    return {alert.clickedButton() == openSettings, suppression->isChecked()};
}

void AccessAlertPresenter::presentFailure(const QString& message) {
    // On the stack and run in its own loop, as the alert above; the reason comes from outside
    // (a file's name), so it shares the plain-text label rather than the informative one,
    // which would take markup.
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(L10n::text(QStringLiteral("Não foi possível salvar sua resposta"),
                             QStringLiteral("Your answer could not be saved")) +
                  QStringLiteral("\n\n") + message);
    cancelOnTermination(&alert);
    alert.exec();
}

void AccessAlertPresenter::noteRefusal(PrivacyEntity entity) {
    justRefused_.insert(entity);
}

void AccessAlertPresenter::closePopovers() {
    if (closePopovers_)
        closePopovers_();
}

} // namespace orvo::app
