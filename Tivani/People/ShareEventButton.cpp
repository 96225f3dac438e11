#include "Tivani/People/ShareEventButton.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/EventSharing.h"
#include "RoridoDizi/Meetings/ICalendarInvite.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/EventEditor/DesktopInvitationComposer.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InviteMail.h"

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
        menu->addAction(core::L10n::text(QStringLiteral("Salvar como…"), QStringLiteral("Save as…")),
                        this, &ShareEventButton::saveAs);
    setMenu(menu);
}

ShareEventButton::Services
ShareEventButton::desktopServices(std::shared_ptr<WorkspaceServiceProviding> workspace) {
    DesktopInvitationComposer::Services composer;
    composer.email = std::make_shared<platform::PortalEmailComposer>(QDBusConnection::sessionBus());
    composer.fileManager =
        std::make_shared<platform::FreedesktopFileManager>(QDBusConnection::sessionBus());
    composer.workspace = std::move(workspace);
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

bool ShareEventButton::saveAs() {
    if (!services_.askSavePath)
        return false;
    const QString path = services_.askSavePath(window(), fileName(event_.title));
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ics().toUtf8());
    return file.commit();
}

QString ShareEventButton::askSavePathInDialog(QWidget* parent, const QString& suggestedName) {
    return QFileDialog::getSaveFileName(
        parent, core::L10n::text(QStringLiteral("Salvar evento"), QStringLiteral("Save Event")),
        suggestedName, QStringLiteral("iCalendar (*.ics)"));
}

} // namespace orvo::app
