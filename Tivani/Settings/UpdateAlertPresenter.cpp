/*
 * Tells the user how an update check ended, in Portuguese or English. Plain answers go through
 * inform(), which blocks in a modal box until it is dismissed. showNewVersion() builds its own box
 * because it must know which button was pressed, and notifyNewVersion() posts a notification
 * without blocking. Both callbacks in actions_ may be empty and are tested before use.
 */
#include "Tivani/Settings/UpdateAlertPresenter.h"

#include "Tivani/Windows/OpenQuestion.h"

#include "RoridoDizi/L10n.h"

#include <QMessageBox>
#include <QPushButton>

namespace orvo::app {
namespace {

using core::L10n;

// The title becomes the box's main text and the text goes below it; the window title is the
// application name. No button is added, so QMessageBox supplies its default OK.
void inform(const QString& title, const QString& text, QMessageBox::Icon icon) {
    // On the stack and run in its own loop: nothing else can delete it, and nothing is read
    // after it but its own answer.
    QMessageBox box(icon, QStringLiteral("Orvo Calendar"), title);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(text);
    // Has to come before exec(), which does not return until the box has closed.
    cancelOnTermination(&box);
    box.exec();
}

} // namespace

QString UpdateAlertPresenter::unavailableTitle() {
    return L10n::text(QStringLiteral("Atualização indisponível nesta cópia"),
                      QStringLiteral("Updates unavailable in this copy"));
}

// Both translations must keep the %1, because the address is filled in after the language is
// chosen.
QString UpdateAlertPresenter::unavailableText(const QUrl& page) {
    return L10n::text(QStringLiteral("Esta cópia do Orvo Calendar é atualizada pelo gerenciador "
                                     "de pacotes do sistema. A versão mais recente também está "
                                     "em %1."),
                      QStringLiteral("This copy of Orvo Calendar is updated by the system's "
                                     "package manager. The latest version is also at %1."))
        .arg(page.toString());
}

// Shared by the alert and the notification, so both word it alike: "1.6.0" gives "Orvo Calendar
// 1.6.0 is available."
QString UpdateAlertPresenter::newVersionText(const QString& version) {
    return L10n::text(QStringLiteral("O Orvo Calendar %1 está disponível."),
                      QStringLiteral("Orvo Calendar %1 is available."))
        .arg(version);
}

void UpdateAlertPresenter::showUnavailable(const QUrl& page) {
    inform(unavailableTitle(), unavailableText(page), QMessageBox::Information);
}

void UpdateAlertPresenter::showUpToDate(const QString& version) {
    inform(L10n::text(QStringLiteral("Você está em dia"), QStringLiteral("You're up to date")),
           L10n::text(QStringLiteral("O Orvo Calendar %1 é a versão mais recente."),
                      QStringLiteral("Orvo Calendar %1 is the latest version."))
               .arg(version),
           QMessageBox::Information);
}

void UpdateAlertPresenter::showNewVersion(const QString& version, const QUrl& page) {
    // On the stack and run in its own loop; the presenter it reports to lives as long as the
    // application.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Orvo Calendar"),
                    newVersionText(version));
    // Without this QMessageBox guesses the format, and a main text that looks like markup would be
    // rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(L10n::text(
        QStringLiteral("Atualize pelo gerenciador de pacotes ou baixe na página do Orvo Calendar."),
        QStringLiteral("Update through your package manager, or download it from the Orvo "
                       "Calendar page.")));
    // The box owns the button; the pointer is kept only to recognise the answer after exec().
    QPushButton* open = box.addButton(
        L10n::text(QStringLiteral("Abrir página de download"), QStringLiteral("Open download page")),
        QMessageBox::AcceptRole);
    // Close has the reject role, so Escape also ends here and does not open the page.
    box.addButton(QMessageBox::Close);
    cancelOnTermination(&box);
    box.exec();
    // Compared by pointer, since exec() returns an opaque value for a custom button.
    if (box.clickedButton() == open && actions_.openPage)
        actions_.openPage(page);
}

// The notification is text only, so the page is not passed on. Without a notify action nothing
// happens.
void UpdateAlertPresenter::notifyNewVersion(const QString& version, const QUrl&) {
    if (actions_.notify)
        actions_.notify(newVersionText(version),
                        L10n::text(QStringLiteral("Atualize pelo gerenciador de pacotes."),
                                   QStringLiteral("Update through your package manager.")));
}

// The message appears below a fixed title, with a warning icon where the other alerts use the
// information one.
void UpdateAlertPresenter::showFailure(const QString& message) {
    inform(L10n::text(QStringLiteral("Não foi possível procurar atualizações"),
                      QStringLiteral("Could not check for updates")),
           message, QMessageBox::Warning);
}

} // namespace orvo::app
