#include "Tivani/App/StoreAccessPrompt.h"

#include "Tivani/App/LocalAccountProvisioning.h"
#include "Tivani/Windows/OpenQuestion.h"

#include "RoridoDizi/L10n.h"
#include "platform/async/Cancelled.h"

#include <QCoroSignal>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace orvo::app {
namespace {

QString pick(bool portuguese, const char* pt, const char* en) {
    return portuguese ? QString::fromUtf8(pt) : QString::fromUtf8(en);
}

} // namespace

QMessageBox* StoreAccessPrompt::open(EntityType type, const QString& folder, bool portuguese) {
    const bool events = type == EntityType::event;
    // On its own, application-modal, and owned by whoever awaits its answer, who deletes it
    // once read; it never deletes itself.
    auto* box = new QMessageBox;
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(QStringLiteral("Orvo Calendar"));
    box->setTextFormat(Qt::PlainText);
    box->setText(events ? pick(portuguese, "O Orvo Calendar quer acessar seus calendários.",
                               "Orvo Calendar would like to access your calendars.")
                        : pick(portuguese, "O Orvo Calendar quer acessar seus lembretes.",
                               "Orvo Calendar would like to access your reminders."));
    // The folder is the user's own path: shown as plain text, never as markup.
    box->setInformativeText(pick(portuguese, "Eles ficam na pasta %1 e não saem deste computador.",
                                 "They are kept in the folder %1 and never leave this computer.")
                                .arg(QDir::toNativeSeparators(folder)));
    QPushButton* allow =
        box->addButton(pick(portuguese, "Permitir", "Allow"), QMessageBox::AcceptRole);
    QPushButton* deny =
        box->addButton(pick(portuguese, "Não Permitir", "Don't Allow"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    box->setEscapeButton(deny);
    box->setProperty("orvoAllowButton", QVariant::fromValue<QObject*>(allow));
    box->open();
    cancelOnTermination(box);
    return box;
}

QCoro::Task<bool> StoreAccessPrompt::ask(EntityType type, QString folder, bool portuguese) {
    QPointer<QMessageBox> box = open(type, folder, portuguese);
    auto* allow = box->property("orvoAllowButton").value<QObject*>();
    // The box stays until it was read: deleted on closing, it could go before this resumes.
    co_await qCoro(box.data(), &QMessageBox::finished);
    // Resumed inside `finished`, so the box is still here to say whether anyone answered.
    const bool cancelled = wasCancelledByTermination(box);
    const bool allowed = box && box->clickedButton() == allow;
    if (box)
        box->deleteLater();
    // Don't Allow is what the box's closing presses; the user pressed nothing.
    if (cancelled)
        throw platform::Cancelled();
    co_return allowed;
}

platform::calendarstore::CalendarStore::AccessPrompt StoreAccessPrompt::forStore(
    QString folder, std::function<std::shared_ptr<platform::calendarstore::CalendarStore>()> store,
    std::function<void(EntityType)> refused) {
    return [folder, store, refused](EntityType type) -> QCoro::Task<bool> {
        // Made in a statement of its own: g++ 12 destroys the by-value arguments of a
        // coroutine called inside a co_await expression twice.
        QCoro::Task<bool> asking = ask(type, folder, core::L10n::isPortuguese());
        const bool granted = co_await std::move(asking);
        if (!granted && refused)
            refused(type);
        if (granted && type == EntityType::event) {
            // The store records the answer after this returns; look for calendars then. The
            // call holds only what finds the store, which may be gone by then.
            QTimer::singleShot(0, [store] {
                if (auto opened = store())
                    LocalAccountProvisioning::ensureEventCalendar(*opened,
                                                                  core::L10n::isPortuguese());
            });
        }
        co_return granted;
    };
}

} // namespace orvo::app
