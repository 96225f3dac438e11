#include "Tivani/People/ShareEventButton.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/EventSharing.h"
#include "RoridoDizi/Meetings/ICalendarInvite.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/EventEditor/AwaitedDialog.h"
#include "Tivani/EventEditor/DesktopInvitationComposer.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InvitationDialogs.h"
#include "Tivani/EventEditor/InviteMail.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "platform/async/Cancelled.h"
#include "platform/filemanager/FreedesktopFileManager.h"
#include "platform/mail/PortalEmailComposer.h"

#include <QDBusConnection>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>

namespace orvo::app {
namespace {

platform::Locale shareLocale() {
    return platform::Locale(core::L10n::isPortuguese() ? QStringLiteral("pt_BR")
                                                       : QStringLiteral("en_US"));
}

QCoro::Task<> handOver(std::shared_ptr<InvitationComposer> composer, InviteMail mail) {
    QCoro::Task<bool> composing = composer->compose(mail);
    const bool handedOver = co_await std::move(composing);
    if (handedOver)
        co_return;
    // The composer shows where the file lies, so that it can be attached by hand.
    composer->reportNotSent(core::L10n::text(QStringLiteral("O evento não foi anexado a um e-mail."),
                                             QStringLiteral("The event wasn't attached to a mail.")),
                            std::move(mail));
}

} // namespace

ShareEventButton::ShareEventButton(core::EventModel event, Services services, QWidget* parent)
    : QPushButton(core::L10n::text(QStringLiteral("Compartilhar"), QStringLiteral("Share")), parent),
      event_(std::move(event)), services_(std::move(services)) {
    setIcon(kit::OrvoSymbols::icon(QStringLiteral("square.and.arrow.up"),
                                   palette().color(QPalette::ButtonText)));
    auto* menu = new QMenu(this);
    if (services_.clipboard)
        menu->addAction(core::L10n::text(QStringLiteral("Copiar"), QStringLiteral("Copy")), this,
                        &ShareEventButton::copy);
    if (services_.mail)
        menu->addAction(QStringLiteral("E-mail"), this, &ShareEventButton::email);
    if (services_.askSavePath)
        menu->addAction(
            core::L10n::text(QStringLiteral("Salvar como…"), QStringLiteral("Save as…")), this,
            [this] { static_cast<void>(saveAs()); });
    setMenu(menu);
}

ShareEventButton::Services
ShareEventButton::desktopServices(std::shared_ptr<WorkspaceServiceProviding> workspace) {
    DesktopInvitationComposer::Services composer;
    composer.email = std::make_shared<platform::PortalEmailComposer>(QDBusConnection::sessionBus());
    composer.fileManager =
        std::make_shared<platform::FreedesktopFileManager>(QDBusConnection::sessionBus());
    composer.workspace = std::move(workspace);
    // Told on its own: the popover or card that offered the mail may be gone by then.
    auto dialogs = std::make_shared<InvitationDialogs>();
    dialogs->setNotSentTitle(core::L10n::text(QStringLiteral("Evento não anexado"),
                                              QStringLiteral("Event not attached")));
    composer.prompts = std::move(dialogs);
    Services services;
    services.clipboard = &ClipboardProvider::shared();
    services.mail = std::make_shared<DesktopInvitationComposer>(std::move(composer));
    return services;
}

QString ShareEventButton::fileName(const QString& title) {
    QString name;
    name.reserve(title.size());
    for (const QChar character : title) {
        if (character == u'/')
            name += u'-';
        else if (character.category() != QChar::Other_Control &&
                 character.category() != QChar::Other_Format)
            name += character;
    }
    // Spaces at the ends would be invisible in a file manager.
    while (!name.isEmpty() && name.front().isSpace())
        name.remove(0, 1);
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    if (name.size() > maxTitleLength) {
        int length = maxTitleLength;
        // Never cut a character given as two UTF-16 units in half.
        if (name.at(length - 1).isHighSurrogate())
            --length;
        name.truncate(length);
        while (!name.isEmpty() && name.back().isSpace())
            name.chop(1);
    }
    if (name.isEmpty() || name == u'.' || name == QStringLiteral(".."))
        name = QStringLiteral("evento");
    return name + QStringLiteral(".ics");
}

platform::Calendar ShareEventButton::calendar() const {
    return services_.calendar ? *services_.calendar : platform::Calendar::current();
}

QString ShareEventButton::summary() const {
    return core::EventSharing::text(event_, calendar(), shareLocale());
}

QString ShareEventButton::ics() const {
    return core::EventSharing::ics(event_, services_.now(), calendar(),
                                   core::ICalendarInvite::makeUID());
}

void ShareEventButton::copy() {
    if (services_.clipboard)
        services_.clipboard->setText(summary());
}

void ShareEventButton::email() {
    if (!services_.mail)
        return;
    InviteMail mail;
    mail.subject = event_.title;
    mail.body = summary();
    mail.ics = ics();
    handOver(services_.mail, std::move(mail));
}

QWidget* ShareEventButton::dialogParent() const {
    QWidget* shownIn = window();
    // A popover closes when the dialog takes the focus and would take its child along.
    if (shownIn == this || qobject_cast<PopoverWindow*>(shownIn) != nullptr ||
        shownIn->windowType() == Qt::Popup)
        return nullptr;
    return shownIn;
}

QCoro::Task<bool> ShareEventButton::saveAs() {
    if (!services_.askSavePath)
        co_return false;
    // The button may go while the user chooses (its popover closes as the dialog takes the
    // focus): everything the save needs is taken now, and nothing of this object after.
    const QByteArray text = ics().toUtf8();
    const auto ask = services_.askSavePath;
    QCoro::Task<QString> asking = ask(dialogParent(), fileName(event_.title));
    const QString path = co_await std::move(asking);
    if (path.isEmpty())
        co_return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return false;
    file.write(text);
    co_return file.commit();
}

QCoro::Task<QString> ShareEventButton::askSavePathInDialog(QWidget* parent, QString suggestedName) {
    // Owned by this question until answered, then deleted here. Its parent is a window that
    // outlives it, or none; should that window go first, the dialog goes with it and counts
    // as cancelled.
    auto* dialog = new QFileDialog(
        parent, core::L10n::text(QStringLiteral("Salvar evento"), QStringLiteral("Save Event")),
        QString(), QStringLiteral("iCalendar (*.ics)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggestedName);
    showOverOrAlone(dialog);
    const QPointer<QFileDialog> chooser(dialog);
    QCoro::Task<std::optional<int>> choosing = awaitDialogResult(dialog);
    std::optional<int> result;
    try {
        result = co_await std::move(choosing);
    } catch (const platform::Cancelled&) {
        // The program is ending: no path, so nothing is written.
        result.reset();
    }
    if (!chooser)
        co_return QString();
    const QString path =
        result == QDialog::Accepted ? chooser->selectedFiles().value(0) : QString();
    chooser->deleteLater();
    co_return path;
}

} // namespace orvo::app
